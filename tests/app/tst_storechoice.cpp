#include "app/StoreChoice.h"
#include "app/Velmora.h"
#include "data/Database.h"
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
        QTest::newRow("option with =") << QStringList{"velmora", "--database=altro/club.mdb"} << ""
                                       << server << "altro/club.mdb";
    }
    void firstGivenWins()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, setting);
        QFETCH(QString, opened);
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
        app::chosenStore({QStringLiteral("velmora"), QStringLiteral("--database"),
                          QStringLiteral("postgresql://sede:porta/velmora")},
                         &error);
        QVERIFY(!error.isEmpty());
    }

    // The run opens the store that the environment names: the test's own store, on either
    // engine; a server names itself in the title.
    void runOpensTheNamedStore()
    {
        const data::StoreAddress store =
            teststore::onServer() ? teststore::freshStore() : data::StoreAddress();
        const QString text =
            teststore::onServer() ? store.text() : QStringLiteral("sqlite:altro/club.mdb");
        qputenv("VELMORA_DATABASE", text.toUtf8());
        QString title;
        leaveOnceShown(&title);
        QCOMPARE(runVelmora(*qApp), 0);
        QVERIFY(!QFileInfo::exists(data::storePath()));
        if (teststore::onServer()) {
            QVERIFY2(title.endsWith(QStringLiteral(" - server ") + store.shown()),
                     qPrintable(title));
        } else {
            QVERIFY(QFileInfo(QStringLiteral("altro/club.mdb")).isFile());
            QCOMPARE(title, QStringLiteral("VELMORA - Versione 1.0.0"));
        }
    }
};

VELMORA_TEST(StoreChoiceTest)
#include "tst_storechoice.moc"
