#pragma once

#include "data/StoreAddress.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The pieces a club copy is made of: a connection of its own to either store, the photos of
// either, and the failure that ends a copy. Used by StoreCopy only.
namespace data::copying {

// Ends a copy; its text is one line, in Italian.
struct Stop {
    QString text;
};
[[noreturn]] void stop(const QString &text);

// A path as the user reads it.
QString shownPath(const QString &path);
// Where a store is, as the messages name it.
QString shownStore(const StoreAddress &address);

// A connection of the copy's own, never the application's, removed with this object.
class Connection {
public:
    explicit Connection(Engine engine);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // An SQLite file, read-only or not; a server with the application's connection settings.
    void openFile(const QString &path, bool readOnly);
    void openServer(const StoreAddress &address);

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }
    Engine engine() const { return m_engine; }

    // Statements with bound values; a failure stops the copy with the engine's reason.
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const;
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const;
    // What the server refuses to prepare (DDL, transaction settings).
    void plain(const QString &sql) const;
    [[noreturn]] void fail(const QSqlError &error, const QString &what = {}) const;

    void begin();
    void commit();
    void rollback();

    // The names of its tables, in lower case.
    QStringList tables() const;

private:
    Engine m_engine;
    QString m_name;
    bool m_inTransaction = false;
};

// The photos of one store: files <number>.jpg in the folder "Foto" beside an SQLite file,
// rows of Foto on a server.
class Photos {
public:
    static Photos inFolder(const QString &folder);
    static Photos inTable(const Connection &server);

    // Numbers with a photo, in ascending order.
    QList<int> numbers() const;
    QByteArray read(int number) const;

private:
    QString m_folder;
    const Connection *m_server = nullptr;
};

// The folder of the photos of the SQLite file at path.
QString photoFolderOf(const QString &storeFile);

// True for a folder entry that is a photo: a plain decimal number with ".jpg".
bool isPhotoName(const QString &name, int *number = nullptr);

} // namespace data::copying
