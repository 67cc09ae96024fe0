/*
 * Checks the person editor's career grid against what the main window's roster shows for every
 * season and championship. Each test builds a small demo club and opens the main window.
 * allRosters then picks each selection as a user would and collects every person's rows. A
 * ModalHook callback inspects the editor (FrmAna) while it is shown modally and closes it, so the
 * call that opened it can return. Afterwards the test checks the main window's selectors and
 * globals, or the exported file.
 */
#include "app/Module1.h"
#include "demo/DemoClub.h"
#include "registry/CareerPanel.h"
#include "registry/FormAna.h"
#include "registry/FrmAna.h"
#include "roster/Form1.h"
#include "support/CsvReader.h"
#include "support/Drive.h"
#include "support/Fixture.h"
#include "support/TestMain.h"
#include "ui/FileDialogs.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

// A person's seasons and championships in the person editor, against the main window's roster.
class CareerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;

    // The roster's row of a person in one selection: season, championship, the eight figures.
    using Seen = QStringList;

    // Scans from row 1 because row 0 is the header. It returns 0 when no cell in the column
    // matches exactly, and callers read 0 as "not found".
    static int rowOf(Grid &grid, int col, const QString &text)
    {
        for (int r = 1; r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, col) == text)
                return r;
        return 0;
    }

    // Every selection of the main window, picked as the user picks it, with its roster rows.
    static QMap<QString, QList<Seen>> allRosters(Form1 &form)
    {
        // Keyed by the name in column 2. Each person's rows follow season order first, then
        // championship order. ComboCamp's count is read again after every season choice, so it
        // always reflects that season's list.
        QMap<QString, QList<Seen>> byName;
        for (int s = 0; s < form.ComboStag->count(); ++s) {
            const QString season = form.ComboStag->itemText(s);
            // Any selection that cannot be chosen empties the whole result, which makes the
            // caller's isEmpty check fail.
            if (!drive::choose(*form.ComboStag, season))
                return {};
            for (int c = 0; c < form.ComboCamp->count(); ++c) {
                const QString camp = form.ComboCamp->itemText(c);
                if (!drive::choose(*form.ComboCamp, camp))
                    return {};
                for (int r = 1; r < form.Fgrid->Rows(); ++r) {
                    Seen row{season, camp};
                    // Columns 5 to 12 hold the eight figures, so they become indices 2 to 9 of a
                    // Seen, after season and championship.
                    for (int col = 5; col <= 12; ++col)
                        row << form.Fgrid->TextMatrix(r, col);
                    byName[form.Fgrid->TextMatrix(r, 2)] << row;
                }
            }
        }
        return byName;
    }

    // A person enrolled in two championships, so that a row click changes both selectors.
    static QString twoChampionships(const QMap<QString, QList<Seen>> &byName)
    {
        // QMap iterates in key order, so this returns the alphabetically first qualifying name.
        // Only the first two rows are compared, and an empty string means nobody qualified.
        for (auto it = byName.begin(); it != byName.end(); ++it)
            if (it->size() >= 2 && it->at(0).at(1) != it->at(1).at(1))
                return it.key();
        return {};
    }

    // Columns 3 to 12 are season, championship and the eight figures, the same layout as Seen, so
    // the lists compare directly. The totals row is included.
    static QList<Seen> careerRows(Grid &grid)
    {
        QList<Seen> rows;
        for (int r = 1; r < grid.Rows(); ++r) {
            Seen row;
            for (int col = 3; col <= 12; ++col)
                row << grid.TextMatrix(r, col);
            rows << row;
        }
        return rows;
    }

    // Shows the selection, then opens the person's editor from his roster row there.
    static bool openFromRoster(Form1 &form, const QString &name, const Seen &selection)
    {
        // Index 0 of the selection is the season and index 1 the championship. Both must be chosen
        // before the roster holds the right row for the name.
        if (!drive::choose(*form.ComboStag, selection.at(0)) ||
            !drive::choose(*form.ComboCamp, selection.at(1)))
            return false;
        const int row = rowOf(*form.Fgrid, 2, name);
        return row > 0 && drive::doubleClickRow(*form.Fgrid, row, 2);
    }

private slots:
    void init()
    {
        fx = std::make_unique<Fixture>();
        // Two seasons by two championships keeps allRosters at four selections while still
        // allowing a person in two championships.
        demo::Options small;
        small.seasons = 2;
        small.championships = 2;
        small.players = 18;
        small.games = 4;
        // The builder is expected to return an empty string; any other text fails the test and is
        // shown in the failure.
        QCOMPARE(demo::buildClub(small), QString());
    }
    void cleanup()
    {
        // Fails if a callback returned early without closing its window.
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    // Each row is the roster's row of that season and championship; the last one adds them up.
    void rowsAreTheRostersRows()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        const QMap<QString, QList<Seen>> byName = allRosters(form);
        QVERIFY(!byName.isEmpty());
        const QString name = twoChampionships(byName);
        QVERIFY(!name.isEmpty());
        const QList<Seen> expected = byName.value(name);

        ModalHook hook;
        bool checked = false;
        // A QVERIFY inside the callback returns only from the lambda. Setting checked last is what
        // shows that every check in it passed.
        hook.on<FrmAna>([&](FrmAna &w) {
            QVERIFY(drive::activate(w));
            QVERIFY(w.career->isVisible());
            const QList<Seen> rows = careerRows(*w.career->GridCarriera);
            // One extra row is expected, the totals row at the end.
            QCOMPARE(rows.size(), expected.size() + 1);
            QCOMPARE(rows.mid(0, expected.size()), expected);
            // Per figure, for example appearances of 3 and 1 give "4". The championship cell of
            // the totals row is empty.
            Seen total{QStringLiteral("Totale"), QString()};
            for (int i = 2; i < 10; ++i) {
                int sum = 0;
                for (const Seen &e : expected)
                    sum += e.at(i).toInt();
                total << QString::number(sum);
            }
            QCOMPARE(rows.last(), total);
            // Minutes were played: the comparison is not one of zeros.
            QVERIFY(total.last().toInt() > 0);
            checked = true;
            w.BtnAnnulla->click();
        });
        // Opens from the second of his selections, so the grid must list both championships
        // whichever one is shown.
        QVERIFY(openFromRoster(form, name, expected.at(1)));
        QVERIFY(checked);
    }

    // A click on a row, then the editor closes: the main window shows that selection.
    void rowClickSelects_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Annulla") << "annulla";
        QTest::newRow("close box") << "close";
        QTest::newRow("from the registry list") << "registry";
        QTest::newRow("totals row asks nothing") << "totals";
    }
    void rowClickSelects()
    {
        QFETCH(QString, way);
        Form1 form;
        QVERIFY(drive::activate(form));
        const QMap<QString, QList<Seen>> byName = allRosters(form);
        const QString name = twoChampionships(byName);
        QVERIFY(!name.isEmpty());
        // Shown: one of his championships; the row clicked is the other one.
        const Seen from = byName.value(name).at(0);
        const Seen target = byName.value(name).at(1);
        const QString shownSeason = from.at(0);
        const QString shownCamp = from.at(1);
        QVERIFY(drive::choose(*form.ComboStag, shownSeason));
        QVERIFY(drive::choose(*form.ComboCamp, shownCamp));

        ModalHook hook;
        hook.on<FrmAna>([&](FrmAna &w) {
            QVERIFY(drive::activate(w));
            Grid &grid = *w.career->GridCarriera;
            // Without a match, the search loop also stops on this last row, the totals row.
            int row = grid.Rows() - 1; // the totals
            if (way != QLatin1String("totals")) {
                for (row = 1; row < grid.Rows() - 1; ++row)
                    if (grid.TextMatrix(row, 3) == target.at(0) &&
                        grid.TextMatrix(row, 4) == target.at(1))
                        break;
            }
            // The click lands on column 4, the championship cell.
            QVERIFY(drive::clickRow(grid, row, 4));
            if (way == QLatin1String("close"))
                w.close();
            else
                w.BtnAnnulla->click();
        });
        // Used only for the registry way. The menu opens the registry list, a double click on the
        // name opens the editor, and the list's own button closes it.
        hook.on<FormAna>([&](FormAna &list) {
            QVERIFY(drive::activate(list));
            QVERIFY(drive::doubleClickEntry(*list.List1, name));
            list.BtnChiudi->click();
        });
        if (way == QLatin1String("registry"))
            form.mnuAna->trigger();
        else
            QVERIFY(openFromRoster(form, name, from));
        QVERIFY(hook.shown.contains(QStringLiteral("FrmAna")));
        // A click on the totals row must leave both selectors where they were.
        const bool moved = way != QLatin1String("totals");
        QCOMPARE(form.ComboStag->currentText(), moved ? target.at(0) : shownSeason);
        QCOMPARE(form.ComboCamp->currentText(), moved ? target.at(1) : shownCamp);
        // The Module1 globals must follow the selectors, whichever way the editor was closed.
        QCOMPARE(Module1::selectedSeasonName, form.ComboStag->currentText());
        QCOMPARE(Module1::selectedChampionshipName, form.ComboCamp->currentText());
        // The roster is the one of the selection: the person's row with his figures there.
        const int row = rowOf(*form.Fgrid, 2, name);
        QVERIFY(row > 0);
        if (moved)
            for (int col = 5; col <= 12; ++col)
                QCOMPARE(form.Fgrid->TextMatrix(row, col), target.at(col - 3));
        // Nothing is left asked for the next time an editor closes.
        QCOMPARE(Module1::askedSeason, 0);
    }

    // The export writes the grid's rows, totals included, under the roster's column names.
    void exportWritesTheRows()
    {
        Form1 form;
        QVERIFY(drive::activate(form));
        // The first person in the roster of the selection shown at start.
        const QString name = form.Fgrid->TextMatrix(1, 2);
        const Seen shownNow{form.ComboStag->currentText(), form.ComboCamp->currentText()};
        const QString path = QDir(fx->dir()).filePath(QStringLiteral("carriera.csv"));
        QString suggested;
        // Replaces the file dialog. It records the suggested start path and answers with a file in
        // the fixture's directory.
        ui::setFileHandler([&](const ui::FileCall &call) {
            suggested = call.start;
            return path;
        });
        MsgRecorder msgs;
        ModalHook hook;
        QList<Seen> shown;
        hook.on<FrmAna>([&](FrmAna &w) {
            QVERIFY(drive::activate(w));
            shown = careerRows(*w.career->GridCarriera);
            w.career->BtnEsportaCarriera->click();
            w.BtnAnnulla->click();
        });
        QVERIFY(openFromRoster(form, name, shownNow));
        // Reset at once so the handler does not answer other tests' dialogs.
        ui::setFileHandler({});
        // The suggested file name carries the person's name.
        QVERIFY(suggested.contains(QStringLiteral("Carriera ") + name));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(file.readAll());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(rows.value(0),
                 (QStringList{"Stagione", "Campionato", "Presenze", "Reti", "Ammonizioni",
                              "Espulsioni", "Squalifiche", "Sostituzioni avute",
                              "Sostituzioni fatte", "Minuti giocati"}));
        // Every grid row after the CSV header, totals included, must match the exported rows cell
        // by cell.
        QCOMPARE(rows.mid(1), shown);
        QVERIFY(msgs.last().text.startsWith(QStringLiteral("Carriera esportata nel file")));
    }
};

VELMORA_TEST(CareerTest)
#include "tst_career.moc"
