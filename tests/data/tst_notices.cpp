/*
 * Checks that a server store sends one change notice per transaction for each table written, whose
 * payload is the table's name in lower case and the writing session's id. A second connection
 * subscribes to the change channel, and a QSignalSpy collects what it hears. The fixture then runs
 * the statement twice inside one transaction. Once the expected payload has come, a short wait
 * lets any extra copies arrive before the payloads are counted.
 */
#include "data/Database.h"
#include "data/ServerNotify.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QTest>

#include <memory>

// Every write to a server store is announced once per statement, naming the table and the
// writing session, whatever tool wrote it.
class NoticesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup() { fx.reset(); }

    void writesAnnounceTableAndSession_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("table");
        QTest::newRow("insert") << "INSERT INTO Stagioni (Nome) VALUES (2010)"
                                << "stagioni";
        QTest::newRow("update") << "UPDATE Anagrafica SET Paese='ITALIA'"
                                << "anagrafica";
        QTest::newRow("delete") << "DELETE FROM DatiGare"
                                << "datigare";
        QTest::newRow("truncate") << "TRUNCATE Formazione"
                                  << "formazione";
    }
    void writesAnnounceTableAndSession()
    {
        VELMORA_SERVER_ONLY("the server's notices: a file store has none");
        QFETCH(QString, statement);
        QFETCH(QString, table);
        // Laid out again, as an upgrade does: nothing doubles.
        QSqlDatabase main = data::connection();
        // Installing the notices a second time on the open connection must not make each write
        // announce twice, which the count below would catch.
        data::installChangeNotices(main);

        // Gives Anagrafica a row, so the update case writes at least one row.
        fx->addPerson(QStringLiteral("ROSSI MARIO"));

        const data::StoreAddress a = teststore::serverAddress();
        {
            QSqlDatabase listener = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "listener");
            listener.setHostName(a.host);
            listener.setPort(a.port);
            listener.setDatabaseName(a.database);
            listener.setUserName(a.user);
            QVERIFY(listener.open());
            // The listener subscribes before the writes, since a notice sent before subscribing
            // does not reach this connection.
            QVERIFY(listener.driver()->subscribeToNotification(data::changeChannel()));
            QSignalSpy heard(listener.driver(), &QSqlDriver::notification);

            fx->sql(QStringLiteral("BEGIN"));
            fx->sql(statement);
            fx->sql(statement);
            fx->sql(QStringLiteral("COMMIT"));
            // The payload is the table, a space, then the session id: for session 42, "stagioni
            // 42".
            const QString expected = table + QLatin1Char(' ') + QString::number(data::sessionId());
            // The third argument of QSqlDriver::notification is the payload; QTRY_VERIFY spins the
            // event loop until the expected one is heard.
            QTRY_VERIFY(!heard.isEmpty() && heard.last().at(2).toString() == expected);
            // The extra wait lets a second notice for the same transaction, if one is sent, reach
            // the spy before counting.
            QTest::qWait(200);
            QStringList payloads;
            for (const QList<QVariant> &notice : heard)
                payloads << notice.at(2).toString();
            // Two statements of one transaction: one notice.
            QCOMPARE(payloads.count(expected), 1);
            listener.close();
        }
        // The connection is removed only after the block, once its QSqlDatabase handle has gone
        // out of scope.
        QSqlDatabase::removeDatabase(QStringLiteral("listener"));
    }
};

VELMORA_TEST(NoticesTest)
#include "tst_notices.moc"
