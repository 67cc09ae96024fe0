/*
 * Lists recent stored changes in a dialog, filtered by person and by game. The constructor builds
 * the window and loads it. First the two filters are filled, each with Tutte as id 0 plus the
 * persons or games that have changes, and id-to-name maps are kept for the list. Then the changes
 * are read for the chosen ids and written to the grid. Picking a filter reads the list again, and
 * moving in the grid shows the current change's fields, one per line, in the box below.
 */
#include "roster/FrmModifiche.h"

#include "core/Dates.h"
#include "data/Changes.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// First entry of each filter, carrying id 0 as its item data.
const QString allEntries = QStringLiteral("Tutte");

// Refills the combo and rebuilds the id-to-name map from the same list, so the names in the rows
// match the filter entries; a repeated id keeps the last name in the map.
void fill(QComboBox &combo, const QList<data::Named> &list, QHash<int, QString> &names)
{
    combo.clear();
    names.clear();
    combo.addItem(allEntries, 0);
    for (const data::Named &n : list) {
        combo.addItem(n.text, n.id);
        names.insert(n.id, n.text);
    }
}

} // namespace

FrmModifiche::FrmModifiche(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmModifiche"));
    setWindowTitle(QStringLiteral("VELMORA - MODIFICHE RECENTI"));
    buildWindow();
    Form_Load();
}

void FrmModifiche::buildWindow()
{
    CboPersona = ui::named(new QComboBox, "CboPersona");
    CboPersona->setMinimumWidth(ui::px(3600));
    LblPersona = ui::named(new QLabel(QStringLiteral("&Persona:")), "LblPersona");
    LblPersona->setBuddy(CboPersona);
    CboGara = ui::named(new QComboBox, "CboGara");
    CboGara->setMinimumWidth(ui::px(3600));
    LblGara = ui::named(new QLabel(QStringLiteral("&Gara:")), "LblGara");
    LblGara->setBuddy(CboGara);
    GridModifiche = ui::named(new Grid(1, 1), "GridModifiche");
    GridModifiche->setMinimumSize(ui::px(16500), ui::px(6000));
    TxtValori = ui::named(new QPlainTextEdit, "TxtValori");
    TxtValori->setReadOnly(true);
    TxtValori->setFixedHeight(ui::px(1500));
    LblValori = ui::named(new QLabel(QStringLiteral("&Valori prima → dopo:")), "LblValori");
    LblValori->setBuddy(TxtValori);
    BtnChiudi = ui::button("BtnChiudi", QStringLiteral("&Chiudi"));

    // The two filters on top, the list, the current write's values in full, "Chiudi".
    auto *grid = new QGridLayout(this);
    grid->addWidget(LblPersona, 0, 0);
    grid->addWidget(CboPersona, 0, 1);
    grid->addWidget(LblGara, 0, 2);
    grid->addWidget(CboGara, 0, 3);
    grid->setColumnStretch(4, 1);
    grid->addWidget(GridModifiche, 1, 0, 1, 5);
    grid->addWidget(LblValori, 2, 0, 1, 5);
    grid->addWidget(TxtValori, 3, 0, 1, 5);
    grid->addWidget(BtnChiudi, 4, 4, Qt::AlignRight);

    connect(CboPersona, &QComboBox::activated, this, &FrmModifiche::CboPersona_Click);
    connect(CboGara, &QComboBox::activated, this, &FrmModifiche::CboGara_Click);
    connect(GridModifiche, &Grid::Click, this, &FrmModifiche::GridModifiche_Click);
    connect(GridModifiche, &Grid::KeyMove, this, &FrmModifiche::GridModifiche_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FrmModifiche::BtnChiudi_Click);
}

void FrmModifiche::Form_Load()
{
    // Sized from the controls' minimum sizes and centred before any data arrive.
    adjustSize();
    ui::centre(*this);
    // Filters come first because refreshChanges reads their chosen ids and fills the Persona and
    // Gara cells from their name maps.
    fillFilters();
    refreshChanges();
}

void FrmModifiche::fillFilters()
{
    QList<data::Named> persons, games;
    // On a failed read the filters keep their previous entries; on the first load they stay empty,
    // and an empty combo's current data also reads as 0.
    if (!ui::guard([&] {
            persons = data::changedPersons();
            games = data::changedGames();
        }))
        return;
    fill(*CboPersona, persons, m_persons);
    fill(*CboGara, games, m_games);
}

void FrmModifiche::refreshChanges()
{
    QList<data::Change> changes;
    if (!ui::guard([&] {
            // Id 0, from Tutte, stands for all persons or all games on that side.
            changes = data::recentChanges(CboPersona->currentData().toInt(),
                                          CboGara->currentData().toInt(), shownChanges);
        }))
        return;
    QList<QStringList> rows;
    for (const data::Change &c : changes) {
        // The changed fields are joined twice: with semicolons for the visible column, and one per
        // line for the hidden last column.
        const QStringList fields = data::changedFields(c);
        rows << QStringList{core::formatDate(c.when.date()) +
                                c.when.toString(QStringLiteral(" HH:mm:ss")),
                            c.who,
                            data::tableInWords(c.table),
                            data::actionInWords(c.action),
                            m_persons.value(c.idAna),
                            m_games.value(c.idGara),
                            fields.join(QStringLiteral("; ")),
                            fields.join(QLatin1Char('\n'))};
    }
    GridModifiche->FillRows({QStringLiteral("Quando"), QStringLiteral("Utente"),
                             QStringLiteral("Cosa"), QStringLiteral("Azione"),
                             QStringLiteral("Persona"), QStringLiteral("Gara"),
                             QStringLiteral("Prima → dopo"), QStringLiteral("Valori")},
                            rows);
    // The last column, hidden, keeps the fields one a line for the box below.
    const int widths[] = {0, 1900, 1200, 1700, 1300, 2400, 2700, 4000, 0};
    for (int c = 0; c < 9; ++c)
        GridModifiche->ColWidthTwips(c, widths[c]);
    // Prima → dopo, column 7, takes the spare width.
    GridModifiche->StretchCol(7);
    showValues();
}

void FrmModifiche::GridModifiche_Click()
{
    showValues();
}

// A long list of fields does not fit its cell: the box below shows it whole.
void FrmModifiche::showValues()
{
    // With only the header row the box empties; otherwise it shows column 8, the one-per-line
    // fields, of the current row.
    TxtValori->setPlainText(
        GridModifiche->Rows() > 1 ? GridModifiche->TextMatrix(GridModifiche->Row(), 8) : QString());
}

void FrmModifiche::CboPersona_Click()
{
    refreshChanges();
}

void FrmModifiche::CboGara_Click()
{
    refreshChanges();
}

void FrmModifiche::BtnChiudi_Click()
{
    close();
}
