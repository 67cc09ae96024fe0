/*
 * Builds the Archivio menu on the main window's menu bar and runs its entries. These cover backup
 * and restore of the club's data, CSV and PDF exports of the roster, games and certificate
 * expiries, and two modal windows. The owner supplies Hooks: leaveCard runs before a restore,
 * restored runs after one, and selectionMade runs before each export. The roster exports read the
 * passed grid as it stands. Every export goes through exportTo, which asks for a path, runs a
 * writer and reports how it went.
 */
#include "roster/ArchiveMenu.h"

#include "app/Module1.h"
#include "core/Csv.h"
#include "core/Dates.h"
#include "data/Backup.h"
#include "data/Certificates.h"
#include "data/Database.h"
#include "data/Games.h"
#include "data/Restore.h"
#include "printing/RosterPrint.h"
#include "roster/FrmModifiche.h"
#include "store/FrmDatabase.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <functional>

namespace {

const QString backupTitle = QStringLiteral("Backup");
const QString restoreTitle = QStringLiteral("Ripristino");
const QString exportTitle = QStringLiteral("Esportazione");

// Whether the data is still that of before is what the user needs to know next.
void restoreFailed(const QString &reason, bool unchanged)
{
    // For example, a failed check passes unchanged as true, so the user reads that data and photos
    // are the same as before.
    ui::msgBox(QStringLiteral("Ripristino non eseguito.\n\n") + reason +
                   (unchanged ? QStringLiteral("\n\nI dati e le foto sono rimasti quelli di prima.")
                              : QStringLiteral("\n\nChiudere Velmora: al prossimo avvio i dati "
                                               "di prima saranno rimessi al loro posto.")),
               ui::OkOnly | ui::Critical, ui::texts::errorTitle);
}

QString shown(const QString &path)
{
    // Messages show the absolute path with the platform's separators.
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// Holds the texts one export shows: the save dialog's caption, the suggested file name, the
// filter, and the messages for success and failure.
struct ExportTexts {
    QString caption, suggestedName, filter, done, failed;
};

// Asks where, writes there, and tells how it went. write returns the reason of a failure.
void exportTo(const ExportTexts &t, const std::function<QString(const QString &)> &write)
{
    // The suggested name goes through printing::fileSafe first. An empty path means the user
    // cancelled, so nothing is written or shown.
    const QString path = ui::saveFileName(t.caption, printing::fileSafe(t.suggestedName), t.filter);
    if (path.isEmpty())
        return;
    // An empty string from write means success; any other string is shown after the failure text.
    const QString error = write(path);
    if (!error.isEmpty()) {
        ui::msgBox(t.failed + QStringLiteral(".\n\n") + error, ui::OkOnly | ui::Critical,
                   ui::texts::errorTitle);
        return;
    }
    ui::msgBox(t.done + QStringLiteral(" nel file\n") + shown(path), ui::Information, exportTitle);
}

} // namespace

// As a child of the window, this object lives as long as the window does. m_window and m_roster
// are references, so both must outlive it.
ArchiveMenu::ArchiveMenu(QMainWindow &window, const Grid &roster, Hooks hooks)
    : QObject(&window), m_window(window), m_roster(roster), m_hooks(std::move(hooks))
{
    mnuArchivio = window.menuBar()->addMenu(QStringLiteral("&Archivio"));
    mnuArchivio->setObjectName(QStringLiteral("mnuArchivio"));
    mnuBackup = ui::named(mnuArchivio->addAction(QStringLiteral("&Backup...")), "mnuBackup");
    mnuRipristina =
        ui::named(mnuArchivio->addAction(QStringLiteral("&Ripristina...")), "mnuRipristina");
    mnuArchivio->addSeparator();
    mnuEsportaCsv =
        ui::named(mnuArchivio->addAction(QStringLiteral("&Esporta rosa CSV...")), "mnuEsportaCsv");
    mnuEsportaPdf =
        ui::named(mnuArchivio->addAction(QStringLiteral("Esporta &PDF...")), "mnuEsportaPdf");
    mnuEsportaGare =
        ui::named(mnuArchivio->addAction(QStringLiteral("Esporta &gare CSV...")), "mnuEsportaGare");
    mnuEsportaCertificati =
        ui::named(mnuArchivio->addAction(QStringLiteral("Esporta scadenze &certificati CSV...")),
                  "mnuEsportaCertificati");
    mnuArchivio->addSeparator();
    mnuModifiche =
        ui::named(mnuArchivio->addAction(QStringLiteral("&Modifiche recenti...")), "mnuModifiche");
    mnuDatabase = ui::named(mnuArchivio->addAction(QStringLiteral("&Database...")), "mnuDatabase");

    // A restore replaces the whole club for every PC: on a server only the secretary's login
    // may, and the others are told why the entry is closed.
    if (!data::mayRestore()) {
        // The tooltip that explains the closed entry only appears because tooltips are turned on
        // for the whole menu, which QMenu leaves off by default.
        mnuRipristina->setEnabled(false);
        mnuRipristina->setToolTip(
            QStringLiteral("L'utente collegato al server non ha il permesso di ripristinare un "
                           "backup: il ripristino è riservato alla segreteria."));
        mnuArchivio->setToolTipsVisible(true);
    }

    connect(mnuBackup, &QAction::triggered, this, &ArchiveMenu::mnuBackup_Click);
    connect(mnuRipristina, &QAction::triggered, this, &ArchiveMenu::mnuRipristina_Click);
    connect(mnuEsportaCsv, &QAction::triggered, this, &ArchiveMenu::mnuEsportaCsv_Click);
    connect(mnuEsportaPdf, &QAction::triggered, this, &ArchiveMenu::mnuEsportaPdf_Click);
    connect(mnuEsportaGare, &QAction::triggered, this, &ArchiveMenu::mnuEsportaGare_Click);
    connect(mnuEsportaCertificati, &QAction::triggered, this,
            &ArchiveMenu::mnuEsportaCertificati_Click);
    connect(mnuModifiche, &QAction::triggered, this, &ArchiveMenu::mnuModifiche_Click);
    connect(mnuDatabase, &QAction::triggered, this, &ArchiveMenu::mnuDatabase_Click);
}

void ArchiveMenu::mnuModifiche_Click()
{
    // Each of these windows is modal and lives on the stack only for the length of the call.
    FrmModifiche window(&m_window);
    ui::showModal(window);
}

void ArchiveMenu::mnuDatabase_Click()
{
    FrmDatabase window(&m_window);
    ui::showModal(window);
}

// The same copy as the automatic one, into a new folder inside the one the user chooses.
void ArchiveMenu::mnuBackup_Click()
{
    const QString parent = ui::existingFolder(QStringLiteral("Cartella in cui salvare il backup"));
    if (parent.isEmpty())
        return;
    const QDateTime now = QDateTime::currentDateTime();
    // The folder name carries the date and time to the second. The same now value is passed to
    // writeBackup, so the name and the backup agree.
    const QString folder = QDir(parent).filePath(QStringLiteral("Velmora backup ") +
                                                 now.toString(QStringLiteral("yyyy-MM-dd HHmmss")));
    // A non-empty string is the reason the backup failed.
    const QString error = data::writeBackup(folder, now);
    if (!error.isEmpty()) {
        ui::msgBox(QStringLiteral("Backup non riuscito.\n\n") + error, ui::OkOnly | ui::Critical,
                   ui::texts::errorTitle);
        return;
    }
    ui::msgBox(QStringLiteral("Backup salvato nella cartella\n") + shown(folder), ui::Information,
               backupTitle);
}

void ArchiveMenu::mnuRipristina_Click()
{
    // The card's changes are saved or dropped first: the data under them is about to go.
    if (!m_hooks.leaveCard())
        return;
    const QString folder =
        ui::existingFolder(QStringLiteral("Cartella del backup da ripristinare"));
    if (folder.isEmpty())
        return;
    // The folder is checked before the user is asked anything. A failing check has changed
    // nothing, so unchanged is passed as true.
    const data::BackupCheck check = data::checkBackup(folder);
    if (!check.error.isEmpty()) {
        restoreFailed(check.error, true);
        return;
    }
    QString question =
        QStringLiteral("Ripristinare il backup del %1?\n\nI dati attuali e le foto saranno "
                       "sostituiti da quelli del backup; prima ne viene fatta una copia in %2.")
            .arg(check.taken.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")),
                 QDir::toNativeSeparators(data::backupRoot()));
    // Stray rows and invalid values only add warnings to the question; the restore can still go
    // ahead.
    if (check.strayRows > 0)
        question += QStringLiteral("\n\nIl backup contiene %1 righe incoerenti, che saranno "
                                   "ignorate dalle statistiche.")
                        .arg(check.strayRows);
    if (check.invalidValues > 0)
        question += QStringLiteral("\n\nIl backup contiene %1 date o risultati non validi.")
                        .arg(check.invalidValues);
    // DefaultSecond makes No the default button, so pressing Return alone never starts a restore.
    if (ui::msgBox(question, ui::YesNo | ui::Question | ui::DefaultSecond,
                   ui::texts::confirmTitle) != ui::Answer::Yes)
        return;
    // A failure at this stage may have left the data partly replaced, so restored.unchanged
    // decides which advice restoreFailed gives.
    const data::Restored restored = data::restoreBackup(folder, QDateTime::currentDateTime());
    if (!restored.error.isEmpty()) {
        restoreFailed(restored.error, restored.unchanged);
        return;
    }
    // Seasons, championships and rosters are those of the backup now.
    m_hooks.restored();
    // The completion message repeats the backup's date taken from the earlier check.
    ui::msgBox(QStringLiteral("Ripristino completato: i dati sono quelli del backup del ") +
                   check.taken.toString(QStringLiteral("dd/MM/yyyy 'alle' HH:mm")) +
                   QLatin1Char('.'),
               ui::Information, restoreTitle);
}

// The roster as the window shows it, in its order, for a spreadsheet.
void ArchiveMenu::mnuEsportaCsv_Click()
{
    // When selectionMade returns false, the export stops before any dialog opens, and the other
    // exports work the same way.
    if (!m_hooks.selectionMade())
        return;
    // The 11 headings match grid columns 2 to 12 in order, so changing only one side mislabels the
    // file. Grid row 0 is left out because the loop starts at 1.
    QList<QStringList> rows{{"Nome", "Data di nascita", "Ruolo", "Presenze", "Reti", "Ammonizioni",
                             "Espulsioni", "Squalifiche", "Sostituzioni avute",
                             "Sostituzioni fatte", "Minuti giocati"}};
    for (int r = 1; r < m_roster.Rows(); ++r) {
        QStringList row;
        for (int c = 2; c <= 12; ++c)
            row << m_roster.TextMatrix(r, c);
        rows << row;
    }
    // The writer lambda captures rows by reference. exportTo runs it before returning, so rows is
    // still alive when it is used.
    exportTo({QStringLiteral("Esporta rosa CSV"), printing::rosterReportName() + ".csv",
              QStringLiteral("File CSV (*.csv)"), QStringLiteral("Rosa esportata"),
              QStringLiteral("Rosa non esportata")},
             [&](const QString &path) { return core::writeCsv(path, rows); });
}

// The printed report, drawn by the same routine, into a file.
void ArchiveMenu::mnuEsportaPdf_Click()
{
    if (!m_hooks.selectionMade())
        return;
    // The file name comes from printing::rosterReportName, as for the CSV export, and differs only
    // in its extension.
    exportTo({QStringLiteral("Esporta PDF"), printing::rosterReportName() + ".pdf",
              QStringLiteral("File PDF (*.pdf)"), QStringLiteral("Stampa della rosa salvata"),
              QStringLiteral("Stampa della rosa non salvata")},
             [&](const QString &path) { return printing::writeRosterPdf(m_roster, path); });
}

// The games of the selection with their events, one row per goal, card or substitution.
void ArchiveMenu::mnuEsportaGare_Click()
{
    if (!m_hooks.selectionMade())
        return;
    QList<QStringList> rows;
    // ui::guard returns false when the read fails, and in that case no file dialog is shown.
    if (!ui::guard([&] {
            // The rows come straight from gamesTable; no heading row is added here.
            rows = data::gamesTable(Module1::selectedSeason, Module1::selectedChampionship);
        }))
        return;
    // The suggested file name joins the season and championship names.
    exportTo({QStringLiteral("Esporta gare CSV"),
              QStringLiteral("Gare ") + Module1::selectedSeasonName + QLatin1Char(' ') +
                  Module1::selectedChampionshipName + QStringLiteral(".csv"),
              QStringLiteral("File CSV (*.csv)"), QStringLiteral("Gare esportate"),
              QStringLiteral("Gare non esportate")},
             [&](const QString &path) { return core::writeCsv(path, rows); });
}

// Every person enrolled in the season, by the date the certificate expires: those to renew
// first, then those without one.
void ArchiveMenu::mnuEsportaCertificati_Click()
{
    if (!m_hooks.selectionMade())
        return;
    QList<data::SeasonCertificate> people;
    if (!ui::guard([&] { people = data::seasonCertificates(Module1::selectedSeason); }))
        return;
    // Today's date is read once, so every row is judged against the same day.
    const QDate today = core::today();
    QList<QStringList> rows{{"Nome", "Scadenza certificato", "Stato"}};
    for (const data::SeasonCertificate &p : people) {
        // An invalid stored date counts as no certificate.
        const std::optional<QDate> expiry =
            p.expiry.isValid() ? std::optional(p.expiry) : std::nullopt;
        // Mancante is the default and is kept for CertificateState::None, with the date column
        // left empty.
        QString state = QStringLiteral("Mancante");
        switch (data::certificateState(expiry, today)) {
        case data::CertificateState::Expired:
            state = QStringLiteral("Scaduto");
            break;
        case data::CertificateState::Expiring:
            state = QStringLiteral("In scadenza");
            break;
        case data::CertificateState::Valid:
            state = QStringLiteral("Valido");
            break;
        case data::CertificateState::None:
            break;
        }
        // Rows keep the order in which seasonCertificates returned them.
        rows << QStringList{p.name, expiry ? core::formatDate(*expiry) : QString(), state};
    }
    exportTo({QStringLiteral("Esporta scadenze certificati CSV"),
              QStringLiteral("Certificati ") + Module1::selectedSeasonName + QStringLiteral(".csv"),
              QStringLiteral("File CSV (*.csv)"), QStringLiteral("Scadenze esportate"),
              QStringLiteral("Scadenze non esportate")},
             [&](const QString &path) { return core::writeCsv(path, rows); });
}
