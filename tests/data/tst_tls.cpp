#include "data/Database.h"
#include "data/Sql.h"
#include "data/StoreAddress.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

// The server store over TLS as a club sets it up: a server of the test's own with a
// self-signed certificate, taking only encrypted connections on its address, and Velmora
// connecting with verify-full and the club's certificate.
namespace {

const QString password = QStringLiteral("segreta");

QString ran(const QString &program, const QStringList &arguments, bool *ok)
{
    QProcess p;
    p.start(program, arguments);
    *ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(*ok ? p.readAllStandardOutput() : p.readAllStandardError()).trimmed();
}

} // namespace

class TlsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_cluster, m_owner, m_root, m_other;
    int m_port = 0;

    QString cluster(const QString &command, bool *ok)
    {
        return ran(QStringLiteral(VELMORA_PG_CLUSTER), {command, m_cluster}, ok);
    }

private slots:
    void initTestCase()
    {
        VELMORA_SERVER_ONLY("a server's TLS: runs on the server run only");
        QVERIFY(m_dir.isValid());
        // Beside the test's folder, not in it: the server may run as another user, who must
        // reach its own folder.
        m_cluster = QDir::temp().filePath(
            QStringLiteral("velmora-tls-%1").arg(QCoreApplication::applicationPid()));
        bool ok = false;
        const QString uri = cluster(QStringLiteral("start"), &ok);
        QVERIFY2(ok, qPrintable(uri));
        m_root = cluster(QStringLiteral("ssl"), &ok);
        QVERIFY2(ok, qPrintable(m_root));

        // Over the socket, the cluster's owner gives itself the password that its address
        // asks for.
        const data::StoreAddress local = data::parseStoreAddress(uri);
        m_owner = local.user;
        m_port = local.port;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), "tls-owner");
            db.setHostName(local.host);
            db.setPort(local.port);
            db.setDatabaseName(local.database);
            db.setUserName(local.user);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(m_owner, password)),
                     qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("tls-owner"));

        // A certificate of somebody else's, for the same name.
        m_other = m_dir.filePath(QStringLiteral("altro.crt"));
        const QString made =
            ran(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                 "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                 m_dir.filePath(QStringLiteral("altro.key")), "-out", m_other},
                &ok);
        QVERIFY2(ok, qPrintable(made));
    }

    void cleanupTestCase()
    {
        data::closeStore();
        if (!m_cluster.isEmpty()) {
            bool ok = false;
            cluster(QStringLiteral("stop"), &ok);
        }
    }

    void onlyTheClubsCertificateIsTrusted_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("said"); // empty: opens
        const QString unsafe = QStringLiteral("non è sicura");
        QTest::newRow("the club's certificate")
            << "sslmode=verify-full&sslrootcert={root}" << QString();
        QTest::newRow("another certificate") << "sslmode=verify-full&sslrootcert={other}" << unsafe;
        QTest::newRow("no certificate file") << "sslmode=verify-full&sslrootcert={none}" << unsafe;
        QTest::newRow("not encrypted") << "sslmode=disable"
                                       << "accetta solo connessioni cifrate";
    }

    // The address as typed on the command line or in VELMORA_DATABASE, opened as the
    // application opens its store.
    void onlyTheClubsCertificateIsTrusted()
    {
        QFETCH(QString, query);
        QFETCH(QString, said);
        query.replace(QLatin1String("{root}"), m_root)
            .replace(QLatin1String("{other}"), m_other)
            .replace(QLatin1String("{none}"), m_dir.filePath(QStringLiteral("nessuno.crt")));
        QString error;
        const data::StoreAddress address =
            data::parseStoreAddress(QStringLiteral("postgresql://%1:%2@127.0.0.1:%3/postgres?%4")
                                        .arg(m_owner, password)
                                        .arg(m_port)
                                        .arg(query),
                                    &error);
        QCOMPARE(error, QString());
        const data::Opening opened = data::open(address);
        if (!said.isEmpty()) {
            QVERIFY2(opened.reason.contains(said), qPrintable(opened.reason));
            QVERIFY(!opened.unreachable);
            return;
        }
        QCOMPARE(opened.reason, QString());
        QCOMPARE(data::scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE "
                                             "pid=pg_backend_pid()"))
                     .toBool(),
                 true);
        // Kept in the address that the store window and the next start use.
        QVERIFY(data::openAddress().text().contains(QStringLiteral("sslrootcert=")));
        data::closeStore();
    }
};

VELMORA_TEST(TlsTest)
#include "tst_tls.moc"
