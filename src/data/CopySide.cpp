/*
 * Supplies the pieces a store copy works with: a Connection that owns a uniquely named database
 * connection, Photos that reads the photos of either kind of store, and stop(), which ends the
 * work by throwing Stop with a one-line message. Every failure in Connection goes through fail(),
 * which words the engine's error and calls stop(), so callers need no return checks. A Connection
 * destroyed after begin() but before commit() or rollback() rolls back in its destructor. Photos
 * borrows a Connection by pointer for a server store.
 */
#include "data/CopySide.h"

#include "data/Database.h"
#include "data/ServerStore.h"
#include "data/Sql.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include <algorithm>

namespace data::copying {

namespace {
// Numbers each Connection's name. It is atomic, so connections made on different threads still get
// distinct names.
QAtomicInteger<int> counter;
} // namespace

void stop(const QString &text)
{
    // Newlines become spaces and runs of whitespace collapse, so a multi-line driver message fits
    // the one-line text that Stop carries.
    QString line = QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    if (!line.isEmpty())
        line[0] = line.at(0).toUpper(); // "il file ..." begins a sentence too
    throw Stop{line};
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString shownStore(const StoreAddress &a)
{
    return a.isServer() ? QStringLiteral("il database %1 sul server").arg(a.shown())
                        : QStringLiteral("il file %1").arg(shownPath(a.path));
}

QString photoFolderOf(const QString &storeFile)
{
    // The folder Foto sits next to the store file, whatever the current folder is.
    return QFileInfo(storeFile).absolutePath() + QStringLiteral("/Foto");
}

bool isPhotoName(const QString &name, int *number)
{
    // "12.jpg", never "012.jpg" nor "12.jpg.AbC" (a replacement's leftover).
    static const QRegularExpression photo(QStringLiteral("^(0|[1-9][0-9]{0,8})\\.jpg$"));
    // At most nine digits keep toInt within the range of int. Rejecting leading zeros gives each
    // number exactly one file name, the one read() rebuilds with QString::number.
    const QRegularExpressionMatch m = photo.match(name);
    if (m.hasMatch() && number)
        *number = m.captured(1).toInt();
    return m.hasMatch();
}

Connection::Connection(Engine engine)
    : m_engine(engine), m_name(QStringLiteral("velmora-copy-%1").arg(counter.fetchAndAddRelaxed(1)))
{
}

Connection::~Connection()
{
    {
        // The handle lives in its own block so it is released before removeDatabase, which Qt
        // expects of a connection being removed.
        QSqlDatabase database = db();
        if (m_inTransaction)
            database.rollback(); // a copy that stopped halfway writes nothing
        database.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::openFile(const QString &path, bool readOnly)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    database.setDatabaseName(path);
    // The busy timeout is the application's current setting, read when this connection opens.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout());
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    database.setConnectOptions(options);
    if (!database.open())
        fail(database.lastError(), shownPath(path));
}

void Connection::openServer(const StoreAddress &address)
{
    if (const QString failure = connectServer(address, m_name); !failure.isEmpty())
        stop(connectionFailure(address, failure).reason);
    // The driver writes bound values into the statement's text: only safe with these.
    plain(QStringLiteral("SET standard_conforming_strings = on"));
}

void Connection::fail(const QSqlError &error, const QString &what) const
{
    const QString reason = dbError(error, m_engine).text();
    stop(what.isEmpty() ? reason : what + QStringLiteral(": ") + reason);
}

QSqlQuery Connection::run(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(db());
    // Forward-only lets the driver step through large tables without keeping the rows already
    // read.
    q.setForwardOnly(true);
    // fail() throws, so a failed prepare or exec never returns a query.
    if (!q.prepare(sql))
        fail(q.lastError());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    return q;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q = run(sql, values);
    // No row gives a null QVariant, but an error met while stepping still stops the copy.
    const QVariant value = q.next() ? field(q, 0) : QVariant();
    if (q.lastError().isValid())
        fail(q.lastError());
    return value;
}

void Connection::plain(const QString &sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        fail(q.lastError());
}

void Connection::begin()
{
    QSqlDatabase database = db();
    if (!database.transaction())
        fail(database.lastError());
    m_inTransaction = true;
}

void Connection::commit()
{
    QSqlDatabase database = db();
    // The flag is cleared before committing, so a failed commit throws without the destructor also
    // attempting a rollback.
    m_inTransaction = false;
    if (!database.commit())
        fail(database.lastError());
}

void Connection::rollback()
{
    m_inTransaction = false;
    // The result is ignored: a rollback here only discards work.
    db().rollback();
}

QStringList Connection::tables() const
{
    QStringList names;
    // On the server, only ordinary and partitioned tables of the current schema count. Names are
    // lower-cased so that both engines' lists compare alike.
    QSqlQuery q = run(m_engine == Engine::Server
                          ? QStringLiteral("SELECT relname FROM pg_class C JOIN pg_namespace N ON "
                                           "N.oid=C.relnamespace WHERE "
                                           "N.nspname=current_schema() AND C.relkind IN ('r','p')")
                          : QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

Photos Photos::inFolder(const QString &folder)
{
    Photos p;
    p.m_folder = folder;
    return p;
}

Photos Photos::inTable(const Connection &server)
{
    Photos p;
    // Only the pointer is kept, so the Connection must outlive these Photos.
    p.m_server = &server;
    return p;
}

QList<int> Photos::numbers() const
{
    QList<int> numbers;
    // A non-null server selects the table; otherwise the folder is read.
    if (m_server) {
        QSqlQuery q = m_server->run(QStringLiteral("SELECT IdAna FROM Foto ORDER BY IdAna"));
        while (q.next())
            numbers << q.value(0).toInt();
        return numbers;
    }
    // Hidden files are listed too. Entries that are not photos, such as a replacement's leftover,
    // are skipped by isPhotoName.
    for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden)) {
        int n = 0;
        if (isPhotoName(name, &n))
            numbers << n;
    }
    // Sorted here because folder order need not be numeric: "10.jpg" can come before "9.jpg".
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

QByteArray Photos::read(int number) const
{
    // A number without a row gives an empty array rather than a stop.
    if (m_server)
        return m_server->scalar(QStringLiteral("SELECT Dati FROM Foto WHERE IdAna=?"), {number})
            .toByteArray();
    QFile file(QDir(m_folder).filePath(QString::number(number) + QStringLiteral(".jpg")));
    if (!file.open(QIODevice::ReadOnly))
        stop(QStringLiteral("Impossibile leggere %1: %2")
                 .arg(shownPath(file.fileName()), file.errorString()));
    QByteArray bytes = file.readAll();
    // A read error after a successful open is caught here instead of being returned as a short
    // photo.
    if (file.error() != QFileDevice::NoError)
        stop(QStringLiteral("Impossibile leggere %1: %2")
                 .arg(shownPath(file.fileName()), file.errorString()));
    return bytes;
}

} // namespace data::copying
