/*
 * Tests the season window that the roster window opens for the loaded player. Its button stays off
 * until a row is clicked. Its bars match data::playerSeason and add up to the roster's minutes. A
 * double click on a figure column opens it, while other cells open the person editor. Hovering a
 * bar shows a tooltip for that game, and its buttons export a PNG or print. Each test runs on a
 * small demo club built in init. openOn clicks a row, opens the window by the action given, runs
 * the checks inside the hook's callback, then closes it with BtnChiudi.
 */
#include "data/PlayerSeason.h"
#include "demo/DemoClub.h"
#include "printing/PrinterStub.h"
#include "roster/AndamentoChart.h"
#include "roster/Form1.h"
#include "roster/FrmAndamento.h"
#include "roster/PlayerCard.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/FileDialogs.h"
#include "ui/Grid.h"

#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <memory>

// The season of the loaded player, opened from the main window.
class AndamentoTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // Keeps only each game's minutes, so bar lists from the chart and from playerSeason are
    // compared on that figure alone.
    static QList<int> minutesOf(const QList<data::GameMinutes> &games)
    {
        QList<int> minutes;
        for (const data::GameMinutes &g : games)
            minutes << g.minutes;
        return minutes;
    }

    // Opens the window on the roster's row by a click, then by the way given, and runs check
    // in it while it is on screen. False when the window did not open.
    static bool openOn(Form1 &form, int row, const std::function<void()> &open,
                       const std::function<void(FrmAndamento &)> &check)
    {
        // The hook is installed before the window opens, so its callback runs while the window is
        // on screen. The click on BtnChiudi closes it, which lets the open action return.
        ModalHook hook;
        bool opened = false;
        hook.on<FrmAndamento>([&](FrmAndamento &w) {
            opened = drive::activate(w);
            check(w);
            w.BtnChiudi->click();
        });
        // Without a clicked row no player is loaded, so the window is never opened and the result
        // is false.
        if (!drive::clickRow(*form.Fgrid, row))
            return false;
        open();
        // Stays false when the hook never ran, that is when no FrmAndamento appeared.
        return opened;
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        // One season and one championship, with 18 players and 6 games. buildClub returns an empty
        // string when the club was built.
        demo::Options small;
        small.seasons = 1;
        small.championships = 1;
        small.players = 18;
        small.games = 6;
        QCOMPARE(demo::buildClub(small), QString());
    }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // The button waits for a player; then its window shows his games as the roster counts them.
    void buttonOpensTheLoadedPlayersSeason()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        // No row has been clicked yet, so no player is loaded and the button is off.
        QVERIFY(!form.BtnAndamento->isEnabled());
        // Row 0 is skipped, so every player row is opened in turn.
        for (int row = 1; row < form.Fgrid->Rows(); ++row) {
            // Column 1 holds the player's id, and column 12 the minutes the roster counts for him.
            const int idGio = form.Fgrid->TextMatrix(row, 1).toInt();
            const int rosterMinutes = form.Fgrid->TextMatrix(row, 12).toInt();
            QVERIFY(openOn(
                form, row,
                [&] {
                    QVERIFY(form.BtnAndamento->isEnabled());
                    form.BtnAndamento->click();
                },
                [&](FrmAndamento &w) {
                    const QList<data::GameMinutes> &bars = w.Chart->entries();
                    QCOMPARE(minutesOf(bars), minutesOf(data::playerSeason(idGio).games));
                    // One bar per game of the demo club, so six.
                    QCOMPARE(bars.size(), 6);
                    int sum = 0;
                    for (const data::GameMinutes &g : bars)
                        sum += g.minutes;
                    // The bars add up to the roster figure. For example, bars of 90, 45 and 0 must
                    // meet a roster showing 135.
                    QCOMPARE(sum, rosterMinutes);
                    QVERIFY(w.LblTotale->text().startsWith(
                        QStringLiteral("Minuti giocati %1 su ").arg(rosterMinutes)));
                    // The title names the player whose card is loaded.
                    QVERIFY(w.windowTitle().contains(form.card->TxtNome->text()));
                }));
        }
    }

    // A double click on a figure opens the season; elsewhere the person editor, as before.
    void doubleClick_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("window");
        // Columns 5 and 12 hold figures and open the season. Column 2, the name, and column 0, the
        // fixed cell, open the person editor.
        QTest::newRow("presences") << 5 << "FrmAndamento";
        QTest::newRow("minutes") << 12 << "FrmAndamento";
        QTest::newRow("name") << 2 << "FrmAna";
        QTest::newRow("fixed cell") << 0 << "FrmAna";
    }
    void doubleClick()
    {
        QFETCH(int, col);
        QFETCH(QString, window);
        Form1 form;
        QVERIFY(drive::activate(form));
        ModalHook hook;
        hook.on<FrmAndamento>([&](FrmAndamento &w) {
            QCOMPARE(minutesOf(w.Chart->entries()),
                     minutesOf(data::playerSeason(form.card->TxtId->text().toInt()).games));
        });
        // A figure double-clicked first leaves the other cells' meaning as it was.
        QVERIFY(drive::doubleClickRow(*form.Fgrid, 2, 12));
        // The first double click, on column 12, has already opened the season. This one checks
        // that the cell under test still opens what its row of data expects. hook.shown lists the
        // windows in the order they appeared.
        QVERIFY(drive::doubleClickRow(*form.Fgrid, 2, col));
        QCOMPARE(hook.shown, (QStringList{"FrmAndamento", window}));
    }

    // Hovering a bar tells its game.
    void tooltipTellsTheGame()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(openOn(
            form, 1, [&] { form.BtnAndamento->click(); },
            [&](FrmAndamento &w) {
                const data::PlayerSeason season =
                    data::playerSeason(form.card->TxtId->text().toInt());
                for (int i = 0; i < w.Chart->entries().size(); ++i) {
                    // Each bar needs a valid rectangle. Its centre is sent as the hover point,
                    // once in the chart's own coordinates and once in global coordinates.
                    const QRect bar = w.Chart->barRect(i);
                    QVERIFY(bar.isValid());
                    QHelpEvent hover(QEvent::ToolTip, bar.center(),
                                     w.Chart->mapToGlobal(bar.center()));
                    QApplication::sendEvent(w.Chart, &hover);
                    const data::GameMinutes &g = season.games.at(i);
                    // QTRY_VERIFY waits for the tooltip to appear after the event, instead of
                    // checking only once.
                    QTRY_VERIFY(QToolTip::isVisible());
                    const QString tip = QToolTip::text();
                    QVERIFY2(tip.contains(data::opponent(g, season.ourTeam)), qPrintable(tip));
                    QVERIFY2(tip.contains(data::result(g)), qPrintable(tip));
                    QVERIFY2(tip.contains(
                                 QStringLiteral("Minuti: %1 su %2").arg(g.minutes).arg(g.possible)),
                             qPrintable(tip));
                    // The opponent given for the game never contains our own team's name, so the
                    // tooltip names the other side.
                    QVERIFY(!data::opponent(g, season.ourTeam).contains(season.ourTeam));
                }
                // Hidden so that no tooltip is left showing after this test.
                QToolTip::hideText();
            }));
    }

    // The chart goes to a real PNG file where the user says; cancelling writes nothing.
    void exportPng()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        MsgRecorder msgs;
        // The first answer is empty: the first click must write nothing and show no message. The
        // second click gets the path.
        QStringList answers{QString(), fx->dir() + QStringLiteral("/grafico.png")};
        QList<ui::FileCall> calls;
        ui::setFileHandler([&](const ui::FileCall &call) {
            calls << call;
            return answers.takeFirst();
        });
        QVERIFY(openOn(
            form, 1, [&] { form.BtnAndamento->click(); },
            [&](FrmAndamento &w) {
                w.BtnEsportaPng->click();
                QVERIFY(msgs.calls.isEmpty());
                w.BtnEsportaPng->click();
            }));
        // The handler is reset before the checks, so a failing comparison cannot leave it in
        // place.
        ui::setFileHandler({});
        QCOMPARE(calls.size(), 2);
        // The proposed file name ends in .png and carries the loaded player's name.
        QVERIFY(calls.at(0).start.endsWith(QStringLiteral(".png")));
        QVERIFY(calls.at(0).start.contains(form.card->TxtNome->text()));
        QImage image(fx->dir() + QStringLiteral("/grafico.png"));
        QVERIFY(!image.isNull());
        // The file has the fixed export size that the window declares.
        QCOMPARE(image.size(), QSize(FrmAndamento::pngWidth, FrmAndamento::pngHeight));
        // The bars are there, not a blank page.
        int bars = 0;
        // Every third pixel in both directions is sampled, and those of the bars' colour are
        // counted. More than 100 hits means bars were drawn.
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                bars += image.pixelColor(x, y) == QColor(31, 94, 168);
        QVERIFY(bars > 100);
        QVERIFY(msgs.has(QStringLiteral("Grafico esportato nel file\n") +
                         QDir::toNativeSeparators(fx->dir() + QStringLiteral("/grafico.png"))));
    }

    // "Stampa" goes to the default printer; without one the user is told how to keep it.
    void print()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        MsgRecorder msgs;
        const QString pdf = fx->dir() + QStringLiteral("/stampa.pdf");
        {
            // The stub lives in its own scope, so it is gone before the PDF is read. asked counts
            // the print requests it received.
            PrinterStub printer(pdf);
            QVERIFY(openOn(
                form, 1, [&] { form.BtnAndamento->click(); },
                [&](FrmAndamento &w) { w.BtnStampa->click(); }));
            QCOMPARE(printer.asked, 1);
        }
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(msgs.calls.isEmpty());
        {
            // A stub built without a path leaves no printer. The window must then answer with the
            // message about the PNG export instead of printing.
            PrinterStub none;
            QVERIFY(openOn(
                form, 1, [&] { form.BtnAndamento->click(); },
                [&](FrmAndamento &w) { w.BtnStampa->click(); }));
        }
        QVERIFY(msgs.has(QStringLiteral("Nessuna stampante installata: il grafico si può "
                                        "salvare con «Esporta PNG...».")));
    }
};

VELMORA_TEST(AndamentoTest)
#include "tst_andamento.moc"
