/*
 * Data-driven Qt tests for the two line-up windows, FrmFormGara and FrmFormazione, through their
 * shared LineupWindow members. Each test takes a "kind" column that names the window class. It
 * seeds rows with put(), opens the window with open(), and drives it by clicks, double clicks or
 * Alt mnemonics. It then compares the lists, the labels, the message calls caught by msgs, and the
 * table read back through Club::rows against rows built by written(). The kind also picks the
 * table, DatiGare or Formazione, and whether game columns are expected. init() builds a fresh
 * fixture, club and recorder for every data row, and cleanup() releases them after checking that
 * no window is left open.
 */
#include "app/Module1.h"
#include "lineups/FrmFormGara.h"
#include "lineups/FrmFormazione.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include "Club.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

// What the game's line-up and the season formation share: the lists, adding, withdrawing,
// the messages. Every test runs on both windows.
class LineupWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Built from the fixture in init(). It supplies the player ids, the game id, the championships
    // and the roster order that every expectation is written against, so it must be rebuilt
    // whenever the fixture is.
    std::unique_ptr<Club> club;
    // Catches every message box the windows raise. Each test asserts either that it stayed empty
    // or the exact text, icon, buttons and title of the one call expected.
    std::unique_ptr<MsgRecorder> msgs;

    // The kind strings are the window class names, which opensWithTheSeasonRoster also checks
    // against objectName(). Any string other than the game window's name is treated as the
    // formation window.
    bool isGame(const QString &kind) const { return kind == QLatin1String("FrmFormGara"); }
    QString table(const QString &kind) const
    {
        // The table each window writes to, used both to snapshot rows before an action and to
        // compare them after it.
        return isGame(kind) ? QStringLiteral("DatiGare") : QStringLiteral("Formazione");
    }

    // Only the game window needs loading: it is given club->game and a caption through Carica
    // before it is returned. The formation window is returned as built, so callers always get a
    // window ready to activate.
    std::unique_ptr<LineupWindow> open(const QString &kind)
    {
        if (!isGame(kind))
            return std::make_unique<FrmFormazione>();
        auto w = std::make_unique<FrmFormGara>();
        w->Carica(club->game, QStringLiteral("CASA - OSPITI"));
        return w;
    }

    // An entry of the line-up as it is before the window opens.
    void put(const QString &kind, int idGio, const QString &tipo, int valid = 1)
    {
        // With valid 0 the row exists in the table but is not shown. The add tests expect such a
        // row to be reused, and opensWithTheStoredEntries expects it to be left out of the lists.
        // Game rows always go to club->game with no minutes.
        if (isGame(kind))
            fx->addGameRow(club->game, idGio, tipo, {}, valid);
        else
            fx->addFormation(idGio, tipo, valid);
    }

    // A row as the window writes it, for rows(): rowid, then the window's own columns.
    QString written(const QString &kind, int rowid, int idGio, const QString &tipo,
                    const QString &min = {}) const
    {
        // Formation example: rowid 2, player id 7, "TIT" gives "2:1:7:TIT". The 1 after the rowid
        // is the same in every row the window writes.
        QString row = QStringLiteral("%1:1:%2:%3").arg(rowid).arg(idGio).arg(tipo);
        // Game rows add the game id, season 2024, the Serie D championship and the minutes. The
        // minutes are empty unless a reused row already held a value, such as "37" or "80" in
        // addReusesTheFirstFreeRowOfTheTable.
        if (isGame(kind))
            row += QStringLiteral(":%1:2024:%2:%3").arg(club->game).arg(club->serieD).arg(min);
        return row;
    }

    // Every _data function starts with this, so QFETCH(QString, kind) works in every test.
    static void addKinds() { QTest::addColumn<QString>("kind"); }

private slots:
    void init()
    {
        // A fixture per data row keeps rowids and players from leaking between rows. Expectations
        // such as rowids 1 to 3 in addStoresTheEntryAtOnce rely on the table starting empty.
        fx = std::make_unique<Fixture>();
        QVERIFY(fx->isOpen());
        club = std::make_unique<Club>(*fx);
        msgs = std::make_unique<MsgRecorder>();
    }
    // The recorder and club go before the fixture they were built on. noWindowsLeft is checked
    // while the fixture still exists, which is why every test closes its window, either directly
    // or through BtnChiudi or Alt+C.
    void cleanup()
    {
        msgs.reset();
        club.reset();
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void opensWithTheSeasonRoster_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void opensWithTheSeasonRoster()
    {
        QFETCH(QString, kind);
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        QCOMPARE(w->objectName(), kind);
        // Goalkeepers first, then D, C, A by name; a player without a role comes last.
        QCOMPARE(entries(*w->List1), Club::roster());
        // The ids follow the same order as the display entries, so a row index in List1 maps to
        // the player written on add.
        QCOMPARE(ids(*w->List1), (QList<int>{club->bianchi, club->amato, club->esposito,
                                             club->conti, club->rossi, club->zanetti}));
        // The count in each label must match the number of list items: six roster players here,
        // and none chosen yet.
        QCOMPARE(w->lblGio->text(), QStringLiteral("GIOCATORI (6)"));
        QCOMPARE(w->lblTit->text(), QStringLiteral("TITOLARI (0)"));
        QCOMPARE(w->lblRis->text(), QStringLiteral("RISERVE (0)"));
        QCOMPARE(w->ListTit->count(), 0);
        QCOMPARE(w->ListRis->count(), 0);
        // Starter is the default choice, so a plain add with no radio click lands in ListTit and
        // writes "TIT".
        QVERIFY(w->OptTit->isChecked());
        QCOMPARE(w->OptTit->text(), QStringLiteral("Titolare"));
        QCOMPARE(w->OptRis->text(), QStringLiteral("Riserva"));
        QCOMPARE(w->BtnAdd->text(), QStringLiteral("&ADD ->"));
        QCOMPARE(w->BtnRem_0->text(), QStringLiteral("<- &REM"));
        QCOMPARE(w->BtnRem_1->text(), QStringLiteral("<- &REM"));
        QCOMPARE(w->BtnChiudi->text(), QStringLiteral("&CHIUDI"));
        QVERIFY(msgs->calls.isEmpty());
        w->close();
    }

    void opensWithTheStoredEntries_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void opensWithTheStoredEntries()
    {
        QFETCH(QString, kind);
        // Conti is seeded with valid 0, and Bianchi is added third but shown first. This checks
        // both that freed rows are hidden and that stored entries are sorted like the roster: P,
        // then A, then the player with no role.
        put(kind, club->rossi, QStringLiteral("TIT"));
        put(kind, club->zanetti, QStringLiteral("TIT"));
        put(kind, club->bianchi, QStringLiteral("TIT"));
        put(kind, club->conti, QStringLiteral("TIT"), 0);
        put(kind, club->amato, QStringLiteral("RIS"));
        auto w = open(kind);
        QCOMPARE(entries(*w->ListTit),
                 (QStringList{"P - BIANCHI LUCA", "A - ROSSI MARIO", " - ZANETTI UGO"}));
        QCOMPARE(ids(*w->ListTit), (QList<int>{club->bianchi, club->rossi, club->zanetti}));
        QCOMPARE(entries(*w->ListRis), QStringList{"D - AMATO LINO"});
        QCOMPARE(ids(*w->ListRis), QList<int>{club->amato});
        QCOMPARE(w->lblTit->text(), QStringLiteral("TITOLARI (3)"));
        QCOMPARE(w->lblRis->text(), QStringLiteral("RISERVE (1)"));
    }

    void nothingChosenAsksForAPlayer_data()
    {
        addKinds();
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("emptyRoster");
        for (const char *kind : {"FrmFormGara", "FrmFormazione"}) {
            QTest::addRow("%s, add", kind) << kind << "BtnAdd" << false;
            QTest::addRow("%s, add from an empty roster", kind) << kind << "BtnAdd" << true;
            QTest::addRow("%s, withdraw a starter", kind) << kind << "BtnRem_0" << false;
            QTest::addRow("%s, withdraw a reserve", kind) << kind << "BtnRem_1" << false;
        }
    }
    void nothingChosenAsksForAPlayer()
    {
        QFETCH(QString, kind);
        QFETCH(QString, button);
        QFETCH(bool, emptyRoster);
        put(kind, club->rossi, QStringLiteral("TIT"));
        put(kind, club->conti, QStringLiteral("RIS"));
        // Moving the selected season before the window opens leaves its roster empty, as the label
        // check below confirms. This covers an add with nothing to choose from.
        if (emptyRoster)
            Module1::selectedSeason = 2025;
        const QStringList before = Club::rows(table(kind));
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        if (emptyRoster)
            QCOMPARE(w->lblGio->text(), QStringLiteral("GIOCATORI (0)"));
        // Focus is first put on the close button. The focus check further down then proves that
        // the window itself moved focus to the list concerned, rather than the focus already being
        // there.
        w->BtnChiudi->setFocus();
        // The button is looked up by the object name from the data row, so one body covers add and
        // both withdraw buttons.
        w->findChild<QPushButton *>(button)->click();

        // This message uses an exclamation icon and no title. The already-listed refusals below
        // use no icon and the application name as title.
        QCOMPARE(msgs->texts(), QStringList{"Selezionare prima un GIOCATORE"});
        QCOMPARE(msgs->last().icon, ui::Icon::Exclamation);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        QCOMPARE(msgs->last().title, QString());
        // Add points the user back to the roster, and each withdraw button points to its own list.
        QWidget *concerned = button == QLatin1String("BtnAdd")     ? w->List1
                             : button == QLatin1String("BtnRem_0") ? w->ListTit
                                                                   : w->ListRis;
        QCOMPARE(QApplication::focusWidget(), concerned);
        // Comparing with the snapshot taken before opening shows that the refused action wrote
        // nothing.
        QCOMPARE(Club::rows(table(kind)), before);
        w->close();
    }

    void addStoresTheEntryAtOnce_data()
    {
        addKinds();
        QTest::addColumn<bool>("reserve");
        QTest::addColumn<bool>("doubleClick");
        for (const char *kind : {"FrmFormGara", "FrmFormazione"}) {
            QTest::addRow("%s, starter by button", kind) << kind << false << false;
            QTest::addRow("%s, reserve by button", kind) << kind << true << false;
            QTest::addRow("%s, starter by double click", kind) << kind << false << true;
            QTest::addRow("%s, reserve by double click", kind) << kind << true << true;
        }
    }
    void addStoresTheEntryAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, reserve);
        QFETCH(bool, doubleClick);
        const QString tipo = reserve ? QStringLiteral("RIS") : QStringLiteral("TIT");
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        // Switching to reserve before the first add means all three entries take the "RIS" type.
        if (reserve)
            w->OptRis->click();
        // Players are added in the order Conti, Zanetti, Bianchi. The lists re-sort them by role
        // and name, while the table keeps insertion order, so rowids 1, 2 and 3 follow this loop.
        for (const QString entry : {"C - CONTI PAOLO", " - ZANETTI UGO", "P - BIANCHI LUCA"}) {
            if (doubleClick) {
                QVERIFY(drive::doubleClickEntry(*w->List1, entry));
            } else {
                QVERIFY(drive::clickEntry(*w->List1, entry));
                w->BtnAdd->click();
            }
        }

        QVERIFY(msgs->calls.isEmpty());
        QListWidget *filled = reserve ? w->ListRis : w->ListTit;
        QListWidget *other = reserve ? w->ListTit : w->ListRis;
        QCOMPARE(entries(*filled),
                 (QStringList{"P - BIANCHI LUCA", "C - CONTI PAOLO", " - ZANETTI UGO"}));
        QCOMPARE(ids(*filled), (QList<int>{club->bianchi, club->conti, club->zanetti}));
        QCOMPARE(other->count(), 0);
        QCOMPARE((reserve ? w->lblRis : w->lblTit)->text(),
                 reserve ? QStringLiteral("RISERVE (3)") : QStringLiteral("TITOLARI (3)"));
        QCOMPARE((reserve ? w->lblTit : w->lblRis)->text(),
                 reserve ? QStringLiteral("TITOLARI (0)") : QStringLiteral("RISERVE (0)"));
        // Each add is written at once as a new row, because the table starts empty and there is no
        // free row to reuse.
        QCOMPARE(Club::rows(table(kind)), (QStringList{written(kind, 1, club->conti, tipo),
                                                       written(kind, 2, club->zanetti, tipo),
                                                       written(kind, 3, club->bianchi, tipo)}));
        // The roster and its selection stay as they were.
        QCOMPARE(entries(*w->List1), Club::roster());
        // After adding, the roster keeps only the last clicked entry selected, and its contents
        // are unchanged.
        QCOMPARE(w->List1->selectedItems().size(), 1);
        QCOMPARE(w->List1->selectedItems().first()->text(), QStringLiteral("P - BIANCHI LUCA"));
        w->close();
    }

    void playerAlreadyListedIsRefused_data()
    {
        addKinds();
        QTest::addColumn<QString>("listedAs");
        QTest::addColumn<bool>("addAsReserve");
        QTest::addColumn<bool>("namesake"); // another player of the same role and name
        QTest::addColumn<QString>("message");
        const QString tit = QStringLiteral("GIOCATORE già presente nei Titolari");
        const QString ris = QStringLiteral("GIOCATORE già presente nelle Riserve");
        for (const char *kind : {"FrmFormGara", "FrmFormazione"}) {
            QTest::addRow("%s, starter as reserve", kind) << kind << "TIT" << true << false << tit;
            QTest::addRow("%s, starter again", kind) << kind << "TIT" << false << false << tit;
            QTest::addRow("%s, reserve as starter", kind) << kind << "RIS" << false << false << ris;
            QTest::addRow("%s, reserve again", kind) << kind << "RIS" << true << false << ris;
            QTest::addRow("%s, namesake of a starter", kind)
                << kind << "TIT" << true << true << tit;
        }
    }
    void playerAlreadyListedIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, listedAs);
        QFETCH(bool, addAsReserve);
        QFETCH(bool, namesake);
        QFETCH(QString, message);
        // In the namesake row the listed entry belongs to a second player id with the same name
        // and role as Conti. The window must refuse Conti even though the ids differ.
        int listed = club->conti;
        if (namesake)
            listed = club->player("CONTI PAOLO", "C");
        // The entry is stored before the window opens, so the refusal is based on what the window
        // loaded.
        put(kind, listed, listedAs);
        const QStringList before = Club::rows(table(kind));
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        if (addAsReserve)
            w->OptRis->click();
        // The roster order is Bianchi, Amato, Esposito, then Conti, so index 3 is the first Conti.
        // The check below confirms it holds club->conti and not the namesake.
        QVERIFY(drive::clickEntry(*w->List1, 3)); // the first "C - CONTI PAOLO"
        QCOMPARE(w->List1->selectedItems().first()->data(LineupWindow::IdRole).toInt(),
                 club->conti);
        w->BtnAdd->click();

        QCOMPARE(msgs->texts(), QStringList{message});
        QCOMPARE(msgs->last().icon, ui::Icon::None);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        // A refused duplicate is reported under the application name with no icon, and the table
        // stays as it was.
        QCOMPARE(msgs->last().title, QCoreApplication::applicationName());
        QCOMPARE(Club::rows(table(kind)), before);
        w->close();
    }

    // Any free row serves, whatever game, season or player it held; its other columns stay.
    void addReusesTheFirstFreeRowOfTheTable_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void addReusesTheFirstFreeRowOfTheTable()
    {
        QFETCH(QString, kind);
        QStringList expected;
        if (isGame(kind)) {
            // Four rows across two other games, with rows 2 and 4 freed (valid 0). The adds must
            // take over rows 2 and 4, moving them to the current game, season and player while
            // keeping their minutes 37 and 80.
            const int old = fx->addGame(2023, club->serieD);
            const int other = fx->addGame(2024, club->coppa);
            fx->addGameRow(old, club->galli2023, QStringLiteral("TIT"));
            fx->addGameRow(old, club->galli2023, QStringLiteral("RETE"), 37, 0);
            fx->addGameRow(other, club->ferriCoppa, QStringLiteral("RIS"));
            fx->addGameRow(other, club->ferriCoppa, QStringLiteral("SA"), 80, 0);
            expected = Club::rows(table(kind));
            expected[1] = written(kind, 2, club->conti, QStringLiteral("TIT"), "37");
            expected[3] = written(kind, 4, club->bianchi, QStringLiteral("RIS"), "80");
        } else {
            // Rows 2 and 4 are the freed ones, whatever player they held. The first two adds
            // rewrite them in table order.
            fx->addFormation(club->galli2023, QStringLiteral("TIT"));
            fx->addFormation(club->galli2023, QStringLiteral("RIS"), 0);
            fx->addFormation(club->ferriCoppa, QStringLiteral("TIT"));
            fx->addFormation(club->rossiCoppa, QStringLiteral("TIT"), 0);
            expected = Club::rows(table(kind));
            expected[1] = written(kind, 2, club->conti, QStringLiteral("TIT"));
            expected[3] = written(kind, 4, club->bianchi, QStringLiteral("RIS"));
        }
        // With no free row left, the third add appends rowid 5.
        expected << written(kind, 5, club->amato, QStringLiteral("RIS"));

        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        QVERIFY(drive::doubleClickEntry(*w->List1, QStringLiteral("C - CONTI PAOLO")));
        // Only the first add is a starter. The next two double clicks go to the reserves after
        // this switch.
        w->OptRis->click();
        QVERIFY(drive::doubleClickEntry(*w->List1, QStringLiteral("P - BIANCHI LUCA")));
        QVERIFY(drive::doubleClickEntry(*w->List1, QStringLiteral("D - AMATO LINO")));

        QVERIFY(msgs->calls.isEmpty());
        QCOMPARE(Club::rows(table(kind)), expected);
        QCOMPARE(entries(*w->ListTit), QStringList{"C - CONTI PAOLO"});
        QCOMPARE(entries(*w->ListRis), (QStringList{"P - BIANCHI LUCA", "D - AMATO LINO"}));
        w->close();
    }

    void withdrawFreesTheRowShown_data()
    {
        addKinds();
        QTest::addColumn<bool>("reserve");
        QTest::addColumn<bool>("doubleClick");
        for (const char *kind : {"FrmFormGara", "FrmFormazione"}) {
            QTest::addRow("%s, starter by button", kind) << kind << false << false;
            QTest::addRow("%s, reserve by button", kind) << kind << true << false;
            QTest::addRow("%s, starter by double click", kind) << kind << false << true;
            QTest::addRow("%s, reserve by double click", kind) << kind << true << true;
        }
    }
    void withdrawFreesTheRowShown()
    {
        QFETCH(QString, kind);
        QFETCH(bool, reserve);
        QFETCH(bool, doubleClick);
        const QString tipo = reserve ? QStringLiteral("RIS") : QStringLiteral("TIT");
        // The withdrawn entry is rowid 3 in both branches. In the game branch it comes after
        // Conti's row in another game and his freed row in this game. In the formation branch it
        // comes after his freed row and another player's row.
        int shown = 0; // row number of the entry to withdraw
        if (isGame(kind)) {
            // His entry in another game and a freed one in this game come first; another
            // player's goal and caution in this game must stay.
            const int other = fx->addGame(2024, club->serieD, QStringLiteral("2024-08-25"));
            // The other game needs its own date so that it is a separate game from club->game.
            fx->addGameRow(other, club->conti, tipo);
            fx->addGameRow(club->game, club->conti, tipo, {}, 0);
            fx->addGameRow(club->game, club->conti, tipo);
            // Bianchi's goal and caution share the game and player but not the type. They must be
            // untouched when Conti's line-up row is freed.
            fx->addGameRow(club->game, club->bianchi, QStringLiteral("RETE"), 12);
            fx->addGameRow(club->game, club->bianchi, QStringLiteral("AMM"));
            fx->addGameRow(club->game, club->bianchi, tipo);
            shown = 3;
        } else {
            fx->addFormation(club->conti, tipo, 0);
            fx->addFormation(club->rossiCoppa, tipo);
            fx->addFormation(club->conti, tipo);
            fx->addFormation(club->bianchi, tipo);
            shown = 3;
        }
        QStringList expected = Club::rows(table(kind));
        // Only the row shown in the list changes, and Club::freed gives the form that row takes
        // once withdrawn.
        expected[shown - 1] = Club::freed(expected[shown - 1]);

        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        QListWidget *list = reserve ? w->ListRis : w->ListTit;
        // Only Conti's live row in this game or formation is listed, not his freed or other-game
        // rows.
        QCOMPARE(entries(*list), (QStringList{"P - BIANCHI LUCA", "C - CONTI PAOLO"}));
        if (doubleClick) {
            QVERIFY(drive::doubleClickEntry(*list, QStringLiteral("C - CONTI PAOLO")));
        } else {
            QVERIFY(drive::clickEntry(*list, QStringLiteral("C - CONTI PAOLO")));
            (reserve ? w->BtnRem_1 : w->BtnRem_0)->click();
        }

        QVERIFY(msgs->calls.isEmpty());
        QCOMPARE(Club::rows(table(kind)), expected);
        QCOMPARE(entries(*list), QStringList{"P - BIANCHI LUCA"});
        QCOMPARE(ids(*list), QList<int>{club->bianchi});
        QCOMPARE((reserve ? w->lblRis : w->lblTit)->text(),
                 reserve ? QStringLiteral("RISERVE (1)") : QStringLiteral("TITOLARI (1)"));
        w->close();
    }

    void withdrawOfARowGoneMeanwhileReports_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void withdrawOfARowGoneMeanwhileReports()
    {
        QFETCH(QString, kind);
        put(kind, club->rossi, QStringLiteral("TIT"));
        put(kind, club->conti, QStringLiteral("TIT"));
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        // The row is freed behind the window's back after it has loaded, so the list still shows
        // Rossi while the table no longer holds a live row for him.
        fx->sql(QStringLiteral("UPDATE %1 SET Valid=0 WHERE IdGio=?").arg(table(kind)),
                {club->rossi});
        const QStringList before = Club::rows(table(kind));
        QVERIFY(drive::clickEntry(*w->ListTit, QStringLiteral("A - ROSSI MARIO")));
        w->BtnRem_0->click();

        // The failed withdraw reports "Durante eliminazione" under "Errore" and then reloads the
        // list from the table. That is why Rossi disappears while Conti stays.
        QCOMPARE(msgs->texts(), QStringList{"Durante eliminazione"});
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::None);
        QCOMPARE(msgs->last().buttons, ui::Buttons::Ok);
        QCOMPARE(Club::rows(table(kind)), before);
        // The list shows the table again.
        QCOMPARE(entries(*w->ListTit), QStringList{"C - CONTI PAOLO"});
        QCOMPARE(w->lblTit->text(), QStringLiteral("TITOLARI (1)"));
        w->close();
    }

    void engineErrorIsShownAndTheListsKept_data()
    {
        addKinds();
        QTest::addColumn<bool>("withdraw");
        for (const char *kind : {"FrmFormGara", "FrmFormazione"}) {
            QTest::addRow("%s, add", kind) << kind << false;
            QTest::addRow("%s, withdraw", kind) << kind << true;
        }
    }
    void engineErrorIsShownAndTheListsKept()
    {
        QFETCH(QString, kind);
        QFETCH(bool, withdraw);
        put(kind, club->rossi, QStringLiteral("TIT"));
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        // Dropping the table makes the next write fail inside the database engine. The error box
        // must name the table, and the lists must keep what they showed before.
        fx->sql(QStringLiteral("DROP TABLE %1").arg(table(kind)));
        if (withdraw) {
            QVERIFY(drive::clickEntry(*w->ListTit, QStringLiteral("A - ROSSI MARIO")));
            w->BtnRem_0->click();
        } else {
            // For add, a double click on a roster entry is enough to trigger the failing write.
            QVERIFY(drive::doubleClickEntry(*w->List1, QStringLiteral("C - CONTI PAOLO")));
        }
        QCOMPARE(msgs->calls.size(), 1);
        QCOMPARE(msgs->last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs->last().icon, ui::Icon::Critical);
        QVERIFY(msgs->last().text.contains(table(kind), Qt::CaseInsensitive));
        // Rossi is still listed, and Conti was not added, after either failure.
        QCOMPARE(entries(*w->ListTit), QStringList{"A - ROSSI MARIO"});
        QCOMPARE(w->lblTit->text(), QStringLiteral("TITOLARI (1)"));
        QCOMPARE(entries(*w->List1), Club::roster());
        w->close();
    }

    void keyboardAddsAndCloses_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void keyboardAddsAndCloses()
    {
        QFETCH(QString, kind);
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        // Esposito is selected so that Alt+A has a player to add as a starter.
        QVERIFY(drive::clickEntry(*w->List1, QStringLiteral("D - ESPOSITO GINO")));
        // A mnemonic presses its button as an animated click, which ends a moment later.
        drive::key(Qt::Key_A, Qt::AltModifier);
        // QTRY_ waits until the animated click has finished and the entry has appeared.
        QTRY_COMPARE(entries(*w->ListTit), QStringList{"D - ESPOSITO GINO"});
        drive::key(Qt::Key_C, Qt::AltModifier);
        // Alt+C presses the close button, also animated, so visibility is polled.
        QTRY_VERIFY(!w->isVisible());
        // Only the single add was written, and closing added no row.
        QCOMPARE(Club::rows(table(kind)).size(), 1);
        QVERIFY(msgs->calls.isEmpty());
    }

    void closeWritesNothing_data()
    {
        addKinds();
        QTest::newRow("game") << "FrmFormGara";
        QTest::newRow("formation") << "FrmFormazione";
    }
    void closeWritesNothing()
    {
        QFETCH(QString, kind);
        put(kind, club->rossi, QStringLiteral("TIT"));
        // A freed row is included so the snapshot also covers rows the window does not show.
        put(kind, club->conti, QStringLiteral("RIS"), 0);
        const QStringList before = Club::rows(table(kind));
        auto w = open(kind);
        QVERIFY(drive::activate(*w));
        // Closing hides the window at once, with no message and no change to the table.
        w->BtnChiudi->click();
        QVERIFY(!w->isVisible());
        QCOMPARE(Club::rows(table(kind)), before);
        QVERIFY(msgs->calls.isEmpty());
    }
};

VELMORA_TEST(LineupWindowTest)
#include "tst_lineupwindow.moc"
