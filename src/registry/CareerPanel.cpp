/*
 * Fills the person editor's career grid with one row per enrolment returned by data::career,
 * followed by a totals row, and exports the visible columns as CSV. Carica must run first: it
 * stores the name that the export's file name uses and builds the grid that both handlers read
 * back by column. The click handler leaves the picked season and championship in
 * Module1::askedSeason and Module1::askedChampionship. The export walks the same grid, totals
 * included.
 */
#include "registry/CareerPanel.h"

#include "app/Module1.h"
#include "core/Csv.h"
#include "core/Numbers.h"
#include "core/Season.h"
#include "data/Career.h"
#include "data/Sql.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Columns: 1 and 2 hidden (season number, Campionati.Id), then as the roster's figures, which
// sit in the same columns 5 to 12 there.
enum { ColSeason = 1, ColCamp = 2, ColSeasonName = 3, ColCampName = 4, ColFirstFigure = 5 };
// The eight figures fill columns 5 to 12, so the grid has 5 + 8 = 13 columns.
const int figureCount = 8;

const QString totalCaption = QStringLiteral("Totale");

// What a file name may not hold on the desks the club uses.
QString fileSafe(QString name)
{
    // Each forbidden character becomes '_': "A/B" turns into "A_B".
    for (QChar &c : name)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    return name;
}

} // namespace

CareerPanel::CareerPanel(QWidget *parent) : QGroupBox(QStringLiteral("&Carriera"), parent)
{
    setObjectName(QStringLiteral("Carriera"));
    GridCarriera = ui::named(new Grid(1, 1), "GridCarriera");
    GridCarriera->SetCols(ColFirstFigure + figureCount);
    BtnEsportaCarriera =
        ui::button("BtnEsportaCarriera", QStringLiteral("&Esporta carriera CSV..."));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnEsportaCarriera);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridCarriera, 1);
    layout->addLayout(buttons);

    connect(GridCarriera, &Grid::Click, this, &CareerPanel::GridCarriera_Click);
    connect(BtnEsportaCarriera, &QPushButton::clicked, this,
            &CareerPanel::BtnEsportaCarriera_Click);
}

void CareerPanel::Carica(int idAna, const QString &name)
{
    m_name = name;
    QList<data::CareerRow> career;
    // When the read fails, guard returns false and the grid keeps whatever it showed before.
    if (!ui::guard([&] { career = data::career(idAna); }))
        return;
    QList<QStringList> rows;
    // Zeroed, so a person with no enrolments gets a totals row of zeros.
    int totals[figureCount] = {};
    for (const data::CareerRow &c : career) {
        const data::PlayerFigures &f = c.figures;
        // Squ. as the roster shows it: the stored suspensions, summed where they are a number.
        const int figures[figureCount] = {f.presences,
                                          f.goals,
                                          f.cautions,
                                          f.sendingsOff,
                                          core::wholeNumber(data::text(c.suspensions)),
                                          f.substituted,
                                          f.cameOn,
                                          f.minutes};
        // The first two cells are the hidden keys that GridCarriera_Click parses back.
        QStringList row{QString::number(c.season), QString::number(c.championship),
                        core::seasonLabel(c.season), c.championshipName};
        for (int i = 0; i < figureCount; ++i) {
            // Index 4 shows the suspensions exactly as stored, while its total adds the number
            // core::wholeNumber reads from that text.
            row << (i == 4 ? data::text(c.suspensions) : QString::number(figures[i]));
            totals[i] += figures[i];
        }
        rows << row;
    }
    // The season cell is left empty, so a click on this row parses it as season 0 and is ignored.
    QStringList total{QString(), QString(), totalCaption, QString()};
    for (int t : totals)
        total << QString::number(t);
    rows << total;
    GridCarriera->FillRows({QStringLiteral("Stagione"), QStringLiteral("IdCamp"),
                            QStringLiteral("Stagione"), QStringLiteral("Campionato"),
                            QStringLiteral("Pres"), QStringLiteral("Reti"), QStringLiteral("Amm"),
                            QStringLiteral("Esp."), QStringLiteral("Squ."), QStringLiteral("S.av"),
                            QStringLiteral("S.fa"), QStringLiteral("Min.g.")},
                           rows);
    // Zero width hides the key columns. The last figure, the minutes, gets 650 instead of 500.
    GridCarriera->ColWidthTwips(0, 200);
    GridCarriera->ColWidthTwips(ColSeason, 0);
    GridCarriera->ColWidthTwips(ColCamp, 0);
    GridCarriera->ColWidthTwips(ColSeasonName, 900);
    GridCarriera->StretchCol(ColCampName);
    for (int c = ColFirstFigure; c < ColFirstFigure + figureCount; ++c)
        GridCarriera->ColWidthTwips(c, c == ColFirstFigure + figureCount - 1 ? 650 : 500);
    // Nothing is asked of the main window until the user picks a row.
    GridCarriera->NoRow();
}

void CareerPanel::GridCarriera_Click()
{
    const int row = GridCarriera->Row();
    // A row below 1 is the caption row or no row at all.
    if (row < 1)
        return;
    // The totals row belongs to no season.
    const int season = core::wholeNumber(GridCarriera->TextMatrix(row, ColSeason));
    if (season == 0)
        return;
    // Both values are written only for a real season row, so the totals row never changes what the
    // main window is asked to show.
    Module1::askedSeason = season;
    Module1::askedChampionship = core::wholeNumber(GridCarriera->TextMatrix(row, ColCamp));
}

void CareerPanel::BtnEsportaCarriera_Click()
{
    // Ten captions, one for each grid column from 3 to 12.
    QList<QStringList> rows{{"Stagione", "Campionato", "Presenze", "Reti", "Ammonizioni",
                             "Espulsioni", "Squalifiche", "Sostituzioni avute",
                             "Sostituzioni fatte", "Minuti giocati"}};
    // Starts at row 1 to skip the grid captions, and reaches the last row, so the totals row is
    // exported too.
    for (int r = 1; r < GridCarriera->Rows(); ++r) {
        QStringList row;
        // Starts at ColSeasonName, which leaves out the hidden key columns 1 and 2.
        for (int c = ColSeasonName; c < ColFirstFigure + figureCount; ++c)
            row << GridCarriera->TextMatrix(r, c);
        rows << row;
    }
    // The suggested name is built from the person's name: "A/B" is offered as "Carriera A_B.csv".
    const QString path =
        ui::saveFileName(QStringLiteral("Esporta carriera CSV"),
                         fileSafe(QStringLiteral("Carriera ") + m_name) + QStringLiteral(".csv"),
                         QStringLiteral("File CSV (*.csv)"));
    // An empty path means no file was chosen; nothing is written.
    if (path.isEmpty())
        return;
    // writeCsv reports failure as text, which is empty on success.
    if (const QString error = core::writeCsv(path, rows); !error.isEmpty()) {
        ui::msgBox(QStringLiteral("Carriera non esportata.\n\n") + error, ui::OkOnly | ui::Critical,
                   ui::texts::errorTitle);
        return;
    }
    ui::msgBox(QStringLiteral("Carriera esportata nel file\n") +
                   QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
               ui::Information, QStringLiteral("Esportazione"));
}
