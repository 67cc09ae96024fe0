#include "app/Start.h"
#include "data/Database.h"
#include "store/FrmPassword.h"
#include "store/Keyring.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

namespace {

const QString role = QStringLiteral("velmora_pw");
const QString secrets = QStringLiteral("org.freedesktop.secrets");

} // namespace

// "Ricorda" with a keyring running, as in a desktop session: a session bus of the test's
// own with gnome-keyring's Secret Service on it (unlocked, in a temporary home), started
// before anything in this process speaks to a bus. The password is the server's: the test
// cluster of the server registration asks for it over TCP.
class KeyringTest : public QObject {
    Q_OBJECT
    QTemporaryDir home;
    qint64 busPid = 0;
    qint64 keyringPid = 0;
    std::unique_ptr<Fixture> fx;
    data::StoreAddress server;

    void setPassword(const QByteArray &password)
    {
        QVERIFY(data::open(teststore::serverAddress()).reason.isEmpty());
        fx->sql(
            QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, QString::fromLatin1(password)));
        data::closeStore();
    }

private slots:
    void initTestCase()
    {
        VELMORA_SERVER_ONLY("a password is the server's: runs in the server registration");
        QVERIFY(home.isValid());
        QProcess bus;
        bus.start(QStringLiteral("dbus-daemon"),
                  {"--session", "--fork", "--print-address=1", "--print-pid=1"});
        QVERIFY2(bus.waitForFinished(10000) && bus.exitCode() == 0,
                 qPrintable(QStringLiteral("dbus-daemon (package dbus-daemon): ") +
                            bus.errorString() +
                            QString::fromLocal8Bit(bus.readAllStandardError())));
        const QList<QByteArray> lines = bus.readAllStandardOutput().split('\n');
        QVERIFY(lines.size() >= 2);
        busPid = lines[1].trimmed().toLongLong();
        qputenv("DBUS_SESSION_BUS_ADDRESS", lines[0].trimmed());

        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("run")));
        QVERIFY(QFile::setPermissions(home.filePath(QStringLiteral("run")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        QProcess keyring;
        keyring.setProcessEnvironment(env);
        keyring.start(QStringLiteral("gnome-keyring-daemon"), {"--unlock", "--components=secrets"});
        QVERIFY2(keyring.waitForStarted(10000),
                 qPrintable(QStringLiteral("gnome-keyring-daemon (package gnome-keyring): ") +
                            keyring.errorString()));
        keyring.write("chiave-del-test");
        keyring.closeWriteChannel();
        QVERIFY(keyring.waitForFinished(10000));
        QDBusConnectionInterface *names = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(names->isServiceRegistered(secrets).value(), 10000);
        keyringPid = names->servicePid(secrets).value();
        QVERIFY(store::keyringAvailable());
    }
    void cleanupTestCase()
    {
        if (keyringPid > 0)
            ::kill(pid_t(keyringPid), SIGTERM);
        if (busPid > 0)
            ::kill(pid_t(busPid), SIGTERM);
    }
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        server = data::openAddress();
        server.host = QStringLiteral("127.0.0.1");
        server.user = role;
        data::closeStore();
    }
    void cleanup()
    {
        data::closeStore();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Ricorda keeps the password in the keyring: the next start asks nothing. Once the
    // server's password has changed, the window comes back, without a word about a refusal
    // the user did not make, and the kept one is forgotten.
    void serverRicordaSparesTheNextStart()
    {
        setPassword("prima-password");
        MsgRecorder msgs;
        ModalHook modal;
        QString typed;
        bool ricorda = false;
        modal.on<FrmPassword>([&](FrmPassword &w) {
            QVERIFY(drive::activate(w));
            QVERIFY(!w.ChkRicorda->isHidden());
            if (ricorda)
                QTest::mouseClick(w.ChkRicorda, Qt::LeftButton, {},
                                  QPoint(6, w.ChkRicorda->height() / 2));
            drive::type(*w.TxtPassword, typed, false);
            w.BtnOK->click();
            QVERIFY(!w.isVisible());
        });

        typed = QStringLiteral("prima-password");
        ricorda = true;
        QVERIFY(app::openTheStore(server));
        QCOMPARE(modal.shown, QStringList{"FrmPassword"});
        QCOMPARE(store::rememberedPassword(server), typed);
        data::closeStore();

        QVERIFY(app::openTheStore(server));
        QCOMPARE(modal.shown.size(), 1);
        data::closeStore();

        setPassword("seconda-password");
        typed = QStringLiteral("seconda-password");
        ricorda = false;
        QVERIFY(app::openTheStore(server));
        QCOMPARE(modal.shown.size(), 2);
        QCOMPARE(msgs.texts(), QStringList());
        // The refused one is forgotten; the new one was not asked to be kept.
        QCOMPARE(store::rememberedPassword(server), QString());
    }
};

VELMORA_TEST(KeyringTest)
#include "tst_keyring.moc"
