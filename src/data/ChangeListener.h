#pragma once

#include "data/StoreAddress.h"

#include <QObject>
#include <QSet>
#include <QSqlDriver>
#include <QString>
#include <QTimer>

#include <atomic>

class QThread;

namespace data {

// Hears what other PCs write to a server store, on a connection of its own, and tells which
// tables changed: the notices of one short burst (a saved game is several) come as one
// signal. The application's own writes are not told. When its connection is lost it tries
// again every few seconds, and once back it tells that everything may have changed, since
// notices sent meanwhile are lost.
class ChangeListener : public QObject {
    Q_OBJECT
public:
    explicit ChangeListener(const StoreAddress &server, QObject *parent = nullptr);
    ~ChangeListener() override;

    bool isListening() const { return !m_connection.isEmpty(); }

    // The listener that windows follow: the last one made that still exists, or none.
    static ChangeListener *current();

signals:
    void changed(const QSet<QString> &tables);

private:
    bool listen();
    void drop();
    void watch();
    void probed();
    void noticed(const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload);
    void tell();

    StoreAddress m_server;
    QString m_connection; // the connection's name while it listens
    QSet<QString> m_tables;
    QTimer m_burst;
    QTimer m_watch;
    QThread *m_probe = nullptr; // whether the server answers, tried away from the windows
    std::atomic<bool> m_probeAnswered = false;
};

// A person's registry row and season clothing as stored now, in one text: the person editor
// compares it with what it read to tell whether another PC changed them. Throws DbError.
QString storedPerson(int idAna);

} // namespace data
