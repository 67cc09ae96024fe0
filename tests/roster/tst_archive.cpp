/*
 * Tests the Archivio menu of the roster window: its place and entries, the roster, games and
 * certificate CSV exports, the PDF report, failed exports, and backup and restore. FileAnswers and
 * MsgRecorder script the file dialogs and message boxes and keep every call for checking. club()
 * builds season 2024 with a SERIE D championship, five players whose names a CSV must quote and
 * one game, plus a COPPA game that must stay out. Each CSV is read back with readCsv and compared
 * with the grid or the data layer. The failure cases check that the folder, store and photos stay
 * as they were.
 */
#include "printing/Pdf.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "data/Certificates.h"
#include "data/Games.h"
#include "demo/DemoClub.h"
#include "roster/ArchiveMenu.h"
#include "roster/Form1.h"
#include "roster/PlayerCard.h"
#include "support/CsvReader.h"
#include "support/Drive.h"
#include "support/Dump.h"
#include "support/Fixture.h"
#include "support/Mounts.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "ui/FileDialogs.h"
#include "ui/Grid.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <unistd.h>

#include <memory>
#include <optional>

namespace {

// Answers the file and folder dialogs from a script and keeps every call.
struct FileAnswers {
    // Every dialog call, in order. Answers are handed out from the front, and an empty string is
    // given once they run out.
    QList<ui::FileCall> calls;
    QStringList answers;
    FileAnswers()
    {
        // The handler is installed for the object's lifetime and cleared by the destructor, so
        // each test's script ends with the test.
        ui::setFileHandler([this](const ui::FileCall &call) {
            calls << call;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~FileAnswers() { ui::setFileHandler({}); }
};

// Gives an empty array when the file cannot be opened, so a missing file never equals any
// non-empty content that was expected.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the main window shows of the roster: name, birth date, role and the eight figures.
QList<QStringList> shownRoster(const Grid &grid)
{
    QList<QStringList> rows;
    // Row 0 is skipped, and columns 2 to 12 give eleven cells per row. Columns 0 and 1 are left
    // out, just as the exported header leaves them out.
    for (int r = 1; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 2; c <= 12; ++c)
            row << grid.TextMatrix(r, c);
        rows << row;
    }
    return rows;
}

// The exported roster header: one title per column that shownRoster takes, in the same order.
const QStringList rosterHeader{
    "Nome",          "Data di nascita", "Ruolo",       "Presenze",           "Reti",
    "Ammonizioni",   "Espulsioni",      "Squalifiche", "Sostituzioni avute", "Sostituzioni fatte",
    "Minuti giocati"};

} // namespace

class ArchiveTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> fx;
    // Id of the SERIE D championship, set by club() or formulasAreWrittenAsText and used with
    // data::gamesTable.
    int camp = 0;

    // A season and championship with players whose names a CSV must quote, and one game.
    void club()
    {
        fx->addSeason(2024);
        camp = fx->addChampionship(QStringLiteral("SERIE D"));
        // The names hold a semicolon, double quotes, an apostrophe, accented letters and a line
        // break.
        const QStringList names{"ROSSI; MARIO", "\"IL BOMBER\" NERI", "D'ANGELO NICCOLÒ",
                                "ÈLIA CORRÀ", "DUE\nRIGHE"};
        QList<int> players;
        for (int i = 0; i < names.size(); ++i)
            players << fx->enrol(
                fx->addPerson(names.at(i), QStringLiteral("199%1-02-0%2").arg(i).arg(i + 1)), 2024,
                camp, QStringLiteral("C"));
        // The last argument, 3, comes back as the sixth field of each row in the games CSV.
        const int game = fx->addGame(2024, camp, QStringLiteral("2024-09-08"), 3);
        // ROSSI starts and scores at 12, which gives him 1 presence, 1 goal and 90 minutes. NERI
        // is booked at 40.
        fx->addGameRow(game, players.at(0), QStringLiteral("TIT"));
        fx->addGameRow(game, players.at(0), QStringLiteral("RETE"), 12);
        fx->addGameRow(game, players.at(1), QStringLiteral("AMM"), 40);
        // Another championship's game stays out of this one's export.
        const int other = fx->addChampionship(QStringLiteral("COPPA"));
        fx->addGame(2024, other, QStringLiteral("2024-10-01"));
    }

private slots:
    void init() { fx = std::make_unique<Fixture>(); }
    void cleanup()
    {
        QVERIFY(fx->noWindowsLeft());
        fx.reset();
    }

    void menuComesFirst()
    {
        Form1 form;
        const QList<QAction *> menus = form.menuBar()->actions();
        QVERIFY(!menus.isEmpty());
        // The archive menu must be the first entry of the menu bar.
        QCOMPARE(menus.first()->menu(), form.archive->mnuArchivio);
        QCOMPARE(form.archive->mnuArchivio->objectName(), QStringLiteral("mnuArchivio"));
        QCOMPARE(form.archive->mnuArchivio->title(), QStringLiteral("&Archivio"));
        QStringList texts;
        for (QAction *a : form.archive->mnuArchivio->actions())
            if (!a->isSeparator())
                texts << a->objectName() + QLatin1Char('=') + a->text();
        // Object names and texts in menu order, with separators skipped.
        QCOMPARE(texts,
                 (QStringList{"mnuBackup=&Backup...", "mnuRipristina=&Ripristina...",
                              "mnuEsportaCsv=&Esporta rosa CSV...", "mnuEsportaPdf=Esporta &PDF...",
                              "mnuEsportaGare=Esporta &gare CSV...",
                              "mnuEsportaCertificati=Esporta scadenze &certificati CSV...",
                              "mnuModifiche=&Modifiche recenti...", "mnuDatabase=&Database..."}));
    }

    void exportsNeedASelection_data()
    {
        QTest::addColumn<QString>("action");
        // One row for each of the four exports that depend on the selection.
        for (const char *a :
             {"mnuEsportaCsv", "mnuEsportaPdf", "mnuEsportaGare", "mnuEsportaCertificati"})
            QTest::newRow(a) << a;
    }
    void exportsNeedASelection()
    {
        QFETCH(QString, action);
        // There is a season but no championship, so each export must stop at a warning before any
        // file dialog.
        fx->addSeason(2024); // a season, but no championship
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        form.findChild<QAction *>(action)->trigger();
        QCOMPARE(msgs.texts(), QStringList{"Selezionare prima STAGIONE e CAMPIONATO"});
        QCOMPARE(msgs.last().title, QStringLiteral("AVVISO"));
        QVERIFY(files.calls.isEmpty());
    }

    // The file holds what the window shows, in its order, and reads back whole.
    void rosterCsvReadsBackAsShown()
    {
        club();
        Form1 form;
        QVERIFY(drive::activate(form));
        drive::clickWidget(*form.Opt_1); // by age: the file follows the window's order
        const QList<QStringList> shown = shownRoster(*form.Fgrid);
        // Five players. ROSSI's row reads: born 01/02/1990, role C, one presence, one goal, 90
        // minutes, and an empty Squalifiche cell.
        QCOMPARE(shown.size(), 5);
        QVERIFY(shown.contains(QStringList{"ROSSI; MARIO", "01/02/1990", "C", "1", "1", "0", "0",
                                           "", "0", "0", "90"}));

        MsgRecorder msgs;
        FileAnswers files;
        const QString path = fx->dir() + QStringLiteral("/rosa.csv");
        files.answers << path;
        form.archive->mnuEsportaCsv->trigger();

        QCOMPARE(files.calls.size(), 1);
        // The proposed file name carries the season as 2024-25 and the championship name.
        QCOMPARE(QFileInfo(files.calls.first().start).fileName(),
                 QStringLiteral("Rosa 2024-25 SERIE D.csv"));
        const QByteArray bytes = contents(path);
        // The file opens with the byte prefix shown, followed by the semicolon-separated header.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Nome;Data di nascita;Ruolo;Presenze;"));
        // The name containing a semicolon is quoted, the fields are joined by semicolons, and the
        // line ends with CR LF.
        QVERIFY(bytes.contains("\"ROSSI; MARIO\";01/02/1990;C;1;1;0;0;;0;0;90\r\n"));
        // Reading the file back gives exactly the header and the rows the window shows, line
        // breaks and quotes included.
        QCOMPARE(readCsv(bytes), QList<QStringList>{rosterHeader} + shown);
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
        QVERIFY2(msgs.last().text.contains(QDir::toNativeSeparators(path)),
                 qPrintable(msgs.last().text));
        // Only the chosen file is left in the folder, with nothing written beside it.
        QCOMPARE(QDir(fx->dir()).entryList(QDir::Files), QStringList{"rosa.csv"});
        form.close();
    }

    // Every person of the season once, by expiry: the expired first, those without last.
    void certificatesCsvListsTheSeasonByExpiry()
    {
        club();
        // Today is fixed at 1 October 2024. Against it, 30/09/2024 counts as expired, 20/10/2024
        // as expiring and 01/03/2025 as valid.
        core::setToday(QDate(2024, 10, 1));
        const auto person = [this](const char *name) {
            return fx
                ->scalar(QStringLiteral("SELECT IdAna FROM Anagrafica WHERE Nome=?"),
                         {QString::fromUtf8(name)})
                .toInt();
        };
        data::saveCertificateExpiry(person("ROSSI; MARIO"), QDate(2025, 3, 1));
        data::saveCertificateExpiry(person("ÈLIA CORRÀ"), QDate(2024, 9, 30));
        data::saveCertificateExpiry(person("D'ANGELO NICCOLÒ"), QDate(2024, 10, 20));
        // enrolled twice in the season, listed once
        fx->enrol(person("ROSSI; MARIO"), 2024,
                  fx->scalar(QStringLiteral("SELECT max(Id) FROM Campionati")).toInt());
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        const QString path = fx->dir() + QStringLiteral("/certificati.csv");
        files.answers << path;
        form.archive->mnuEsportaCertificati->trigger();
        // Cleared with a null date right after the export, before any check that could fail and
        // leave the date fixed.
        core::setToday(QDate());
        QCOMPARE(QFileInfo(files.calls.value(0).start).fileName(),
                 QStringLiteral("Certificati 2024-25.csv"));
        // ROSSI, enrolled in two championships, appears once. The two players with no expiry date
        // come last, as Mancante.
        QCOMPARE(readCsv(contents(path)),
                 (QList<QStringList>{{"Nome", "Scadenza certificato", "Stato"},
                                     {"ÈLIA CORRÀ", "30/09/2024", "Scaduto"},
                                     {"D'ANGELO NICCOLÒ", "20/10/2024", "In scadenza"},
                                     {"ROSSI; MARIO", "01/03/2025", "Valido"},
                                     {"\"IL BOMBER\" NERI", "", "Mancante"},
                                     {"DUE\nRIGHE", "", "Mancante"}}));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
        form.close();
    }

    void gamesCsvHoldsTheSelectionsGames()
    {
        club();
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        const QString path = fx->dir() + QStringLiteral("/gare.csv");
        files.answers << path;
        form.archive->mnuEsportaGare->trigger();

        QCOMPARE(QFileInfo(files.calls.value(0).start).fileName(),
                 QStringLiteral("Gare 2024-25 SERIE D.csv"));
        const QList<QStringList> rows = readCsv(contents(path));
        // The file matches data::gamesTable for the same season and championship, header included.
        QCOMPARE(rows, data::gamesTable(2024, camp));
        const QStringList game{"08/09/2024", "CASA", "OSPITI", "0", "0", "3"};
        // Each event row repeats the game's fields. The TIT row gives no line, and the COPPA game
        // is left out.
        QCOMPARE(rows.mid(1),
                 (QList<QStringList>{
                     game + QStringList{"Rete", "12", "ROSSI; MARIO", ""},
                     game + QStringList{"Ammonizione", "40", "\"IL BOMBER\" NERI", ""}}));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
    }

    // Names that a spreadsheet would run as formulas reach it as text, behind an apostrophe;
    // figures stay numbers, a negative one too.
    void formulasAreWrittenAsText()
    {
        fx->addSeason(2024);
        camp = fx->addChampionship(QStringLiteral("SERIE D"));
        // Each name begins with one of =, +, - or @.
        const QStringList formulas{"=HYPERLINK(\"http://x\",\"y\")", "+cmd|' /C calc'!A0", "-2+3",
                                   "@SUM(1)"};
        QList<int> players;
        for (const QString &name : formulas)
            players << fx->enrol(fx->addPerson(name), 2024, camp, QStringLiteral("C"));
        // The player named "-2+3" gets -1 disqualifications, to show a negative figure.
        fx->sql(QStringLiteral("UPDATE Giocatori SET Squalifiche=-1 WHERE IdGio=?"),
                {players.at(2)});
        const int first = fx->addGame(2024, camp, QStringLiteral("2024-09-08"), 3);
        const int second = fx->addGame(2024, camp, QStringLiteral("2024-09-15"), 2);
        // The team names of both games are formulas too, and the second game's GolA is -1.
        fx->sql(QStringLiteral("UPDATE Gare SET SqA=?,SqB=? WHERE IdGara=?"),
                {formulas.at(0), formulas.at(1), first});
        fx->sql(QStringLiteral("UPDATE Gare SET SqA=?,SqB=?,GolA=-1 WHERE IdGara=?"),
                {formulas.at(2), formulas.at(3), second});
        // Every player scores in the first game, at minutes 10 to 13. The second game has no
        // events.
        for (int i = 0; i < formulas.size(); ++i)
            fx->addGameRow(first, players.at(i), QStringLiteral("RETE"), 10 + i);

        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        const QString roster = fx->dir() + QStringLiteral("/rosa.csv");
        const QString games = fx->dir() + QStringLiteral("/gare.csv");
        // The answers are used in order: the roster export first, then the games export.
        files.answers << roster << games;
        form.archive->mnuEsportaCsv->trigger();
        form.archive->mnuEsportaGare->trigger();

        QList<QStringList> shown = shownRoster(*form.Fgrid);
        QCOMPARE(shown.size(), 4);
        // Each shown name is one of the formulas. The expected file row has it behind an
        // apostrophe.
        for (QStringList &row : shown) {
            QVERIFY2(formulas.contains(row.at(0)), qPrintable(row.at(0)));
            row[0].prepend(QLatin1Char('\''));
        }
        // In the "-2+3" row the -1 stays a bare number, with no apostrophe.
        QVERIFY(
            shown.contains(QStringList{"'-2+3", "", "C", "0", "1", "0", "0", "-1", "0", "0", "0"}));
        QCOMPARE(readCsv(contents(roster)), QList<QStringList>{rosterHeader} + shown);

        // Builds a game's team and score fields: both team names behind an apostrophe, the goals
        // split on the space, then the added figure.
        const auto game = [&](int a, int b, const QString &goals, const QString &added) {
            return QStringList{"'" + formulas.at(a), "'" + formulas.at(b)} + goals.split(u' ') +
                   QStringList{added};
        };
        QList<QStringList> expected;
        for (int i = 0; i < formulas.size(); ++i)
            expected << QStringList{"08/09/2024"} + game(0, 1, "0 0", "3") +
                            QStringList{"Rete", QString::number(10 + i), "'" + formulas.at(i), ""};
        // The second game has no events but still gives one row, with its four event fields empty
        // and GolA written as -1.
        expected << QStringList{"15/09/2024"} + game(2, 3, "-1 0", "2") +
                        QStringList{"", "", "", ""};
        QCOMPARE(readCsv(contents(games)).mid(1), expected);
        // One information box for each of the two exports.
        QCOMPARE(msgs.calls.size(), 2);
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
    }

    // The report drawn as for printing, read back from the file as a viewer shows it.
    void pdfHoldsTheReport()
    {
        club();
        // A name as long as the registry takes is cut short of the figures of its row.
        const QString longName = QStringLiteral("SANTAMARIA DELL'ÀNCORA DE' SANCTIS ").repeated(3);
        const int game = fx->addGame(2024, camp, QStringLiteral("2024-09-15"));
        // Repeated three times, the text is 105 characters long, so left(100) keeps its first 100.
        const int player =
            fx->enrol(fx->addPerson(longName.left(100)), 2024, camp, QStringLiteral("A"));
        // He starts, is booked at 20 and scores at 60.
        fx->addGameRow(game, player, QStringLiteral("TIT"));
        fx->addGameRow(game, player, QStringLiteral("AMM"), 20);
        fx->addGameRow(game, player, QStringLiteral("RETE"), 60);
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        const QString path = fx->dir() + QStringLiteral("/rosa.pdf");
        files.answers << path;
        form.archive->mnuEsportaPdf->trigger();

        QCOMPARE(QFileInfo(files.calls.value(0).start).fileName(),
                 QStringLiteral("Rosa 2024-25 SERIE D.pdf"));
        // The whole report fits on one page.
        QCOMPARE(pdf::info(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = pdf::text(path).simplified();
        QVERIFY2(text.contains(QStringLiteral("STAGIONE 2024-25 - SERIE D")), qPrintable(text));
        for (const QString &name : QStringList{"ROSSI; MARIO", "D'ANGELO NICCOLÒ", "ÈLIA CORRÀ"})
            QVERIFY2(text.contains(name), qPrintable(name));
        // Collects the long name's cells from column 4 (the role) to column 12 and drops the empty
        // ones. They begin with role A, one presence and one goal.
        QStringList figures;
        for (int r = 1; r < form.Fgrid->Rows(); ++r)
            if (form.Fgrid->TextMatrix(r, 2) == longName.left(100))
                for (int c = 4; c <= 12; ++c)
                    figures << form.Fgrid->TextMatrix(r, c);
        figures.removeAll(QString());
        QCOMPARE(figures.mid(0, 3), (QStringList{"A", "1", "1"}));
        // A PDF line matches when it ends with an ellipsis and these figures, and holds more than
        // 20 characters before them. That text must also begin the long name, which shows the name
        // was cut rather than wrapped or dropped.
        const QString tail = QStringLiteral("… ") + figures.join(QLatin1Char(' '));
        bool found = false;
        for (const QString &line : pdf::text(path).split(QLatin1Char('\n'))) {
            const QString row = line.simplified();
            if (row.endsWith(tail) && row.size() > tail.size() + 20 &&
                longName.startsWith(row.chopped(tail.size())))
                found = true;
        }
        QVERIFY2(found, qPrintable(pdf::text(path)));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
        // Only rosa.pdf is left in the folder.
        QCOMPARE(QDir(fx->dir()).entryList(QDir::Files), QStringList{"rosa.pdf"});
    }

    // A file that cannot be written: the reason in an "Errore" box, and no file at all.
    void failedExportLeavesNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("obstacle");
        // Three exports times three obstacles gives nine rows.
        for (const char *a : {"mnuEsportaCsv", "mnuEsportaPdf", "mnuEsportaGare"})
            for (const char *o : {"under a file", "name taken by a folder", "read-only folder"})
                QTest::addRow("%s, %s", a, o) << a << o;
    }
    void failedExportLeavesNothing()
    {
        QFETCH(QString, action);
        QFETCH(QString, obstacle);
        club();
        const QString folder = fx->dir() + QStringLiteral("/esporta");
        QVERIFY(QDir().mkpath(folder));
        QString path = folder + QStringLiteral("/rosa.out");
        if (obstacle == "under a file") {
            // A plain file sits where the target's parent folder should be. The QFile closes when
            // the block ends.
            QFile blocker(folder + QStringLiteral("/file"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            path = blocker.fileName() + QStringLiteral("/rosa.out");
        } else if (obstacle == "name taken by a folder") {
            // A folder already exists at the target's own path.
            QVERIFY(QDir().mkpath(path));
        }
        std::optional<TestMount> readOnly;
        if (obstacle == "read-only folder") {
            // Read and execute only. If the user can still write, which the access check shows,
            // the rights are restored and a read-only mount is used, or the test is skipped when
            // no mount can be made.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            if (::access(QFile::encodeName(folder).constData(), W_OK) == 0) {
                // Root writes anyway: a folder mounted read-only stops even root.
                QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                if (!TestMount::possible())
                    QSKIP("the folder stays writable for this user");
                readOnly.emplace(TestMount::readOnly(folder));
                QVERIFY(readOnly->ok());
            }
        }
        // Hidden entries are listed too, so a leftover hidden file would also fail the comparison.
        const QStringList before =
            QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        files.answers << path;
        form.findChild<QAction *>(action)->trigger();
        // Write rights are restored right after the export, before any check that could fail, so
        // the folder can be removed afterwards.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs.last().icon, ui::Icon::Critical);
        // The message gives the native path, a colon and then a reason. It must not end at the
        // colon, so the reason is not empty.
        QVERIFY2(msgs.last().text.contains(QDir::toNativeSeparators(path) + QStringLiteral(": ")),
                 qPrintable(msgs.last().text));
        QVERIFY2(!msgs.last().text.endsWith(QStringLiteral(": ")), qPrintable(msgs.last().text));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 before);
        // Nothing at the path is a file; a folder at that path, as in one of the cases, still
        // passes.
        QVERIFY(!QFileInfo(path).isFile());
    }

    // A backup from the menu, changes, then the restore from the menu: every table and photo
    // as at the backup, and the window showing the restored seasons.
    void backupThenRestoreGivesTheDataBack()
    {
        demo::Options small;
        small.seasons = 2;
        small.players = 18;
        small.games = 3;
        QCOMPARE(demo::buildClub(small), QString());
        writePhoto(1, "foto di uno");
        writePhoto(2, "foto di due");
        // The store is dumped before the backup, to compare with the store after the restore.
        const QString before = storeDump();

        Form1 form;
        QVERIFY(drive::activate(form));
        const QStringList seasons = entries(*form.ComboStag);
        const QStringList championships = entries(*form.ComboCamp);
        ModalHook hook;
        MsgRecorder msgs;
        FileAnswers files;
        const QString chosen = fx->dir() + QStringLiteral("/chiavetta");
        QVERIFY(QDir().mkpath(chosen));
        files.answers << chosen;
        form.archive->mnuBackup->trigger();

        // The backup asks for a folder, not a file.
        QCOMPARE(files.calls.value(0).kind, ui::FileCall::Kind::Folder);
        // Exactly one subfolder is made inside the chosen folder, and its name begins with the
        // backup prefix.
        const QStringList made = QDir(chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(made.size(), 1);
        QVERIFY2(made.first().startsWith(QStringLiteral("Velmora backup ")),
                 qPrintable(made.first()));
        const QString backup = chosen + QLatin1Char('/') + made.first();
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
        QVERIFY(msgs.last().text.contains(QDir::toNativeSeparators(backup)));

        // Changes made after the backup: game rows with an even rowid are deleted, person 1 is
        // renamed, season 2040 is added, photo 1 is removed, photo 2 is rewritten, photo 7 is
        // added and every championship is renamed.
        fx->sql(QStringLiteral("DELETE FROM DatiGare WHERE rowid % 2 = 0"));
        fx->sql(QStringLiteral("UPDATE Anagrafica SET Nome='CAMBIATO' WHERE IdAna=1"));
        fx->addSeason(2040);
        QVERIFY(dropPhoto(1));
        writePhoto(2, "un'altra foto");
        writePhoto(7, "foto in più");
        fx->sql(QStringLiteral("UPDATE Campionati SET Nome='RINOMINATO'"));
        // The windows close at once; the selectors now show the changes.
        form.mnuStag->trigger();
        form.mnuCamp->trigger();
        // The newest season, 2040-41, is now the selected one.
        QCOMPARE(form.ComboStag->currentText(), QStringLiteral("2040-41"));
        QCOMPARE(form.ComboCamp->currentText(), QStringLiteral("RINOMINATO"));

        msgs.clear();
        // A Yes is scripted for the question, and the backup folder is given to the dialog.
        msgs.answers << ui::Answer::Yes;
        files.answers << backup;
        form.archive->mnuRipristina->trigger();

        // The question, then the information box.
        QCOMPARE(msgs.calls.size(), 2);
        const ui::MsgCall question = msgs.calls.first();
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.icon, ui::Icon::Question);
        // The second button, No, is the default.
        QVERIFY(question.defaultSecond);
        // The question names today's date, the date the backup was made.
        QVERIFY2(
            question.text.contains(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))),
            qPrintable(question.text));
        QCOMPARE(msgs.last().icon, ui::Icon::Information);
        QCOMPARE(storeDump(), before);
        QCOMPARE(photo(1), QByteArray("foto di uno"));
        QCOMPARE(photo(2), QByteArray("foto di due"));
        // Photo 7 was written after the backup, so after the restore it is gone; the helper
        // reports a missing photo as "missing".
        QCOMPARE(photo(7), QByteArray("missing"));
        // The window shows the restored club, from its newest season on.
        QCOMPARE(entries(*form.ComboStag), seasons);
        QCOMPARE(form.ComboStag->currentText(), seasons.last());
        // The selection is set to the newest season and the first championship.
        QCOMPARE(Module1::selectedSeasonName, seasons.last());
        QCOMPARE(entries(*form.ComboCamp), championships);
        QCOMPARE(Module1::selectedChampionshipName, championships.first());
        // The header row plus the demo club's 18 players.
        QCOMPARE(form.Fgrid->Rows(), 1 + small.players);
        // What was there before is kept in a backup of its own.
        const QStringList kept =
            QDir(QStringLiteral("Dati/Backup"))
                .entryList({QStringLiteral("prima del ripristino *")}, QDir::Dirs);
        // Exactly one such backup is made by the restore.
        QCOMPARE(kept.size(), 1);
        form.close();
    }

    // A backup that fails a check, or a No to the question: nothing changes.
    void refusedRestoreChangesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason"); // empty: the question is asked and answered No
        // Each row damages the backup in one way: the store file is removed, overwritten with
        // text, or changed by SQL statements. The last row leaves the backup intact and only
        // answers No.
        QTest::newRow("not a backup") << "no store"
                                      << "non contiene un backup";
        QTest::newRow("damaged store") << "text"
                                       << "non è utilizzabile";
        QTest::newRow("a table of another shape")
            << "DROP TABLE Gare;CREATE TABLE Gare (x)"
            << "nella tabella Gare mancano le colonne IdGara, Stagione";
        QTest::newRow("answered No") << ""
                                     << "";
    }
    void refusedRestoreChangesNothing()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        club();
        writePhoto(1, "foto di uno");
        Form1 form;
        ModalHook hook;
        MsgRecorder msgs;
        FileAnswers files;
        const QString chosen = fx->dir() + QStringLiteral("/copie");
        QVERIFY(QDir().mkpath(chosen));
        files.answers << chosen;
        form.archive->mnuBackup->trigger();
        const QString backup = chosen + QLatin1Char('/') +
                               QDir(chosen).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
        // The SQL statements are split on semicolons and run on the backup's store.
        if (damage == "no store") {
            QVERIFY(QFile::remove(backup + QStringLiteral("/Velmora.mdb")));
        } else if (damage == "text") {
            QFile f(backup + QStringLiteral("/Velmora.mdb"));
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("solo testo");
        } else if (!damage.isEmpty()) {
            runOnStore(backup + QStringLiteral("/Velmora.mdb"), damage.split(QLatin1Char(';')));
        }
        // Changes made after the backup. mnuStag reloads the seasons, and the snapshot is taken
        // only after it.
        fx->addSeason(2030);
        writePhoto(1, "foto nuova");
        form.mnuStag->trigger();
        const QString dumped = storeDump();
        const QStringList seasons = entries(*form.ComboStag);

        msgs.clear();
        files.answers << backup;
        form.archive->mnuRipristina->trigger(); // with no answer scripted, the question gets No

        // Only one box appears: the question, or the error that replaces it.
        QCOMPARE(msgs.calls.size(), 1);
        if (reason.isEmpty()) {
            QCOMPARE(msgs.last().buttons, ui::Buttons::YesNo);
            QVERIFY(msgs.last().defaultSecond);
        } else {
            QCOMPARE(msgs.last().title, QStringLiteral("Errore"));
            QCOMPARE(msgs.last().icon, ui::Icon::Critical);
            QVERIFY2(msgs.last().text.contains(reason), qPrintable(msgs.last().text));
            QVERIFY(msgs.last().text.endsWith(
                QStringLiteral("I dati e le foto sono rimasti quelli di prima.")));
        }
        QCOMPARE(storeDump(), dumped);
        QCOMPARE(photo(1), QByteArray("foto nuova"));
        QCOMPARE(entries(*form.ComboStag), seasons);
        // No backup of the earlier data is made, since the restore never began.
        QVERIFY(!QFileInfo::exists(QStringLiteral("Dati/Backup")));
    }

    // Rows of a backup that point nowhere are counted in the question, so that the user
    // decides knowing them.
    void questionCountsStrayRows()
    {
        club();
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        files.answers << fx->dir();
        form.archive->mnuBackup->trigger();
        const QString backup =
            fx->dir() + QLatin1Char('/') +
            QDir(fx->dir()).entryList({QStringLiteral("Velmora backup *")}, QDir::Dirs).value(0);
        // Adds a game row for game 99 and a player row for person 99, neither of which exists,
        // which makes the two stray rows. It then sets GolA to -2 in both of the games club()
        // made, which makes the two invalid results.
        runOnStore(backup + QStringLiteral("/Velmora.mdb"),
                   {"INSERT INTO DatiGare (Valid,IdGara,IdGio,Tipo) VALUES (1,99,1,'RETE')",
                    "INSERT INTO Giocatori (IdAna,Stagione,Camp) VALUES (99,2024,1)",
                    "UPDATE Gare SET GolA=-2"});
        msgs.clear();
        files.answers << backup;
        form.archive->mnuRipristina->trigger(); // answered No
        QCOMPARE(msgs.calls.size(), 1);
        QVERIFY2(msgs.last().text.endsWith(
                     QStringLiteral("\n\nIl backup contiene 2 righe incoerenti, che saranno "
                                    "ignorate dalle statistiche.\n\nIl backup contiene 2 date o "
                                    "risultati non validi.")),
                 qPrintable(msgs.last().text));
        QCOMPARE(msgs.last().buttons, ui::Buttons::YesNo);
    }

    // The card's changes are offered for saving before the data under them is replaced;
    // cancelling stays with the card and asks for no backup.
    void restoreLeavesTheCardFirst()
    {
        club();
        Form1 form;
        QVERIFY(drive::activate(form));
        QVERIFY(drive::clickRow(*form.Fgrid, 1));
        drive::type(*form.card->TxtPeso, QStringLiteral("82"));
        QVERIFY(form.card->modified());
        MsgRecorder msgs;
        FileAnswers files;
        // Cancel answers the question about saving the card's changes.
        msgs.answers << ui::Answer::Cancel;
        form.archive->mnuRipristina->trigger();
        QCOMPARE(msgs.texts(), QStringList{"Salvare le modifiche apportate ?"});
        QVERIFY(files.calls.isEmpty());
        QVERIFY(form.card->modified());
        QCOMPARE(form.card->TxtPeso->text(), QStringLiteral("82"));

        // A No is scripted for the save question the still-modified card may raise on close, so
        // the window closes without saving.
        msgs.answers << ui::Answer::No;
        form.close();
    }

    void failedBackupIsReported()
    {
        club();
        // A plain file is given where the backup expects a folder.
        QFile blocker(fx->dir() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Form1 form;
        MsgRecorder msgs;
        FileAnswers files;
        files.answers << blocker.fileName();
        form.archive->mnuBackup->trigger();
        QCOMPARE(msgs.calls.size(), 1);
        QCOMPARE(msgs.last().title, QStringLiteral("Errore"));
        QCOMPARE(msgs.last().icon, ui::Icon::Critical);
        // The heading is 22 characters long, so more than 30 in all means a reason follows it.
        QVERIFY2(msgs.last().text.startsWith(QStringLiteral("Backup non riuscito.\n\n")) &&
                     msgs.last().text.size() > 30,
                 qPrintable(msgs.last().text));
        // Only the fixture's Dati folder and the blocking file remain; no partial backup is left.
        QCOMPARE(QDir(fx->dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{"Dati", "file"}));
    }
};

VELMORA_TEST(ArchiveTest)
#include "tst_archive.moc"
