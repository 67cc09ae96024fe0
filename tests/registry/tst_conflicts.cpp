#include "EditorDriving.h"
#include "app/Module1.h"
#include "data/Backup.h"
#include "data/Database.h"
#include "data/History.h"
#include "data/Restore.h"
#include "data/Sql.h"
#include "registry/FormAna.h"
#include "registry/FrmAna.h"
#include "registry/FrmMedica.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

namespace {

// Another desk on the same club: on a server another PC, named as Velmora names its
// connections; on a file another program, which records no user.
class OtherDesk {
public:
    OtherDesk()
    {
        QSqlDatabase db;
        if (teststore::onServer()) {
            const data::StoreAddress a = teststore::serverAddress();
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setHostName(a.host);
            db.setPort(a.port);
            db.setDatabaseName(a.database);
            db.setUserName(a.user);
            db.setConnectOptions(
                QStringLiteral("application_name='Velmora 1.0.0 lucia@segreteria'"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(data::storePath());
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }
        if (!db.open())
            qFatal("other desk: %s", qPrintable(db.lastError().text()));
    }
    ~OtherDesk()
    {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
    void sql(const QString &statement, const QVariantList &values)
    {
        QSqlQuery q(QSqlDatabase::database(name, false));
        q.prepare(statement);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("other desk: %s", qPrintable(q.lastError().text()));
    }
    // Who the question names for it.
    static QString named()
    {
        return teststore::onServer() ? QStringLiteral("postgres (lucia@segreteria)")
                                     : QStringLiteral("Un altro programma");
    }

private:
    const QString name = QStringLiteral("other-desk");
};

} // namespace

// Two users on one club: whoever saves second over a row changed since the window loaded it
// is asked, never silently written over. The other user's write goes straight to the store.
class ConflictsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    int serieA = 0;
    int rossi = 0;
    int card = 0;

    QVariant stored(const QString &sql) { return fx->scalar(sql, {rossi}); }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        serieA = fx->addChampionship(QStringLiteral("SERIE A"));
        rossi = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        card = fx->enrol(rossi, 2008, serieA);
        Module1::selectedSeason = 2008;
        Module1::selectedSeasonName = QStringLiteral("2008-09");
        Module1::selectedChampionship = serieA;
    }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void personChangedMeanwhile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedPlace"); // after the second save
        QTest::addColumn<QString>("shownPlace");  // in the editor afterwards
        QTest::addColumn<bool>("open");           // the editor still open
        QTest::newRow("Ricarica") << int(ui::Answer::Reload) << "ROMA"
                                  << "ROMA" << true;
        QTest::newRow("Sovrascrivi") << int(ui::Answer::Overwrite) << "TORINO"
                                     << "TORINO" << false;
        QTest::newRow("Annulla") << int(ui::Answer::Cancel) << "ROMA"
                                 << "TORINO" << true;
    }
    void personChangedMeanwhile()
    {
        QFETCH(int, answer);
        QFETCH(QString, storedPlace);
        QFETCH(QString, shownPlace);
        QFETCH(bool, open);
        FrmAna w;
        QVERIFY(editor::open(w, QStringLiteral("ROSSI MARIO")));
        OtherDesk().sql(QStringLiteral("UPDATE Anagrafica SET LuogoNas='ROMA' WHERE IdAna=?"),
                        {rossi});
        drive::type(*w.TxtLuogo, QStringLiteral("TORINO"));
        MsgRecorder msg;
        msg.answers = {ui::Answer(answer)};
        w.BtnSalva->click();
        QCOMPARE(msg.calls.first().title, QStringLiteral("Dati modificati da un'altra postazione"));
        QCOMPARE(msg.calls.first().buttons, ui::Buttons::ReloadOverwriteCancel);
        // Who: on a server the login and the PC; on a file another program is not named.
        const QString said = msg.calls.first().text;
        QVERIFY2(
            said.startsWith(OtherDesk::named() + QStringLiteral(" ha modificato questi dati il ")),
            qPrintable(said));
        QCOMPARE(stored(QStringLiteral("SELECT LuogoNas FROM Anagrafica WHERE IdAna=?")).toString(),
                 storedPlace);
        QCOMPARE(w.TxtLuogo->text(), shownPlace);
        QCOMPARE(w.isVisible(), open);
        if (!open)
            return;
        // After "Ricarica" what is shown is what the next save goes over; after "Annulla"
        // the other change is still unseen, and the next save asks again.
        msg.clear();
        drive::type(*w.TxtDoc, QStringLiteral("CI 1"));
        w.BtnSalva->click();
        if (answer == int(ui::Answer::Cancel)) {
            QCOMPARE(msg.calls.size(), 1);
            QCOMPARE(msg.last().buttons, ui::Buttons::ReloadOverwriteCancel);
            w.close();
            return;
        }
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        QCOMPARE(stored(QStringLiteral("SELECT LuogoNas FROM Anagrafica WHERE IdAna=?")).toString(),
                 shownPlace);
    }

    // A save that follows the editor's own earlier save is no conflict; a deletion meanwhile
    // is, and "Ricarica" says the person is gone.
    void personDeletedMeanwhile()
    {
        FrmAna w;
        QVERIFY(editor::open(w, QStringLiteral("ROSSI MARIO")));
        OtherDesk other;
        other.sql(QStringLiteral("DELETE FROM Giocatori"), {});
        other.sql(QStringLiteral("DELETE FROM Anagrafica WHERE IdAna=?"), {rossi});
        drive::type(*w.TxtLuogo, QStringLiteral("TORINO"));
        MsgRecorder msg;
        msg.answers = {ui::Answer::Reload};
        w.BtnSalva->click();
        QCOMPARE(msg.texts().size(), 2);
        QCOMPARE(msg.texts().at(1),
                 QStringLiteral("La persona è stata eliminata da un'altra postazione."));
        QCOMPARE(w.result(), int(QDialog::Rejected));
        QCOMPARE(fx->count(QStringLiteral("Anagrafica")), 0);
    }

    void medicalCardChangedMeanwhile_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ricarica") << int(ui::Answer::Reload) << "distorsione"
                                  << "distorsione";
        QTest::newRow("Sovrascrivi") << int(ui::Answer::Overwrite) << "frattura"
                                     << "frattura";
        QTest::newRow("Annulla") << int(ui::Answer::Cancel) << "distorsione"
                                 << "frattura";
    }
    void medicalCardChangedMeanwhile()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        FrmMedica w;
        w.Carica(rossi, QStringLiteral("ROSSI MARIO"));
        QVERIFY(drive::activate(w));
        // Any write to the card counts, the coach's included.
        OtherDesk().sql(
            QStringLiteral("UPDATE Giocatori SET Infortuni='distorsione' WHERE IdGio=?"), {card});
        drive::typeLines(*w.TxtInf, QStringLiteral("frattura"));
        MsgRecorder msg;
        msg.answers = {ui::Answer(answer)};
        w.BtnSalva->click();
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.calls.first().buttons, ui::Buttons::ReloadOverwriteCancel);
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Infortuni FROM Giocatori WHERE IdGio=?"), {card})
                     .toString(),
                 stored);
        QCOMPARE(w.TxtInf->toPlainText(), shown);
        if (w.isVisible())
            w.close();
    }

    // A deletion goes over the person as the user decided on it: a change made while the
    // question was up is asked about like a save's.
    void deletionAfterAChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("left"); // persons afterwards
        QTest::newRow("Ricarica") << int(ui::Answer::Reload) << 1;
        QTest::newRow("Sovrascrivi") << int(ui::Answer::Overwrite) << 0;
        QTest::newRow("Annulla") << int(ui::Answer::Cancel) << 1;
    }
    void deletionAfterAChange()
    {
        QFETCH(int, answer);
        QFETCH(int, left);
        const int other = fx->addPerson(QStringLiteral("VERDI LUCA"));
        QStringList titles;
        ui::setMsgHandler([&](const ui::MsgCall &call) {
            titles << call.title;
            if (call.buttons == ui::Buttons::YesNo) {
                OtherDesk().sql(
                    QStringLiteral("UPDATE Anagrafica SET Paese='ITALIA' WHERE IdAna=?"), {other});
                return ui::Answer::Yes;
            }
            return call.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer(answer);
        });
        FormAna w;
        QVERIFY(drive::activate(w));
        QVERIFY(drive::clickEntry(*w.List1, QStringLiteral("VERDI LUCA")));
        w.BtnElimina->click();
        ui::setMsgHandler({});
        QCOMPARE(titles.value(1), QStringLiteral("Dati modificati da un'altra postazione"));
        QCOMPARE(fx->count(QStringLiteral("Anagrafica"), QStringLiteral("IdAna=%1").arg(other)),
                 left);
        w.close();
    }

    // A restore into the server replaces every row under the other PCs' windows: a window
    // still open on the old rows asks before it saves over the restored ones.
    void restoredServerAsksTheOpenWindows()
    {
        VELMORA_SERVER_ONLY("a restore on a file replaces the file of the only desk");
        const QString backup = QDir::current().filePath(QStringLiteral("copia"));
        QCOMPARE(data::writeBackup(backup, QDateTime::currentDateTime()), QString());
        FrmAna w;
        QVERIFY(editor::open(w, QStringLiteral("ROSSI MARIO")));
        QVERIFY(data::restoreBackup(backup, QDateTime::currentDateTime()).error.isEmpty());
        drive::type(*w.TxtLuogo, QStringLiteral("TORINO"));
        MsgRecorder msg;
        w.BtnSalva->click();
        QCOMPARE(msg.calls.size(), 1);
        QCOMPARE(msg.last().buttons, ui::Buttons::ReloadOverwriteCancel);
        w.close();
    }

    // The history names the user and the values on both sides; the store refuses to
    // change or remove it.
    void historyRecordsTheWriteAndKeepsIt()
    {
        FrmAna w;
        QVERIFY(editor::open(w, QStringLiteral("ROSSI MARIO")));
        drive::type(*w.TxtLuogo, QStringLiteral("TORINO"));
        MsgRecorder msg;
        w.BtnSalva->click();
        QCOMPARE(msg.texts(), QStringList{"GIOCATORE modificato con successo"});
        const QString last = QStringLiteral(
            "SELECT %1 FROM Modifiche WHERE Tabella='Anagrafica' AND Chiave=? ORDER BY Id DESC "
            "LIMIT 1");
        QCOMPARE(stored(last.arg(QStringLiteral("Azione"))).toString(), QStringLiteral("U"));
        // The system's user on a file; on a server the login, and the PC in Postazione.
        const QString user = stored(last.arg(QStringLiteral("Utente"))).toString();
        if (teststore::onServer()) {
            QVERIFY(!user.isEmpty());
            QVERIFY(stored(last.arg(QStringLiteral("Postazione")))
                        .toString()
                        .startsWith(QStringLiteral("Velmora ")));
        } else {
            QCOMPARE(user, data::systemUser());
        }
        QVERIFY(
            stored(last.arg(QStringLiteral("Dopo"))).toString().contains(QStringLiteral("TORINO")));
        QVERIFY(!stored(last.arg(QStringLiteral("Prima")))
                     .toString()
                     .contains(QStringLiteral("TORINO")));
        const int entries = fx->count(QStringLiteral("Modifiche"));
        const auto refused = [this](const QString &sql) {
            try {
                fx->sql(sql, {rossi});
            } catch (const data::DbError &) {
                return true;
            }
            return false;
        };
        QVERIFY(refused(QStringLiteral("UPDATE Modifiche SET Utente='x' WHERE IdAna=?")));
        QVERIFY(refused(QStringLiteral("DELETE FROM Modifiche WHERE IdAna=?")));
        QCOMPARE(fx->count(QStringLiteral("Modifiche")), entries);
    }
};

VELMORA_TEST(ConflictsTest)
#include "tst_conflicts.moc"
