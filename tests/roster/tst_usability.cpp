/*
 * Drives the main roster window, Form1, through the keyboard, focus, the menu bar and window
 * geometry, as a user would. Most tests call club() for season 2010, a Serie D championship and
 * five enrolled players. They then open a Form1, activate it and act through drive helpers, key
 * events or QTest mouse events on the header viewport. MsgRecorder records message boxes and
 * queues their answers, and ModalHook records which windows open modally, so the tests never
 * block. cleanup fails if any window is still open, so tests that show extra questions or dialogs
 * close the form after arranging the answers.
 */
#include "app/Version.h"
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/Grid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <memory>

// The main window as the keyboard and the desktop meet it.
class UsabilityTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Id of the championship made by club(). It stays 0 in tests that never call club().
    int camp = 0;
    // Enrolled in this order but listed by name, so grid rows 1 to 5 are ALFA, BETA, DELTA,
    // EPSILON, GAMMA.
    const QStringList names{"ALFA", "BETA", "GAMMA", "DELTA", "EPSILON"};

    void club()
    {
        fx->addSeason(2010);
        camp = fx->addChampionship(QStringLiteral("Serie D"));
        for (const QString &n : names)
            fx->enrol(fx->addPerson(n), 2010, camp);
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Moving the highlight by the keyboard loads the card, and "&Elimina" proposes that player.
    void keysMoveTheCardWithTheRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name"); // from DELTA; by name: ALFA BETA DELTA EPSILON GAMMA
        QTest::newRow("down") << int(Qt::Key_Down) << "EPSILON";
        QTest::newRow("up") << int(Qt::Key_Up) << "BETA";
        QTest::newRow("home") << int(Qt::Key_Home) << "ALFA";
        QTest::newRow("end") << int(Qt::Key_End) << "GAMMA";
        // With only five rows, Page Down ends on the last row and Page Up on the first, the same
        // as End and Home.
        QTest::newRow("page down") << int(Qt::Key_PageDown) << "GAMMA";
        QTest::newRow("page up") << int(Qt::Key_PageUp) << "ALFA";
    }
    void keysMoveTheCardWithTheRow()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        club();
        Form1 form;
        MsgRecorder rec;
        QVERIFY(drive::activate(form));
        // Row 3 is DELTA, the middle of the five rows, so each key in the data has somewhere to
        // move.
        QVERIFY(drive::clickRow(*form.Fgrid, 3));
        QCOMPARE(form.card->TxtNome->text(), QStringLiteral("DELTA"));
        drive::key(key);
        QCOMPARE(form.card->TxtNome->text(), name);
        // The highlighted grid row must agree with the card, not only the card with the key
        // pressed.
        QCOMPARE(form.Fgrid->TextMatrix(form.Fgrid->Row(), 2), name);
        // The card is editable after a keyboard move, just as after a mouse click.
        QVERIFY(form.card->TxtPeso->isEnabled());

        // Answering No keeps the player. Only the wording of the question is checked, and it must
        // name the row now highlighted.
        rec.answers << ui::Answer::No;
        form.BtnElimina->click();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Eliminazione Giocatore %1 ?").arg(name)});
    }

    // Tab leaves the grid for the next control, Shift+Tab comes back; every button is on the
    // way round.
    void tabGoesRoundTheWindow()
    {
        club();
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 2));
        drive::type(*form.card->TxtPeso, QStringLiteral("70"), false); // "&SALVA" becomes reachable
        // Focus is put back on the grid explicitly, because typing into TxtPeso moved it there.
        form.Fgrid->setFocus(Qt::TabFocusReason);
        drive::key(Qt::Key_Tab);
        QVERIFY(!form.Fgrid->hasFocus());
        // Leaving the grid with Tab must not change which row is highlighted.
        QCOMPARE(form.Fgrid->TextMatrix(form.Fgrid->Row(), 2), QStringLiteral("BETA"));
        drive::key(Qt::Key_Backtab);
        QVERIFY(form.Fgrid->hasFocus());

        QSet<QString> visited;
        // 60 presses are used to go round every stop; each focus widget is recorded by its object
        // name.
        for (int i = 0; i < 60; ++i) {
            drive::key(Qt::Key_Tab);
            if (QWidget *w = QApplication::focusWidget())
                visited << w->objectName();
        }
        // Every visible, enabled button must have been a Tab stop. The button's name is printed on
        // failure.
        for (const QPushButton *b : form.findChildren<QPushButton *>())
            if (b->isVisible() && b->isEnabled())
                QVERIFY2(visited.contains(b->objectName()), qPrintable(b->objectName()));
        QVERIFY(visited.contains(QStringLiteral("Fgrid")));
        QVERIFY(visited.contains(QStringLiteral("TxtPeso")));
        // A check that the loop recorded real stops, not just every child widget.
        QVERIFY(!visited.contains(QStringLiteral("TxtPresenze"))); // read-only: not a stop
        // A No is queued before closing, for any question that the pending weight edit raises on
        // close.
        MsgRecorder rec;
        rec.answers << ui::Answer::No;
        form.close();
    }

    // Return presses the focused button, as Space does.
    void returnPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void returnPressesTheFocusedButton()
    {
        QFETCH(int, key);
        club();
        Form1 form;
        // Records the object names of windows shown modally, instead of letting them block the
        // test.
        ModalHook hook;
        QVERIFY(drive::activate(form));
        form.BtnInsGio->setFocus(Qt::TabFocusReason);
        drive::key(key);
        // Both keys must press BtnInsGio, and exactly one window, FrmInsGio, opens.
        QCOMPARE(hook.shown, QStringList{"FrmInsGio"});
        form.close();
    }

    // Until there is a season and a championship, the roster area says how to begin.
    void hintUntilThereIsSomethingToShow()
    {
        {
            // Opened with an empty database and scoped, so this form is destroyed before club()
            // adds any data.
            Form1 form;
            QVERIFY(drive::activate(form));
            // The hint must name every place the user has to visit before a roster can be shown.
            QVERIFY(form.LblInizio->isVisible());
            QVERIFY(form.LblInizio->text().contains(QStringLiteral("Stagioni")));
            QVERIFY(form.LblInizio->text().contains(QStringLiteral("Campionati")));
            QVERIFY(form.LblInizio->text().contains(QStringLiteral("Anagrafica")));
            QVERIFY(form.LblInizio->text().contains(QStringLiteral("Inserisci")));
            form.close();
        }
        club();
        Form1 form;
        QVERIFY(drive::activate(form));
        // Once there is a season, a championship and players, a new form hides the hint.
        QVERIFY(!form.LblInizio->isVisible());
        form.close();
    }

    void infoBoxTellsVersionFolderAndEngines()
    {
        Form1 form;
        MsgRecorder rec;
        const QList<QAction *> menus = form.menuBar()->actions();
        // The help menu must be the last entry in the menu bar.
        QCOMPARE(menus.last()->menu(), form.mnuAiuto);
        QCOMPARE(form.mnuAiuto->title(), QStringLiteral("&?"));
        QCOMPARE(form.mnuInfo->text(), QStringLiteral("&Informazioni su Velmora"));
        // Exactly one information box is expected. Each check below prints the full text if it
        // fails.
        form.mnuInfo->trigger();
        QCOMPARE(rec.calls.size(), 1);
        QCOMPARE(rec.last().title, QStringLiteral("Informazioni su Velmora"));
        QCOMPARE(rec.last().icon, ui::Icon::Information);
        const QString text = rec.last().text;
        QVERIFY2(text.contains(app::version()), qPrintable(text));
        // The data folder is Dati under the current directory, written with the platform's native
        // separators.
        QVERIFY2(text.contains(QDir::toNativeSeparators(QDir::current().absoluteFilePath("Dati"))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())),
                 qPrintable(text));
        // Either engine's version is accepted, so the same test runs on SQLite and on PostgreSQL.
        QVERIFY2(
            text.contains(QRegularExpression(QStringLiteral("SQLite 3\\.\\d+|PostgreSQL \\d+"))),
            qPrintable(text));
    }

    // Size and place come back on the next run; a place on no screen is not used.
    void windowPlaceIsRemembered()
    {
        // Usable area of the primary screen. Every size and place below is derived from it.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect place;
        {
            Form1 form;
            QVERIFY(drive::activate(form));
            // Odd offsets, so the saved size and place cannot match a default value by chance.
            form.resize(screen.width() / 2 + 33, screen.height() / 2 + 17);
            form.move(screen.topLeft() + QPoint(21, 13));
            place = form.geometry();
            form.close();
        }
        {
            Form1 form;
            // The size is restored already when the form is built, before it is shown.
            QCOMPARE(form.size(), place.size());
            QVERIFY(drive::activate(form));
            QCOMPARE(form.geometry(), place);
            // Moved 5000 pixels past the bottom-right of the screen, so the saved place is on no
            // screen when the form closes.
            form.move(screen.right() + 5000, screen.bottom() + 5000);
            form.close();
        }
        Form1 form;
        // A third form must not reuse that place: its frame has to overlap the screen.
        QVERIFY(screen.intersects(form.frameGeometry()));
    }

    // The name column takes the width the window gains; a width the user drags stays when
    // the roster is read again; the figures explain themselves.
    void rosterColumnsReadWell()
    {
        club();
        fx->addChampionship(QStringLiteral("Coppa"));
        Form1 form;
        QVERIFY(drive::activate(form));
        QHeaderView *header = form.Fgrid->horizontalHeader();
        // Finds the logical index of the name column from where row 1, column 2 appears on screen,
        // or -1 if that cell has no valid rectangle.
        const int nameCol = form.Fgrid->cellSpot(1, 2).rect.isValid()
                                ? header->logicalIndexAt(form.Fgrid->cellSpot(1, 2).rect.center())
                                : -1;
        QVERIFY(nameCol >= 0);
        const int before = header->sectionSize(nameCol);
        QWidget *card = form.findChild<QWidget *>(QStringLiteral("Card"));
        const int cardBefore = card->width();
        form.resize(form.width() + 600, form.height());
        // QTRY_VERIFY retries for a while, because the header may resize its sections only after
        // the resize events are processed.
        QTRY_VERIFY(header->sectionSize(nameCol) > before + 100);
        QVERIFY(card->width() > cardBefore + 20); // long names and documents get room too

        // Drag the right edge of the birth date column 40 pixels wider.
        const int dateCol = nameCol + 1;
        // The last pixel of the date column's section, where the header starts a resize drag.
        const int edge =
            header->sectionViewportPosition(dateCol) + header->sectionSize(dateCol) - 1;
        const int width = header->sectionSize(dateCol);
        const QPoint from(edge, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, from);
        // Two moves, first 20 and then 40 pixels, so the header sees a drag rather than a single
        // jump.
        QTest::mouseMove(header->viewport(), from + QPoint(20, 0));
        QTest::mouseMove(header->viewport(), from + QPoint(40, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, from + QPoint(40, 0));
        QCOMPARE(header->sectionSize(dateCol), width + 40);
        // Choosing Coppa reads the roster again, and the width the user dragged must survive it.
        QVERIFY(drive::choose(*form.ComboCamp, QStringLiteral("Coppa")));
        QCOMPARE(header->sectionSize(dateCol), width + 40);

        const QStringList tips{"Presenze",           "Reti",          "Ammonizioni",
                               "Espulsioni",         "Squalifiche",   "Sostituzioni avute",
                               "Sostituzioni fatte", "Minuti giocati"};
        // Tooltips start two columns after the date, at the first figure, and cover eight figure
        // columns in order.
        for (int i = 0; i < tips.size(); ++i)
            QCOMPARE(form.Fgrid->horizontalHeaderItem(dateCol + 2 + i)->toolTip(), tips.at(i));
        form.close();
    }
};

VELMORA_TEST(UsabilityTest)
#include "tst_usability.moc"
