/*
 * Lists the championships and lets the user add one, delete one and set its caution thresholds,
 * each stored at once. List1 shows the names, and the hidden List2 holds each Id at the same
 * position, so every lookup goes from List1's selected row to List2's text. refreshLists refills
 * both lists together. Choosing an entry loads its thresholds into TxtSoglia and records them in
 * m_shownThresholds; leaving the box stores them only if the text differs from that record. A
 * change to the championships made elsewhere reloads the lists and keeps the same Id chosen.
 */
#include "settings/FrmCampionati.h"

#include "core/Numbers.h"
#include "data/Championships.h"
#include "data/Discipline.h"
#include "settings/Deletion.h"
#include "ui/Dialogs.h"
#include "ui/LineBox.h"
#include "ui/LiveReload.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

FrmCampionati::FrmCampionati(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCampionati"));
    setWindowTitle(QStringLiteral("VELMORA - CAMPIONATI"));
    buildWindow();
    Form_Load();
    // The lists reload on a change to the "campionati" data; the set of changed names passed in is
    // not used.
    new ui::LiveReload(*this, {QStringLiteral("campionati")},
                       [this](const QSet<QString> &) { reloadKeepingChampionship(); });
}

// Two championships may share a name: the user stays on the same Id.
void FrmCampionati::reloadKeepingChampionship()
{
    // Only a selected row counts, as in chosenId. The Id text, not the name, is kept across the
    // refill.
    const int row =
        List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    const QString current = row >= 0 && row < List2->count() ? List2->item(row)->text() : QString();
    refreshLists();
    // The row is reselected by Id. If nothing was chosen before, current is empty and nothing is
    // reselected.
    for (int r = 0; r < List2->count(); ++r)
        if (!current.isEmpty() && List2->item(r)->text() == current)
            List1->setCurrentRow(r);
}

void FrmCampionati::buildWindow()
{
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFixedSize(ui::px(3600), ui::px(2700));
    List2 = new QListWidget(this);
    List2->setObjectName(QStringLiteral("List2"));
    List2->hide();
    BtnInserisci = new QPushButton(ui::texts::insertCaption, this);
    BtnInserisci->setObjectName(QStringLiteral("BtnInserisci"));
    BtnElimina = new QPushButton(ui::texts::deleteCaption, this);
    BtnElimina->setObjectName(QStringLiteral("BtnElimina"));
    ui::offerDeletion(*BtnElimina, QStringLiteral("Campionati"));
    BtnChiudi = new QPushButton(ui::texts::closeCaption, this);
    BtnChiudi->setObjectName(QStringLiteral("BtnChiudi"));
    TxtSoglia = ui::lineBox("TxtSoglia", 40);
    // Only digits, commas and spaces can be typed; storeThresholds checks whether they form a
    // valid list.
    ui::allowOnly(*TxtSoglia, QStringLiteral("[0-9, ]*"));
    TxtSoglia->setToolTip(QStringLiteral("Le ammonizioni che portano a ogni squalifica, "
                                         "separate da virgole (es. 5 oppure 5,4,3,2,1: "
                                         "l'ultima vale per le successive); vuoto per non "
                                         "contarle."));
    // The box stays disabled until showThresholds finds a chosen championship.
    TxtSoglia->setEnabled(false);
    LblSoglia = new QLabel(QStringLiteral("&Ammonizioni per squalifica:"), this);
    LblSoglia->setObjectName(QStringLiteral("LblSoglia"));
    LblSoglia->setBuddy(TxtSoglia);

    // The list on the left, its two buttons beside it, "CHIUDI" bottom right.
    auto *grid = new QGridLayout(this);
    grid->addWidget(List1, 0, 0, 3, 1);
    grid->addWidget(BtnInserisci, 0, 1);
    grid->addWidget(BtnElimina, 1, 1);
    grid->setRowStretch(2, 1);
    grid->setRowMinimumHeight(3, ui::px(240));
    grid->addWidget(LblSoglia, 3, 0);
    grid->addWidget(TxtSoglia, 4, 0);
    grid->addWidget(BtnChiudi, 4, 1);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnInserisci, &QPushButton::clicked, this, &FrmCampionati::BtnInserisci_Click);
    connect(BtnElimina, &QPushButton::clicked, this, &FrmCampionati::BtnElimina_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FrmCampionati::BtnChiudi_Click);
    connect(List1, &QListWidget::itemSelectionChanged, this, &FrmCampionati::showThresholds);
    // Selecting an entry loads its thresholds; editingFinished (Enter, or focus leaving the box)
    // stores them.
    connect(TxtSoglia, &QLineEdit::editingFinished, this, &FrmCampionati::storeThresholds);
}

int FrmCampionati::chosenId() const
{
    // The chosen one, not merely the one the list's focus frame is on.
    const int row =
        List1->currentItem() && List1->currentItem()->isSelected() ? List1->currentRow() : -1;
    // The bounds test on List2 gives 0 if the two lists are ever out of step.
    return row >= 0 && row < List2->count() ? core::wholeNumber(List2->item(row)->text()) : 0;
}

void FrmCampionati::showThresholds()
{
    const int id = chosenId();
    QString thresholds;
    // With no championship chosen, the box is cleared and disabled without a read. If the read
    // fails, the box and m_shownThresholds keep their previous contents.
    if (id != 0 && !ui::guard([&] { thresholds = data::cautionThresholds(id); }))
        return;
    // storeThresholds compares against this, so leaving the box unchanged writes nothing.
    m_shownThresholds = thresholds;
    TxtSoglia->setText(thresholds);
    TxtSoglia->setEnabled(id != 0);
}

void FrmCampionati::storeThresholds()
{
    const int id = chosenId();
    // Written as the store keeps it: "5,4,3", whatever the spaces typed.
    const std::optional<QList<int>> counts = data::parseThresholds(TxtSoglia->text());
    // Nothing is written when no championship is chosen or the text is exactly as shown. Typing
    // "5, 4" against a shown "5,4" still differs as text, and it is stored as "5,4".
    if (id == 0 || TxtSoglia->text() == m_shownThresholds)
        return;
    if (!counts) {
        ui::msgBox(QStringLiteral("Scrivere le ammonizioni che portano a ogni squalifica come "
                                  "numeri separati da virgole (es. 5 oppure 5,4,3,2,1); "
                                  "lasciare vuoto per non contarle."),
                   ui::Exclamation, QString());
        // A list that does not parse is replaced by the stored text rather than left in the box.
        TxtSoglia->setText(m_shownThresholds);
        return;
    }
    QStringList parts;
    for (int n : *counts)
        parts << QString::number(n);
    // For example, counts 5, 4 and 3 join to "5,4,3", and an empty list joins to empty text, which
    // is stored as it is.
    const QString thresholds = parts.join(QLatin1Char(','));
    if (!ui::guard([&] { data::saveCautionThresholds(id, thresholds); })) {
        // A failed write puts the stored text back.
        TxtSoglia->setText(m_shownThresholds);
        return;
    }
    m_shownThresholds = thresholds;
    TxtSoglia->setText(thresholds);
}

void FrmCampionati::Form_Load()
{
    // The dialog is sized before centring, so the centre uses its final size.
    adjustSize();
    ui::centre(*this);
    refreshLists();
}

void FrmCampionati::refreshLists()
{
    QList<data::Championship> list;
    // If the read fails, both lists keep their old contents.
    if (!ui::guard([&] { list = data::championships(); }))
        return;
    // The two lists are linked only by position: always emptied and refilled together.
    List1->clear();
    List2->clear();
    for (const data::Championship &c : list) {
        List1->addItem(c.name);
        List2->addItem(QString::number(c.id));
    }
}

void FrmCampionati::BtnInserisci_Click()
{
    const QString name =
        ui::inputBox(QStringLiteral("Nome CAMPIONATO ?"), QStringLiteral("Inserimento"), QString());
    // A name of blanks only is no name at all: nobody could tell it apart in the lists.
    if (name.trimmed().isEmpty())
        return;
    // Duplicates are found ignoring case: "Serie A" is refused when "serie a" is listed.
    const QString lowered = name.toLower();
    for (int i = 0; i < List1->count(); ++i) {
        if (List1->item(i)->text().toLower() == lowered) {
            ui::msgBox(QStringLiteral("CAMPIONATO già esistente"), ui::OkOnly | ui::Exclamation,
                       QString());
            return;
        }
    }
    // The new entry appears only through the refill below, which also puts its Id into List2.
    if (!ui::guard([&] { data::addChampionship(name); }))
        return;
    refreshLists();
}

void FrmCampionati::BtnElimina_Click()
{
    const int row = settings::chosenRow(*List1, QStringLiteral("Selezionare un CAMPIONATO"));
    if (row < 0)
        return;
    const QString name = List1->item(row)->text();
    // The name and Id are read now, and the lambdas hold the Id by value, so refilling the lists
    // during the deletion does not change which championship is removed.
    const int id = core::wholeNumber(List2->item(row)->text());
    settings::deleteEntry({
        .question = QStringLiteral("Eliminare '") + name + QStringLiteral("' ?"),
        .questionTitle = ui::texts::confirmTitle,
        .inUse = QStringLiteral("Ci sono Giocatori inseriti nel Campionato"),
        .inUseTitle = ui::texts::cannotDeleteItTitle,
        .enrolled = [id] { return data::championshipInUse(id); },
        .remove = [id] { return data::deleteChampionship(id); },
        .refresh = [this] { refreshLists(); },
    });
}

void FrmCampionati::BtnChiudi_Click()
{
    close();
}
