/*
 * Tests the main window (Form1): its season and championship selectors, the roster grid's rows,
 * sorting, warnings, suspensions and certificate marks. It also checks the buttons, menus and
 * child windows, and how failed writes are reported. Each test seeds the store through the Fixture
 * before constructing Form1, since the checks read the loaded selectors and grid right after
 * construction. MsgRecorder captures message boxes and supplies queued answers. ModalHook records
 * the names of modal windows shown and can act inside them.
 */
#include "app/Module1.h"
#include "core/Dates.h"
#include "data/Certificates.h"
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/TestStore.h"
#include "support/Widgets.h"
#include "ui/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

class Form1Test : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

private slots:
    // Starts with an empty store, so each test seeds only what it needs.
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void selectorsAfterLoad()
    {
        // Seasons are added out of order. The combo lists them ascending as "YYYY-YY" labels and
        // selects the latest one, 2009-10. selectedSeason holds the start year.
        for (int season : {2009, 1999, 2008})
            fx->addSeason(season);
        // Championships keep insertion order, not alphabetical, and the first is selected. Its id
        // goes into the hidden ComboIdCamp.
        const int serieD = fx->addChampionship(QStringLiteral("Serie D"));
        fx->addChampionship(QStringLiteral("Coppa Italia"));

        Form1 form;
        QCOMPARE(entries(*form.ComboStag), (QStringList{"1999-00", "2008-09", "2009-10"}));
        QCOMPARE(form.ComboStag->currentText(), QStringLiteral("2009-10"));
        QCOMPARE(Module1::selectedSeasonName, QStringLiteral("2009-10"));
        QCOMPARE(Module1::selectedSeason, 2009);
        QCOMPARE(entries(*form.ComboCamp), (QStringList{"Serie D", "Coppa Italia"}));
        QCOMPARE(form.ComboCamp->currentIndex(), 0);
        QCOMPARE(form.ComboIdCamp->currentText(), QString::number(serieD));
        QCOMPARE(Module1::selectedChampionshipName, QStringLiteral("Serie D"));
        QCOMPARE(Module1::selectedChampionship, serieD);
        QVERIFY(form.ComboIdCamp->isHidden());
        // Save and import start disabled, and sorting starts by name (Opt_0).
        QVERIFY(!form.BtnSalva->isEnabled());
        QVERIFY(!form.BtnImporta->isEnabled());
        QVERIFY(form.Opt_0->isChecked());
    }

    void emptyListsSelectNothing()
    {
        Form1 form;
        QCOMPARE(form.ComboStag->count(), 0);
        QCOMPARE(form.ComboCamp->count(), 0);
        QCOMPARE(Module1::selectedSeason, 0);
        QCOMPARE(Module1::selectedSeasonName, QString());
        QCOMPARE(Module1::selectedChampionship, 0);
        QCOMPARE(Module1::selectedChampionshipName, QString());
        // With nothing stored, the grid holds only its header row.
        QCOMPARE(form.Fgrid->Rows(), 1);
    }

    void rosterSortOrders_data()
    {
        // Only the last option clicked decides the order.
        QTest::addColumn<QStringList>("options"); // clicked in this order
        QTest::addColumn<QStringList>("names");
        const QStringList byName{"BIANCHI", "D'ANGELO", "NERI", "ROSSI", "VERDI"};
        QTest::newRow("by name") << QStringList{"Opt_0"} << byName;
        // Youngest first: VERDI 2001, ROSSI 1995, NERI 1993, BIANCHI 1990, then D'ANGELO with no
        // date.
        QTest::newRow("by age, youngest first")
            << QStringList{"Opt_1"} << QStringList{"VERDI", "ROSSI", "NERI", "BIANCHI", "D'ANGELO"};
        // Role order P, D, C, A, the same order as the card's role combo. D'ANGELO comes last with
        // no role.
        QTest::newRow("by role, goalkeepers first")
            << QStringList{"Opt_2"} << QStringList{"NERI", "BIANCHI", "VERDI", "ROSSI", "D'ANGELO"};
        QTest::newRow("back to by name") << QStringList{"Opt_1", "Opt_0"} << byName;
    }
    void rosterSortOrders()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, names);
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        struct P {
            const char *name, *born, *role;
        };
        // D'ANGELO has neither birth date nor role: last by age and by role.
        for (const P &p : {P{"ROSSI", "1995-03-01", "A"}, P{"BIANCHI", "1990-01-20", "D"},
                           P{"VERDI", "2001-07-15", "C"}, P{"NERI", "1993-11-30", "P"},
                           P{"D'ANGELO", nullptr, nullptr}}) {
            // A missing birth date or role is passed as an invalid QVariant.
            const int id =
                fx->addPerson(QString::fromUtf8(p.name), p.born ? QVariant(p.born) : QVariant());
            fx->enrol(id, 2010, camp, p.role ? QVariant(p.role) : QVariant());
        }
        Form1 form;
        QVERIFY(drive::activate(form));
        for (const QString &option : options)
            form.findChild<QRadioButton *>(option)->click();
        QCOMPARE(entries(*form.Fgrid, 2), names);
    }

    void rosterRowShowsThePlayer()
    {
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"), QStringLiteral("1995-03-01"));
        const int gio = fx->enrol(id, 2010, camp, QStringLiteral("A"));
        // Suspensions are written straight into the store to show that column 9 ("Squ.") reads the
        // stored value.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Squalifiche=2 WHERE IdGio=?"), {gio});

        Form1 form;
        QCOMPARE(form.Fgrid->Rows(), 2);
        // Column 1 carries the IdGio value, and the birth date is shown as dd/MM/yyyy.
        const QStringList expected{"",
                                   QString::number(gio),
                                   "ROSSI MARIO",
                                   "01/03/1995",
                                   "A",
                                   "0",
                                   "0",
                                   "0",
                                   "0",
                                   "2",
                                   "0",
                                   "0",
                                   "0",
                                   ""}; // neither warned nor suspended
        QStringList row;
        for (int c = 0; c < form.Fgrid->Cols(); ++c)
            row << form.Fgrid->TextMatrix(1, c);
        QCOMPARE(row, expected);
        // Header labels start at column 2, so "Diff." is column 13 and "Squ." column 9.
        const QStringList headers{"Nome", "Nato il", "R.",   "Pres", "Reti",   "Amm",
                                  "Esp.", "Squ.",    "S.av", "S.fa", "Min.g.", "Diff."};
        QStringList shown;
        for (int c = 2; c < form.Fgrid->Cols(); ++c)
            shown << form.Fgrid->TextMatrix(0, c);
        QCOMPARE(shown, headers);
        QVERIFY(form.Fgrid->isColumnHidden(0)); // IdGio, behind the fixed column
    }

    // "Diff." beside the figures: warned at 4 cautions of 5, suspended at the fifth for the
    // next game only; the stored suspensions are left as they are.
    void rosterShowsWhoIsWarnedOrSuspended_data()
    {
        QTest::addColumn<int>("cautions"); // one a game
        QTest::addColumn<int>("gamesAfter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three") << 3 << 0 << "";
        QTest::newRow("four") << 4 << 0 << "Diffidato";
        QTest::newRow("five") << 5 << 0 << "Squalificato";
        QTest::newRow("five, then a game") << 5 << 1 << "";
    }
    void rosterShowsWhoIsWarnedOrSuspended()
    {
        QFETCH(int, cautions);
        QFETCH(int, gamesAfter);
        QFETCH(QString, shown);
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI MARIO")), 2010, camp);
        QDate day(2010, 9, 5);
        // One game a week from 5 September 2010. He is cautioned in the first games, and the later
        // ones have no row for him. With five cautions and one game after, the suspension has been
        // served and "Diff." is empty again.
        for (int g = 0; g < cautions + gamesAfter; ++g, day = day.addDays(7)) {
            const int game = fx->addGame(2010, camp, day.toString(Qt::ISODate));
            if (g < cautions)
                fx->addGameRow(game, gio, QStringLiteral("AMM"));
        }
        Form1 form;
        // Column 13 is "Diff.".
        QCOMPARE(form.Fgrid->TextMatrix(1, 13), shown);
        QCOMPARE(form.Fgrid->TextMatrix(1, 9), QString()); // nothing written into "Squ."
        // The computed suspension is never stored: Squalifiche is still NULL.
        QVERIFY(fx->scalar(QStringLiteral("SELECT Squalifiche FROM Giocatori")).isNull());
    }

    // A certificate expired marks the player's row in red, one expiring within 30 days in
    // orange, with the date as the tip.
    void rosterMarksCertificates_data()
    {
        QTest::addColumn<QString>("expiry"); // empty: none recorded
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("red");
        QTest::newRow("expired") << "2010-09-30"
                                 << "Certificato medico scaduto il 30/09/2010" << true;
        QTest::newRow("expiring") << "2010-10-31"
                                  << "Certificato medico in scadenza il 31/10/2010" << false;
        QTest::newRow("valid") << "2010-11-01"
                               << "" << false;
        QTest::newRow("none") << ""
                              << "" << false;
    }
    void rosterMarksCertificates()
    {
        QFETCH(QString, expiry);
        QFETCH(QString, mark);
        QFETCH(bool, red);
        // Today is fixed at 1 October 2010. 31 October is 30 days ahead and gets the orange mark,
        // while 1 November is 31 days ahead and gets none.
        core::setToday(QDate(2010, 10, 1));
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int id = fx->addPerson(QStringLiteral("ROSSI MARIO"));
        fx->enrol(id, 2010, camp);
        if (!expiry.isEmpty())
            data::saveCertificateExpiry(id, QDate::fromString(expiry, Qt::ISODate));
        Form1 form;
        // Reset right after construction, because the marks are computed while the form loads and
        // later code should see the real date.
        core::setToday(QDate());
        QCOMPARE(form.Fgrid->RowMark(1), mark);
        if (!mark.isEmpty())
            QCOMPARE(form.Fgrid->item(0, 2)->foreground().color(),
                     red ? QColor(Qt::red) : Grid::markSoon);
    }

    void selectionChangeRefreshesRoster()
    {
        fx->addSeason(2009);
        fx->addSeason(2010);
        const int a = fx->addChampionship(QStringLiteral("Serie D"));
        const int b = fx->addChampionship(QStringLiteral("Juniores"));
        fx->enrol(fx->addPerson(QStringLiteral("NUOVO")), 2010, a);
        fx->enrol(fx->addPerson(QStringLiteral("VECCHIO")), 2009, a);
        fx->enrol(fx->addPerson(QStringLiteral("GIOVANE")), 2010, b);
        // Enrolled under another championship's id in the other season: never shown here.
        fx->enrol(fx->addPerson(QStringLiteral("ALTRO")), 2009, b);

        Form1 form;
        QVERIFY(drive::activate(form));
        // The latest season and the first championship are selected at start.
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"NUOVO"});
        QVERIFY(drive::choose(*form.ComboStag, QStringLiteral("2009-10")));
        QCOMPARE(Module1::selectedSeason, 2009);
        QCOMPARE(Module1::selectedSeasonName, QStringLiteral("2009-10"));
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"VECCHIO"});
        QVERIFY(drive::choose(*form.ComboCamp, QStringLiteral("Juniores")));
        QCOMPARE(Module1::selectedChampionship, b);
        QCOMPARE(Module1::selectedChampionshipName, QStringLiteral("Juniores"));
        QCOMPARE(form.ComboIdCamp->currentText(), QString::number(b));
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"ALTRO"});
        // Changing the season keeps Juniores chosen, so GIOVANE shows rather than NUOVO.
        QVERIFY(drive::choose(*form.ComboStag, QStringLiteral("2010-11")));
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"GIOVANE"});
        QVERIFY(drive::choose(*form.ComboCamp, QStringLiteral("Serie D")));
        QCOMPARE(Module1::selectedChampionship, a);
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"NUOVO"});
    }

    void emptyRosterButtonsReport()
    {
        fx->addSeason(2010);
        fx->addChampionship(QStringLiteral("Serie D"));
        Form1 form;
        MsgRecorder rec;
        ModalHook hook;
        QVERIFY(drive::activate(form));
        QCOMPARE(form.Fgrid->Rows(), 1);
        // Both buttons report the empty roster, hence two identical messages. The click on the
        // empty grid adds none and leaves the card empty.
        form.BtnAna->click();
        form.BtnElimina->click();
        drive::clickWidget(*form.Fgrid->viewport()); // nothing there to load
        QCOMPARE(rec.texts(),
                 QStringList(2, "Nessun GIOCATORE inserito in questa stagione/campionato"));
        QCOMPARE(rec.last().title, QStringLiteral("AVVISO"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        // No modal window opened.
        QVERIFY(hook.shown.isEmpty());
        QCOMPARE(form.card->TxtId->text(), QString());
    }

    void anagraficaNeedsAPlayerOnTheCard()
    {
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        Form1 form;
        MsgRecorder rec;
        ModalHook hook;
        QVERIFY(drive::activate(form));
        // With no row picked, the card is empty, so the editor cannot open yet.
        form.BtnAna->click();
        QCOMPARE(rec.texts(), QStringList{"Selezionare prima un GIOCATORE"});
        QCOMPARE(rec.last().title, QStringLiteral("AVVISO"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        QVERIFY(hook.shown.isEmpty());

        // Picking a row loads the card, and the same button then opens the editor.
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        form.BtnAna->click();
        QCOMPARE(hook.shown, QStringList{"FrmAna"});
    }

    // The user reads the roster and picks whole rows; nothing he types changes a cell.
    void rosterIsReadOnlyAndPickedByRows()
    {
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        fx->enrol(fx->addPerson(QStringLiteral("BIANCHI")), 2010, camp);
        fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2, 3));
        int shown = 0;
        // Only columns from 1 on are counted. The picked cells must be exactly the shown cells of
        // one row.
        for (int c = 1; c < form.Fgrid->Cols(); ++c)
            shown += columnShown(*form.Fgrid, c);
        const QList<QTableWidgetItem *> picked = form.Fgrid->selectedItems();
        QCOMPARE(picked.size(), shown);
        for (const QTableWidgetItem *cell : picked)
            QCOMPARE(cell->row(), picked.first()->row());
        // Row() counts like TextMatrix, with the header as row 0.
        QCOMPARE(form.Fgrid->Row(), 2);

        // F2 would open an editor on an editable cell. Return would then commit the typed text and
        // hand focus back to the grid.
        drive::key(Qt::Key_F2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZ"));
        drive::key(Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), form.Fgrid); // an editor would commit first
        QCOMPARE(entries(*form.Fgrid, 2), (QStringList{"BIANCHI", "ROSSI"}));
        // Column 3 stays empty because no birth dates were given.
        QCOMPARE(entries(*form.Fgrid, 3), (QStringList{"", ""}));
    }

    // A double click on a row, on a cell or on its fixed cell, opens the person editor with
    // that row's person; the roster is refreshed when it closes.
    void doubleClickOpensThePersonEditor_data()
    {
        QTest::addColumn<int>("col");
        QTest::newRow("on a cell") << -1;
        QTest::newRow("on the fixed cell") << 0;
    }
    void doubleClickOpensThePersonEditor()
    {
        QFETCH(int, col);
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        fx->enrol(fx->addPerson(QStringLiteral("BIANCHI")), 2010, camp);
        fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        Form1 form;
        MsgRecorder rec;
        ModalHook hook;
        QString shownName;
        // Renames the person in the store while the editor is open. The roster showing the new
        // name afterwards proves it was reloaded on close.
        hook.on(QStringLiteral("FrmAna"), [&](QDialog &editor) {
            shownName = editor.findChild<QLineEdit *>(QStringLiteral("TxtNome"))->text();
            fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='ROSSI MARIO' WHERE Nome='ROSSI'"));
        });
        QVERIFY(drive::activate(form));
        QVERIFY(drive::doubleClickRow(*form.Fgrid, 2, col));
        QCOMPARE(hook.shown, QStringList{"FrmAna"});
        QCOMPARE(shownName, QStringLiteral("ROSSI"));
        QCOMPARE(entries(*form.Fgrid, 2), (QStringList{"BIANCHI", "ROSSI MARIO"}));
        // The reload leaves the card empty, and no message was shown.
        QCOMPARE(form.card->TxtId->text(), QString());
        QVERIFY(rec.calls.isEmpty());
    }

    // Every window the main window opens, and what it reloads once that window has closed:
    // a refresh, a sort too, leaves the card empty and no row picked.
    void windowsOpenFromTheirControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("ANAGRAFICA") << "BtnAna"
                                    << "FrmAna" << true;
        QTest::newRow("Anagrafica") << "mnuAna"
                                    << "FormAna" << true;
        QTest::newRow("GARE") << "BtnGare"
                              << "FormGare" << true;
        QTest::newRow("Inserisci") << "BtnInsGio"
                                   << "FrmInsGio" << true;
        QTest::newRow("Stagioni") << "mnuStag"
                                  << "FrmStagioni" << true;
        QTest::newRow("Campionati") << "mnuCamp"
                                    << "FrmCampionati" << true;
        // The line-up and preview windows leave the card and the picked row as they were.
        QTest::newRow("Formazione") << "mnuFormazione"
                                    << "FrmFormazione" << false;
        QTest::newRow("preview") << "BtnAnt"
                                 << "FormStampa" << false;
        // Sorting opens no window but reloads the roster just the same.
        QTest::newRow("sort by age") << "Opt_1"
                                     << "" << true;
    }
    void windowsOpenFromTheirControls()
    {
        QFETCH(QString, control);
        QFETCH(QString, window);
        QFETCH(bool, refreshed);
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        Form1 form;
        MsgRecorder rec;
        ModalHook hook;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        // Controls are looked up by object name, as a button first and otherwise as a menu action.
        if (auto *button = form.findChild<QAbstractButton *>(control))
            button->click();
        else
            form.findChild<QAction *>(control)->trigger();

        QCOMPARE(hook.shown, window.isEmpty() ? QStringList() : QStringList{window});
        QVERIFY(rec.calls.isEmpty());
        QCOMPARE(form.card->TxtId->text(), refreshed ? QString() : QString::number(gio));
        QCOMPARE(entries(*form.Fgrid, 2), QStringList{"ROSSI"});
        // "&Elimina" acts on the row that looks picked, and asks for one when none does.
        QCOMPARE(form.Fgrid->selectedItems().isEmpty(), refreshed);
        // Queued before the click. In the refreshed cases nothing asks for confirmation, so the
        // answer stays unused.
        rec.answers << ui::Answer::No;
        form.BtnElimina->click();
        // Not refreshed: the row is still picked, so deletion asks for confirmation. The queued No
        // leaves the player stored.
        QCOMPARE(rec.texts(), QStringList{refreshed ? "Selezionare prima un GIOCATORE"
                                                    : "Eliminazione Giocatore ROSSI ?"});
        QCOMPARE(fx->count(QStringLiteral("Giocatori")), 1);
    }

    void menusAndTips()
    {
        Form1 form;
        QCOMPARE(form.mnuImpostazioni->title(), QStringLiteral("&Impostazioni"));
        QCOMPARE(form.mnuStag->text(), QStringLiteral("&Stagioni"));
        QCOMPARE(form.mnuCamp->text(), QStringLiteral("&Campionati"));
        QCOMPARE(form.mnuSchede->title(), QStringLiteral("&Schede"));
        QCOMPARE(form.mnuAna->text(), QStringLiteral("&Anagrafica"));
        QCOMPARE(form.mnuFormazione->text(), QStringLiteral("&Formazione"));
        QCOMPARE(form.BtnInsGio->toolTip(),
                 QStringLiteral("Inserisci Giocatore in questa stagione"));
        QCOMPARE(form.BtnAna->text(), QStringLiteral(" &ANAGRAFICA"));
        QCOMPARE(form.BtnAnt->toolTip(), QStringLiteral("Anteprima di Stampa"));
        QStringList roles;
        for (int i = 0; i < form.card->ComboRuolo->count(); ++i)
            roles << form.card->ComboRuolo->itemText(i);
        // Role order P, D, C, A, matching the sort by role.
        QCOMPARE(roles, (QStringList{"P", "D", "C", "A"}));
    }

    // A store that refuses writes: the error is shown, nothing is lost, the window goes on.
    void refusedWriteIsReported()
    {
        fx->addSeason(2010);
        const int camp = fx->addChampionship(QStringLiteral("Serie D"));
        const int gio = fx->enrol(fx->addPerson(QStringLiteral("ROSSI")), 2010, camp);
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        drive::type(*form.card->TxtPeso, QStringLiteral("80"));
        // Waits up to three seconds for the typed weight to enable Save.
        QTRY_VERIFY_WITH_TIMEOUT(form.BtnSalva->isEnabled(), 3000);
        // From here the store rejects every write.
        fx->setQueryOnly(true);

        MsgRecorder rec;
        form.BtnSalva->click();
        // Exactly one message, the error. It names the read-only state, and the edit stays on the
        // card.
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QVERIFY2(rec.last().text.contains(QStringLiteral("sola lettura")),
                 qPrintable(rec.last().text));
        QVERIFY(form.card->modified());
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("80"));

        rec.answers << ui::Answer::Yes;
        form.BtnElimina->click();
        // Two more messages: the confirmation answered Yes, then the error. The row and the card's
        // id remain.
        QCOMPARE(rec.calls.size(), 3);
        QCOMPARE(rec.last().title, QStringLiteral("Errore"));
        QCOMPARE(form.Fgrid->Rows(), 2);
        QCOMPARE(form.card->TxtId->text(), QString::number(gio));

        fx->setQueryOnly(false);
        // Save is still enabled after the failures, so the same edit can be saved once writes are
        // allowed again.
        QVERIFY(form.BtnSalva->isEnabled());
        form.BtnSalva->click();
        QCOMPARE(fx->scalar(QStringLiteral("SELECT Peso FROM Giocatori")).toInt(), 80);
    }
};

VELMORA_TEST(Form1Test)
#include "tst_form1.moc"
