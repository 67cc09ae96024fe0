#include "app/Restart.h"
#include "app/StoreChoice.h"
#include "data/Database.h"
#include "roster/ArchiveMenu.h"
#include "roster/Form1.h"
#include "store/FrmDatabase.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include <functional>
#include <memory>

namespace {

QString keptChoice()
{
    return QSettings().value(app::storeSettingKey()).toString();
}

QStringList serverBoxes(FrmDatabase &w)
{
    QStringList enabled;
    for (QWidget *box :
         std::initializer_list<QWidget *>{w.TxtHost, w.TxtPorta, w.TxtDatabase, w.TxtUtente,
                                          w.CboSSL, w.BtnVerifica, w.BtnTrasferisci})
        if (box->isEnabled())
            enabled << box->objectName();
    return enabled;
}

// A click on the round mark, which a radio button stretched by the layout has on its left.
void pick(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

void enterServer(FrmDatabase &w, const QString &host, const QString &port, const QString &database,
                 const QString &user, const QString &ssl = QStringLiteral("prefer"))
{
    pick(w.OptServer);
    drive::type(*w.TxtHost, host);
    drive::type(*w.TxtPorta, port);
    drive::type(*w.TxtDatabase, database);
    drive::type(*w.TxtUtente, user);
    QVERIFY(drive::choose(*w.CboSSL, ssl));
}

// The cluster's socket folder and port, as a user would type them.
QString clusterPort()
{
    return QString::number(teststore::serverAddress().port);
}

} // namespace

// Archivio > Database...: the choice of the store, the check of a server, the copy to it.
class FrmDatabaseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    std::unique_ptr<MsgRecorder> msgs;
    std::unique_ptr<ModalHook> modal;
    std::unique_ptr<Form1> main;

    // Opens the window from the main window's menu and hands it to drive.
    void openWindow(const std::function<void(FrmDatabase &)> &drive)
    {
        bool opened = false;
        modal->on<FrmDatabase>([&](FrmDatabase &w) {
            opened = true;
            QVERIFY(drive::activate(w));
            drive(w);
        });
        main->archive->mnuDatabase->trigger();
        QVERIFY(opened);
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        msgs = std::make_unique<MsgRecorder>();
        modal = std::make_unique<ModalHook>();
        main = std::make_unique<Form1>();
        main->show();
    }
    void cleanup()
    {
        main.reset();
        modal.reset();
        msgs.reset();
        app::cancelRestart();
        qunsetenv("VELMORA_COPY_TOOL");
        qunsetenv("PGPASSWORD");
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // The window opens on the store in use; the server's boxes take input only while the
    // server is chosen.
    void opensOnTheStoreInUse()
    {
        const QStringList all = {"TxtHost", "TxtPorta",    "TxtDatabase",   "TxtUtente",
                                 "CboSSL",  "BtnVerifica", "BtnTrasferisci"};
        openWindow([&](FrmDatabase &w) {
            const data::StoreAddress inUse = data::openAddress();
            QCOMPARE(w.OptServer->isChecked(), teststore::onServer());
            QCOMPARE(w.OptSQLite->isChecked(), !teststore::onServer());
            QCOMPARE(w.TxtHost->text(), inUse.host);
            QCOMPARE(w.TxtDatabase->text(), inUse.database);
            QCOMPARE(w.TxtPorta->text(), QString::number(inUse.port > 0 ? inUse.port : 5432));
            QCOMPARE(w.CboSSL->currentText(), QStringLiteral("prefer"));
            QCOMPARE(serverBoxes(w), teststore::onServer() ? all : QStringList());
            pick(w.OptServer);
            QCOMPARE(serverBoxes(w), all);
            pick(w.OptSQLite);
            QCOMPARE(serverBoxes(w), QStringList());
            w.BtnAnnulla->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(keptChoice(), QString());
        QCOMPARE(msgs->texts(), QStringList());
    }

    // OK keeps the address (never a password) for the next start and offers a restart when
    // it is not the store in use; the window shows the kept choice when opened again.
    void okKeepsTheChoice_data()
    {
        QTest::addColumn<QString>("ssl");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("kept");
        QTest::newRow("default port and ssl") << "prefer"
                                              << "5432"
                                              << "postgresql://segreteria@db.club.example/velmora";
        QTest::newRow("own port, ssl required")
            << "require"
            << "6432"
            << "postgresql://segreteria@db.club.example:6432/velmora?sslmode=require";
    }
    void okKeepsTheChoice()
    {
        QFETCH(QString, ssl);
        QFETCH(QString, port);
        QFETCH(QString, kept);
        msgs->answers = {ui::Answer::No};
        openWindow([&](FrmDatabase &w) {
            enterServer(w, "db.club.example", port, "velmora", "segreteria", ssl);
            w.BtnOK->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(keptChoice(), kept);
        QCOMPARE(msgs->calls.size(), 1);
        QVERIFY2(msgs->last().text.contains(QStringLiteral("Riavviare Velmora ora?")),
                 qPrintable(msgs->last().text));
        QCOMPARE(msgs->last().buttons, ui::Buttons::YesNo);
        QVERIFY(!app::restartRequested());
        QVERIFY(main->isVisible());

        openWindow([&](FrmDatabase &w) {
            QVERIFY(w.OptServer->isChecked());
            QCOMPARE(w.TxtHost->text(), QStringLiteral("db.club.example"));
            QCOMPARE(w.TxtPorta->text(), port);
            QCOMPARE(w.TxtDatabase->text(), QStringLiteral("velmora"));
            QCOMPARE(w.TxtUtente->text(), QStringLiteral("segreteria"));
            QCOMPARE(w.CboSSL->currentText(), ssl);
            w.BtnAnnulla->click();
            QVERIFY(!w.isVisible());
        });
    }

    // A server choice needs a database name; nothing is kept without one.
    void choiceWithoutDatabaseIsRefused()
    {
        openWindow([&](FrmDatabase &w) {
            enterServer(w, "db.club.example", "5432", "", "segreteria");
            w.BtnOK->click();
            QVERIFY(w.isVisible());
            w.BtnAnnulla->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(msgs->texts(),
                 QStringList{QStringLiteral("Indicare il nome del database sul server.")});
        QCOMPARE(keptChoice(), QString());
    }

    // Going back to the file of this folder forgets the server; a restart is offered only
    // when the store in use is another one (the server, on the server run).
    void sqliteChoiceForgetsTheServer()
    {
        QSettings().setValue(app::storeSettingKey(),
                             QStringLiteral("postgresql://segreteria@db.club.example/velmora"));
        msgs->answers = {ui::Answer::No};
        openWindow([&](FrmDatabase &w) {
            QVERIFY(w.OptServer->isChecked());
            QCOMPARE(w.TxtHost->text(), QStringLiteral("db.club.example"));
            pick(w.OptSQLite);
            w.BtnOK->click();
        });
        QVERIFY(!QSettings().contains(app::storeSettingKey()));
        QCOMPARE(msgs->calls.size(), teststore::onServer() ? 1 : 0);
    }

    // Sì restarts: the main window closes as the user would close it, and the next run gets
    // the same arguments without the --database that would override the choice.
    void restartClosesTheMainWindow()
    {
        msgs->answers = {ui::Answer::Yes};
        openWindow([&](FrmDatabase &w) {
            enterServer(w, "db.club.example", "5432", "velmora", "segreteria");
            w.BtnOK->click();
        });
        QVERIFY(app::restartRequested());
        QTRY_VERIFY(!main->isVisible());
        QCOMPARE(
            app::restartArguments({"velmora", "--database", "sqlite:x.mdb", "--cartella-utente",
                                   "--database=postgresql://a/b", "altro"}),
            (QStringList{"--cartella-utente", "altro"}));
    }

    // Verifica tries the server on a thread of its own: the window answers meanwhile, the
    // button waits, and the outcome is said in Italian. It needs a server: the test cluster
    // runs for the server registration only.
    void serverCheckTellsWhatItFound_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("told");
        QTest::newRow("Velmora's store") << ""
                                         << "Connessione riuscita: è un database di Velmora.";
        QTest::newRow("empty database") << "empty"
                                        << "Il database è vuoto";
        QTest::newRow("no such database") << "missing"
                                          << "non esiste sul server";
        QTest::newRow("newer store") << "newer"
                                     << "versione più recente di Velmora";
        QTest::newRow("another program's tables") << "other"
                                                  << "non è un database di Velmora";
        QTest::newRow("nobody listening") << "unreachable"
                                          << "Impossibile raggiungere il server";
        QTest::newRow("password needed") << "password"
                                         << "La password sarà chiesta all'avvio.";
        QTest::newRow("password refused") << "refused"
                                          << "ha rifiutato l'accesso";
    }
    void serverCheckTellsWhatItFound()
    {
        VELMORA_SERVER_ONLY("needs the test server: runs in the server registration");
        QFETCH(QString, setup);
        QFETCH(QString, told);
        const data::StoreAddress cluster = teststore::serverAddress();
        QString host = cluster.host, port = clusterPort(), database = cluster.database,
                user = cluster.user;
        if (setup == QLatin1String("empty")) {
            teststore::emptyServerDatabase();
        } else if (setup == QLatin1String("missing")) {
            database = QStringLiteral("nessun_club");
        } else if (setup == QLatin1String("newer")) {
            fx->sql(QStringLiteral("UPDATE Versione SET Schema = 99"));
        } else if (setup == QLatin1String("other")) {
            teststore::emptyServerDatabase();
            fx->sql(QStringLiteral("CREATE TABLE Conti (Numero integer)"));
        } else if (setup == QLatin1String("unreachable")) {
            host = QStringLiteral("127.0.0.1");
            port = QStringLiteral("1");
        } else if (setup == QLatin1String("password") || setup == QLatin1String("refused")) {
            host = QStringLiteral("127.0.0.1");
            user = QStringLiteral("velmora_pw");
            if (setup == QLatin1String("refused"))
                qputenv("PGPASSWORD", "non-questa");
        }
        const int tablesBefore =
            fx->scalar(QStringLiteral(
                           "SELECT count(*) FROM pg_tables WHERE schemaname=current_schema()"))
                .toInt();
        openWindow([&](FrmDatabase &w) {
            enterServer(w, host, port, database, user);
            w.BtnVerifica->click();
            // Still running when the click returns: the window was not held up.
            QVERIFY(!w.BtnVerifica->isEnabled());
            QCOMPARE(w.LblEsito->text(), QStringLiteral("Verifica in corso..."));
            QTRY_VERIFY_WITH_TIMEOUT(w.BtnVerifica->isEnabled(), 15000);
            QVERIFY2(w.LblEsito->text().contains(told), qPrintable(w.LblEsito->text()));
            w.BtnAnnulla->click();
            QVERIFY(!w.isVisible());
        });
        // The check changes nothing, and the application's connection is untouched.
        QCOMPARE(fx->scalar(QStringLiteral(
                                "SELECT count(*) FROM pg_tables WHERE schemaname=current_schema()"))
                     .toInt(),
                 tablesBefore);
        QCOMPARE(msgs->texts(), QStringList());
    }

    // Trasferisci su server runs the copy tool on the store in use and the server entered,
    // shows its lines as they come, and acts on how it ended. The real tool is tested with
    // its own program; here a stand-in script answers as the tool's exit statuses say.
    void transferActsOnTheOutcome_data()
    {
        QTest::addColumn<QString>("target"); // "club": the server holds one; "fail"
        QTest::addColumn<QList<ui::Answer>>("answers");
        QTest::addColumn<QStringList>("runs");  // the tool's arguments, one run each
        QTest::addColumn<QStringList>("boxes"); // the start of every box shown
        QTest::addColumn<QString>("kept");
        const QString to = QStringLiteral("postgresql://segreteria@db.club.example/velmora");
        QTest::newRow("copied, staying")
            << "" << QList<ui::Answer>{ui::Answer::No} << QStringList{"FROM " + to}
            << QStringList{"Il club è stato copiato"} << "";
        QTest::newRow("copied, switching")
            << "" << QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No} << QStringList{"FROM " + to}
            << QStringList{"Il club è stato copiato", "Il database scelto"} << to;
        QTest::newRow("club there, replaced")
            << "club" << QList<ui::Answer>{ui::Answer::Yes, ui::Answer::No}
            << QStringList{"FROM " + to, "--replace FROM " + to}
            << QStringList{"Il database del server contiene già un club", "Il club è stato copiato"}
            << "";
        QTest::newRow("club there, kept")
            << "club" << QList<ui::Answer>{ui::Answer::No} << QStringList{"FROM " + to}
            << QStringList{"Il database del server contiene già"} << "";
        QTest::newRow("failed") << "fail" << QList<ui::Answer>{} << QStringList{"FROM " + to}
                                << QStringList{"Trasferimento non riuscito: connessione "
                                               "rifiutata dal server di prova"}
                                << "";
    }
    void transferActsOnTheOutcome()
    {
        QFETCH(QString, target);
        QFETCH(QList<ui::Answer>, answers);
        QFETCH(QStringList, runs);
        QFETCH(QStringList, boxes);
        QFETCH(QString, kept);
        const QString tool = fx->dir() + QStringLiteral("/velmora-copy");
        const QString log = fx->dir() + QStringLiteral("/runs.txt");
        {
            QFile script(tool);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(R"(#!/bin/sh
echo "$*" >> "$(dirname "$0")/runs.txt"
echo "Lettura del database di partenza"
target=$(cat "$(dirname "$0")/target" 2>/dev/null)
if [ "$target" = fail ]; then echo "connessione rifiutata dal server di prova" >&2; exit 1; fi
if [ "$target" = club ] && [ "$1" != --replace ]; then
    echo "Il database di arrivo contiene già un club" >&2; exit 2
fi
echo "Anagrafica: 3 righe copiate e confrontate"
exit 0
)");
            QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeUser));
            QFile mark(fx->dir() + QStringLiteral("/target"));
            QVERIFY(mark.open(QIODevice::WriteOnly));
            mark.write(target.toUtf8());
        }
        qputenv("VELMORA_COPY_TOOL", tool.toUtf8());
        msgs->answers = answers;
        const data::StoreAddress inUse = data::openAddress();
        const QString from =
            inUse.isServer() ? inUse.text() : QFileInfo(inUse.path).absoluteFilePath();
        openWindow([&](FrmDatabase &w) {
            enterServer(w, "db.club.example", "5432", "velmora", "segreteria");
            w.BtnTrasferisci->click();
            // The tool runs beside the window, which waits for it without closing.
            QVERIFY(!w.BtnTrasferisci->isEnabled());
            QVERIFY(!w.BtnOK->isEnabled());
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(msgs->calls.size(), boxes.size(), 15000);
            QTRY_VERIFY(w.BtnTrasferisci->isEnabled() || !w.isVisible());
            QVERIFY(w.TxtRegistro->isReadOnly());
            QVERIFY2(w.TxtRegistro->toPlainText().startsWith(
                         QStringLiteral("Lettura del database di partenza")),
                     qPrintable(w.TxtRegistro->toPlainText()));
            // Switching to the server closes the window; otherwise it stays for more.
            QCOMPARE(w.isVisible(), kept.isEmpty());
            if (w.isVisible())
                w.BtnAnnulla->click();
            QVERIFY(!w.isVisible());
        });
        QFile ran(log);
        QVERIFY(ran.open(QIODevice::ReadOnly));
        QStringList expected;
        for (const QString &run : runs)
            expected << QString(run).replace(QStringLiteral("FROM"), from);
        QCOMPARE(QString::fromUtf8(ran.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expected);
        QCOMPARE(msgs->calls.size(), boxes.size());
        for (int i = 0; i < boxes.size(); ++i)
            QVERIFY2(msgs->calls[i].text.startsWith(boxes[i]), qPrintable(msgs->calls[i].text));
        QCOMPARE(keptChoice(), kept);
        QVERIFY(!app::restartRequested());
    }

    // The same with the real tool: a club of this desk's file, photo included, reaches the
    // server entered in the window.
    void transferCopiesTheClubToTheServer()
    {
        VELMORA_SERVER_ONLY("the throwaway server is the target: it runs with the server tests");
        data::closeStore();
        QCOMPARE(data::openStore(data::storePath()), QString());
        fx->addSeason(2024);
        const int camp = fx->addChampionship(QStringLiteral("SERIE A"));
        const int rossi = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(rossi, 2024, camp);
        const int game = fx->addGame(2024, camp);
        fx->addGameRow(game, 1, QStringLiteral("TIT"));
        QVERIFY(QDir().mkpath(QStringLiteral("Dati/Foto")));
        QFile photo(QStringLiteral("Dati/Foto/%1.jpg").arg(rossi));
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("una foto");
        photo.close();
        const data::StoreAddress server = teststore::freshStore();
        qputenv("VELMORA_COPY_TOOL", VELMORA_COPY);
        msgs->answers = {ui::Answer::No};
        openWindow([&](FrmDatabase &w) {
            enterServer(w, server.host, QString::number(server.port), server.database, server.user,
                        QStringLiteral("disable"));
            w.BtnTrasferisci->click();
            QTRY_COMPARE_WITH_TIMEOUT(msgs->calls.size(), 1, 30000);
            QTRY_VERIFY(w.BtnTrasferisci->isEnabled());
            w.BtnAnnulla->click();
        });
        QVERIFY2(msgs->last().text.startsWith(QStringLiteral("Il club è stato copiato")),
                 qPrintable(msgs->last().text));
        QVERIFY(main->close());
        main.reset();
        QCOMPARE(data::open(server).reason, QString());
        QCOMPARE(fx->joined(QStringLiteral("SELECT Nome FROM Anagrafica")),
                 QStringLiteral("ROSSI MARIO"));
        QCOMPARE(fx->count(QStringLiteral("DatiGare"), QStringLiteral("IdGara=?"), {game}), 1);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Dati FROM Foto WHERE IdAna=?"), {rossi})
                     .toByteArray(),
                 QByteArray("una foto"));
    }
};

VELMORA_TEST(FrmDatabaseTest)
#include "tst_frmdatabase.moc"
