/*
 * Checks how a run picks its store and what happens once it is picked. chosenStore is fed
 * arguments, VELMORA_DATABASE and the QSettings key from storeSettingKey, and the address it
 * returns is compared by its text. The run tests set VELMORA_DATABASE and call runVelmora, with
 * leaveOnceShown queuing the exit by Esci. Every case relies on cleanup clearing the variable, the
 * setting and the open store, so that nothing carries over into the next case.
 */
#include "app/StoreChoice.h"
#include "app/Velmora.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "roster/Form1.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Once the event loop runs: notes the main window's title and leaves by ESCI.
void leaveOnceShown(QString *title)
{
    // The zero-delay timer runs only after runVelmora has entered its event loop, so Form1 exists
    // when the callback runs. If no Form1 is found, title stays empty.
    QTimer::singleShot(0, [title] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<Form1 *>(w)) {
                *title = form->windowTitle();
                form->BtnEsci->click();
            }
    });
}

} // namespace

// Which store a run opens: the command line, then the environment, then the kept choice,
// then the file of the working folder.
class StoreChoiceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    void init() { fx = std::make_unique<Fixture>(false); }
    void cleanup()
    {
        // Without these steps, a variable or setting left by one case would decide the store
        // chosen in the next.
        qunsetenv("VELMORA_DATABASE");
        QSettings().remove(app::storeSettingKey());
        data::closeStore();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void firstGivenWins_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("setting");
        // A file store's text has no "sqlite:" prefix. In the "environment over setting" row the
        // variable "sqlite:altro/club.mdb" comes back as "altro/club.mdb".
        QTest::addColumn<QString>("opened"); // the address's text
        const QString server = QStringLiteral("postgresql://club@sede:5433/velmora");
        QTest::newRow("nothing: the file of this folder") << QStringList{"velmora"} << ""
                                                          << ""
                                                          << "Dati/Velmora.mdb";
        QTest::newRow("setting") << QStringList{"velmora"} << "" << server << server;
        QTest::newRow("environment over setting")
            << QStringList{"velmora"} << "sqlite:altro/club.mdb" << server << "altro/club.mdb";
        QTest::newRow("option over environment")
            << QStringList{"velmora", "--database", server} << "sqlite:altro/club.mdb"
            << "" << server;
        // The setting names the server here, so the expected file address shows that an option in
        // "--database=" form still beats the kept choice.
        QTest::newRow("option with =") << QStringList{"velmora", "--database=altro/club.mdb"} << ""
                                       << server << "altro/club.mdb";
    }
    void firstGivenWins()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, setting);
        QFETCH(QString, opened);
        // An empty column means the source is not given at all, rather than given as an empty
        // string.
        if (!environment.isEmpty())
            qputenv("VELMORA_DATABASE", environment.toUtf8());
        if (!setting.isEmpty())
            QSettings().setValue(app::storeSettingKey(), setting);
        QString error;
        const data::StoreAddress a = app::chosenStore(arguments, &error);
        QCOMPARE(error, QString());
        QCOMPARE(a.text(), opened);
    }

    // An address that cannot be read is said, never replaced by the file of this folder.
    void unreadableAddressIsSaid()
    {
        QString error;
        // The port part is a word rather than a number, so the address cannot be read, and
        // chosenStore must report that instead of falling back.
        app::chosenStore({QStringLiteral("velmora"), QStringLiteral("--database"),
                          QStringLiteral("postgresql://sede:porta/velmora")},
                         &error);
        QVERIFY(!error.isEmpty());
    }

    // The run opens the store that the environment names: the test's own store, on either
    // engine; a server names itself in the title.
    void runOpensTheNamedStore()
    {
        // On a server the run gets a fresh store. On a file it uses a path below the working
        // folder, and the default address is left unused.
        const data::StoreAddress store =
            teststore::onServer() ? teststore::freshStore() : data::StoreAddress();
        const QString text =
            teststore::onServer() ? store.text() : QStringLiteral("sqlite:altro/club.mdb");
        qputenv("VELMORA_DATABASE", text.toUtf8());
        QString title;
        leaveOnceShown(&title);
        QCOMPARE(runVelmora(*qApp), 0);
        // The working folder's own store file must not be created when another store was named.
        QVERIFY(!QFileInfo::exists(data::storePath()));
        if (teststore::onServer()) {
            QVERIFY2(title.endsWith(QStringLiteral(" - server ") + store.shown()),
                     qPrintable(title));
        } else {
            QVERIFY(QFileInfo(QStringLiteral("altro/club.mdb")).isFile());
            QCOMPARE(title, QStringLiteral("VELMORA - Versione 1.0.0"));
        }
    }

    // A server's user granted only reading works as on a file that takes no writes; one who
    // may not read is told which tables he cannot read.
    void userRightsDecideTheOpening_data()
    {
        QTest::addColumn<QString>("grants"); // after the role's name
        QTest::addColumn<QString>("told");   // empty when it opens, for reading only
        QTest::newRow("reads only") << "GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1"
                                    << "";
        QTest::newRow("reads nothing") << ""
                                       << "non consente questa operazione all'utente collegato";
        QTest::newRow("reads all but the photos")
            << "GRANT SELECT ON ALL TABLES IN SCHEMA public TO %1|REVOKE SELECT ON Foto FROM %1"
            << "non ha il permesso di leggere i dati sul server (tabelle: Foto)";
    }
    void userRightsDecideTheOpening()
    {
        VELMORA_SERVER_ONLY("the rights of a server's user: a file has no users");
        QFETCH(QString, grants);
        QFETCH(QString, told);
        data::StoreAddress store = teststore::freshStore();
        QCOMPARE(data::open(store).reason, QString());
        // The process id in the role name keeps runs that happen at the same time from sharing or
        // dropping each other's role.
        const QString role =
            QStringLiteral("velmora_lettore_%1").arg(QCoreApplication::applicationPid());
        // Drops any role of the same name that an earlier, interrupted run may have left behind.
        fx->sql(QStringLiteral("DROP ROLE IF EXISTS ") + role);
        fx->sql(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        fx->sql(QStringLiteral("GRANT USAGE ON SCHEMA public TO ") + role);
        // The rows join several statements with '|'. Each one has %1 replaced by the role, and an
        // empty row gives the role nothing beyond USAGE.
        for (const QString &grant : grants.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            fx->sql(grant.arg(role));
        data::closeStore();
        // The destructor also runs when a failed QCOMPARE returns early. It reopens the store as
        // the test's own user, because the reader role cannot drop itself, then removes what the
        // role owns and finally the role itself.
        struct DropRole {
            QString role;
            data::StoreAddress store;
            ~DropRole()
            {
                data::closeStore();
                data::open(store);
                data::runPlain(QStringLiteral("DROP OWNED BY ") + role);
                data::runPlain(QStringLiteral("DROP ROLE ") + role);
                data::closeStore();
            }
        } dropRole{role, store};

        // The same server and database as the test's own store, reached as the new role.
        data::StoreAddress asReader = store;
        asReader.user = role;
        qputenv("VELMORA_DATABASE", asReader.text().toUtf8());
        MsgRecorder msg;
        QString title;
        // When the opening is refused no main window appears, so a queued exit would have nothing
        // to click.
        if (told.isEmpty()) // else no window comes up to leave
            leaveOnceShown(&title);
        // A refused opening ends the run with status 1 after exactly one message, while a
        // reader-only user starts normally with status 0.
        QCOMPARE(runVelmora(*qApp), told.isEmpty() ? 0 : 1);
        if (told.isEmpty()) {
            QVERIFY2(title.contains(QStringLiteral(" - sola lettura")), qPrintable(title));
            QCOMPARE(msg.texts(), QStringList());
        } else {
            QCOMPARE(msg.calls.size(), 1);
            QVERIFY2(msg.last().text.contains(told), qPrintable(msg.last().text));
        }
    }
};

VELMORA_TEST(StoreChoiceTest)
#include "tst_storechoice.moc"
