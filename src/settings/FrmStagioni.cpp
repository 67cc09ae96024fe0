/*
 * Keeps the list of seasons: a season is chosen from a fixed range of years and added, or a listed
 * one is deleted when no player is enrolled in it. The combo and the list both show labels made by
 * core::seasonLabel, and core::seasonNumber turns a label back into the number the store uses. As
 * a result, the duplicate test and deletion work on the same format. A change to the seasons made
 * elsewhere refreshes the list through ui::keepCurrentEntry.
 */
#include "settings/FrmStagioni.h"

#include "core/Dates.h"
#include "core/Season.h"
#include "data/Seasons.h"
#include "settings/Deletion.h"
#include "ui/Dialogs.h"
#include "ui/LiveReload.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

// The add check and the delete choice share this message.
const QString chooseSeason = QStringLiteral("Selezionare una STAGIONE");

// The first season the club keeps records of.
constexpr int firstOfferedSeason = 2008;

} // namespace

FrmStagioni::FrmStagioni(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmStagioni"));
    setWindowTitle(QStringLiteral("VELMORA - STAGIONI"));
    buildWindow();
    Form_Load();
    new ui::LiveReload(*this, {QStringLiteral("stagioni")}, [this](const QSet<QString> &) {
        ui::keepCurrentEntry(*List1, [this] { refreshList(); });
    });
}

void FrmStagioni::buildWindow()
{
    ComboStag = new QComboBox(this);
    ComboStag->setObjectName(QStringLiteral("ComboStag"));
    // The combo is not editable, so only the offered labels can be chosen, and seasonNumber only
    // ever reads labels that seasonLabel made.
    ComboStag->setEditable(false);
    ComboStag->setMinimumWidth(ui::px(1500));
    BtnAdd = new QPushButton(QStringLiteral("&ADD ->"), this);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFixedSize(ui::px(1800), ui::px(2700));
    BtnElimina = new QPushButton(ui::texts::deleteCaption, this);
    BtnElimina->setObjectName(QStringLiteral("BtnElimina"));
    ui::offerDeletion(*BtnElimina, QStringLiteral("Stagioni"));
    BtnChiudi = new QPushButton(ui::texts::closeCaption, this);
    BtnChiudi->setObjectName(QStringLiteral("BtnChiudi"));

    // Choice, button and list side by side; "Elimina" under the list, "CHIUDI" bottom right.
    auto *grid = new QGridLayout(this);
    grid->addWidget(ComboStag, 0, 0, Qt::AlignTop);
    grid->addWidget(BtnAdd, 0, 1, Qt::AlignTop);
    grid->addWidget(List1, 0, 2);
    grid->addWidget(BtnElimina, 1, 2);
    grid->setRowMinimumHeight(2, ui::px(240));
    grid->addWidget(BtnChiudi, 3, 2, Qt::AlignRight);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnAdd, &QPushButton::clicked, this, &FrmStagioni::BtnAdd_Click);
    connect(BtnElimina, &QPushButton::clicked, this, &FrmStagioni::BtnElimina_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FrmStagioni::BtnChiudi_Click);
}

void FrmStagioni::Form_Load()
{
    adjustSize();
    ui::centre(*this);
    fillChoiceList();
    refreshList();
}

void FrmStagioni::fillChoiceList()
{
    // Up to the season that starts next year, so the coming season can be set up early.
    // The label rule is the list's own, so that the duplicate test compares like with like.
    ComboStag->clear();
    // The range includes both ends: from firstOfferedSeason through next year, so the count is
    // this year minus 2008, plus two.
    const int last = core::today().year() + 1;
    for (int year = firstOfferedSeason; year <= last; ++year)
        ComboStag->addItem(core::seasonLabel(year));
    // There is no choice at the start, so BtnAdd with nothing picked reads empty text and asks for
    // one.
    ComboStag->setCurrentIndex(-1);
}

void FrmStagioni::refreshList()
{
    QList<int> seasons;
    // If the read fails, the list stays as it was.
    if (!ui::guard([&] { seasons = data::seasons(); }))
        return;
    List1->clear();
    for (int season : seasons)
        List1->addItem(core::seasonLabel(season));
}

void FrmStagioni::BtnAdd_Click()
{
    const QString chosen = ComboStag->currentText();
    if (chosen.isEmpty()) {
        ui::msgBox(chooseSeason, ui::OkOnly | ui::Information, QString());
        ComboStag->setFocus();
        return;
    }
    for (int i = 0; i < List1->count(); ++i) {
        // Label is compared with label, both made by seasonLabel.
        if (List1->item(i)->text() == chosen) {
            ui::msgBox(QStringLiteral("STAGIONE già esistente"), ui::OkOnly | ui::Exclamation,
                       QString());
            return;
        }
    }
    // The list shows the new season only after the refresh below.
    if (!ui::guard([&] { data::addSeason(core::seasonNumber(chosen)); }))
        return;
    refreshList();
}

void FrmStagioni::BtnElimina_Click()
{
    const int row = settings::chosenRow(*List1, chooseSeason);
    if (row < 0)
        return;
    // The season number is taken before deleteEntry runs, and the lambdas hold it by value.
    const int season = core::seasonNumber(List1->item(row)->text());
    // Only the in-use message and the three steps are set here; no question fields are given.
    settings::deleteEntry({
        .inUse = QStringLiteral("Ci sono Giocatori inseriti nella Stagione"),
        .inUseTitle = QStringLiteral("Impossibile eliminarla"),
        .enrolled = [season] { return data::seasonInUse(season); },
        .remove = [season] { return data::deleteSeason(season); },
        .refresh = [this] { refreshList(); },
    });
}

void FrmStagioni::BtnChiudi_Click()
{
    close();
}
