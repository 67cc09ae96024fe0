#include "app/Start.h"
#include "app/Velmora.h"
#include "data/Database.h"
#include "roster/Form1.h"
#include "store/FrmPassword.h"
#include "store/Keyring.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The cluster's role that logs in over TCP with a password only.
const QString role = QStringLiteral("velmora_pw");

// Every file below folder that holds text.
bool anyFileHolds(const QString &folder, const QByteArray &text)
{
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

// A server that asks for a password: FrmPassword at start, asked again while refused,
// Annulla ends the start. The server's scram-sha-256 over TCP is what asks; the test
// cluster of the server registration has that role, a file store has no password at all.
class PasswordTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    data::StoreAddress server;
    QByteArray password;

private slots:
    void init()
    {
        VELMORA_SERVER_ONLY("a password is the server's: runs in the server registration");
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        password = "segreta-" + QByteArray::number(QCoreApplication::applicationPid());
        fx->sql(
            QStringLiteral("ALTER ROLE %1 PASSWORD '%2'").arg(role, QString::fromLatin1(password)));
        server = data::openAddress();
        server.host = QStringLiteral("127.0.0.1");
        server.user = role;
        server.password.clear();
        data::closeStore();
    }
    void cleanup()
    {
        if (!fx)
            return;
        data::closeStore();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Each typed password in turn: the server refuses the wrong ones and says so, and the
    // window comes back until the right one or Annulla.
    void serverAsksUntilAccepted_data()
    {
        QTest::addColumn<QStringList>("typed"); // "" for Annulla, "*" for the right one
        QTest::addColumn<bool>("opened");
        QTest::addColumn<int>("refusals");
        QTest::newRow("right at once") << QStringList{"*"} << true << 0;
        QTest::newRow("wrong, then right") << QStringList{"sbagliata", "*"} << true << 1;
        QTest::newRow("wrong twice, then Annulla")
            << QStringList{"sbagliata", "ancora", ""} << false << 2;
        QTest::newRow("Annulla") << QStringList{""} << false << 0;
    }
    void serverAsksUntilAccepted()
    {
        QFETCH(QStringList, typed);
        QFETCH(bool, opened);
        QFETCH(int, refusals);
        MsgRecorder msgs;
        ModalHook modal;
        int asked = 0;
        modal.on<FrmPassword>([&](FrmPassword &w) {
            QVERIFY(drive::activate(w));
            QCOMPARE(w.TxtPassword->echoMode(), QLineEdit::Password);
            QVERIFY(w.LblServer->text().contains(role));
            // Without a keyring Ricorda could only mean plain text: it is not offered.
            QCOMPARE(w.ChkRicorda->isHidden(), !store::keyringAvailable());
            const QString answer = typed.value(asked++);
            if (answer.isEmpty()) {
                w.BtnAnnulla->click();
                QVERIFY(!w.isVisible());
                return;
            }
            drive::type(*w.TxtPassword,
                        answer == QLatin1String("*") ? QString::fromLatin1(password) : answer,
                        false);
            QTest::keyClick(w.TxtPassword, Qt::Key_Return);
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(app::openTheStore(server), opened);
        QCOMPARE(asked, typed.size());
        QCOMPARE(modal.shown.size(), typed.size());
        QCOMPARE(msgs.calls.size(), refusals);
        for (const ui::MsgCall &call : msgs.calls)
            QCOMPARE(call.text, QStringLiteral("Il server 127.0.0.1/%1 ha rifiutato la password.")
                                    .arg(server.database));
        QCOMPARE(data::connection().isOpen(), opened);
        if (opened) {
            QCOMPARE(data::openAddress().user, role);
            // Only the connection has it: not the address, not the settings, no file here.
            QVERIFY(!data::openAddress().text().contains(QString::fromLatin1(password)));
            QSettings settings;
            settings.sync();
            QVERIFY(!anyFileHolds(QFileInfo(settings.fileName()).path(), password));
            QVERIFY(!anyFileHolds(fx->dir(), password));
        }
    }

    // The whole start on a server chosen by VELMORA_DATABASE: the password window before
    // the main window; Annulla ends the run as Esci does, without a main window.
    void serverStartWaitsForThePassword_data()
    {
        QTest::addColumn<bool>("give");
        QTest::newRow("password given") << true;
        QTest::newRow("Annulla") << false;
    }
    void serverStartWaitsForThePassword()
    {
        QFETCH(bool, give);
        MsgRecorder msgs;
        ModalHook modal;
        bool mainWindowFirst = false;
        modal.on<FrmPassword>([&](FrmPassword &w) {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (qobject_cast<Form1 *>(top))
                    mainWindowFirst = true;
            QVERIFY(drive::activate(w));
            if (give)
                drive::type(*w.TxtPassword, QString::fromLatin1(password), false);
            (give ? w.BtnOK : w.BtnAnnulla)->click();
        });
        // Once the main window is up (after the password window): its title, then ESCI.
        QString title;
        QTimer leave;
        QObject::connect(&leave, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<Form1 *>(top); form && form->isVisible()) {
                    leave.stop();
                    title = form->windowTitle();
                    form->BtnEsci->click();
                }
        });
        leave.start(10);
        qputenv("VELMORA_DATABASE", server.text().toUtf8());
        const int status = runVelmora(*qApp);
        qunsetenv("VELMORA_DATABASE");
        QCOMPARE(status, give ? 0 : 1);
        QCOMPARE(modal.shown, QStringList{"FrmPassword"});
        QVERIFY(!mainWindowFirst);
        QCOMPARE(title, give ? QStringLiteral("VELMORA - Versione 1.0.0 - server 127.0.0.1/") +
                                   server.database
                             : QString());
        QCOMPARE(msgs.texts(), QStringList());
    }
};

VELMORA_TEST(PasswordTest)
#include "tst_password.moc"
