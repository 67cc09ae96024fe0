// The game editor's goals, cards and substitutions. An existing game's change is written
// first: when the store refuses it, the lists stay as they were.
#include "games/FrmGare.h"

#include "app/Module1.h"
#include "core/Numbers.h"
#include "data/Games.h"
#include "data/RowReuse.h"
#include "ui/Conflicts.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QListWidget>

namespace {

const QString chooseMinute = QStringLiteral("Selezionare MINUTO");

// A missing choice: say so, and put the user where the choice is made.
void missing(const QString &text, QWidget *where)
{
    ui::msgBox(text, ui::Exclamation, QString());
    where->setFocus();
}

void notFound()
{
    ui::msgBox(ui::texts::duringDeletion, ui::OkOnly, ui::texts::errorTitle);
}

// The id is the item data stored when the list was filled, not the shown text. With no selection,
// currentData is invalid and toInt gives 0, so callers check currentIndex first.
int chosenId(const QComboBox *list)
{
    return list->currentData().toInt();
}

// A game lasts 90 minutes and its added time; an event after that cannot have happened.
bool withinTheGame(int minute, const QComboBox &addedTime, QWidget *where)
{
    // When no added time is chosen, it counts as 0. Example: with added time 4, minutes up to 94
    // pass, and minute 95 is refused with a message naming 90 + 4.
    const int added = addedTime.currentIndex() < 0 ? 0 : core::wholeNumber(addedTime.currentText());
    if (minute <= 90 + added)
        return true;
    missing(QStringLiteral("Il minuto supera la durata della gara (90 + %1)").arg(added), where);
    return false;
}

} // namespace

// The checks run player, then minute, then the game's length, and each stops at the first failure
// with focus on the list to fix. For an existing game, the goal is stored as a RETE event before
// it is shown, and when writeToGame returns false, ListMar is left untouched. A new game keeps the
// goal only in ListMar until it is saved.
void FrmGare::BtnAddGol_Click()
{
    if (ComboGio->currentIndex() < 0) {
        missing(ui::texts::choosePlayerFirst, ComboGio);
        return;
    }
    if (ComboMin1->currentIndex() < 0) {
        missing(chooseMinute, ComboMin1);
        return;
    }
    const QString minuteText = ComboMin1->currentText();
    const int minute = core::wholeNumber(minuteText);
    if (!withinTheGame(minute, *ComboRec, ComboMin1))
        return;
    const int id = chosenId(ComboGio);
    if (isExistingGame() && !writeToGame([&] {
            data::writeGameEvent({m_idGara, Module1::selectedSeason, Module1::selectedChampionship,
                                  id, QStringLiteral("RETE")},
                                 minute);
        }))
        return;
    // The text shows the name with the minute in brackets. The id and minute ride in two data
    // roles, so removal never parses the text.
    auto *goal =
        new QListWidgetItem(ComboGio->currentText() + QStringLiteral(" (") + minuteText + ")");
    goal->setData(Qt::UserRole, id);
    goal->setData(Qt::UserRole + 1, minute);
    ListMar->addItem(goal);
}

void FrmGare::BtnAddAE_Click(int Index)
{
    if (ComboGio->currentIndex() < 0) {
        missing(ui::texts::choosePlayerFirst, ComboGio);
        return;
    }
    const int id = chosenId(ComboGio);
    // Index 0 gives a caution (AMM); any other value gives a sending-off (ESP). A card has no
    // minute, so its stored event gets a null one.
    const QString code = Index == 0 ? QStringLiteral("AMM") : QStringLiteral("ESP");
    if (isExistingGame() && !writeToGame([&] {
            data::writeGameEvent(
                {m_idGara, Module1::selectedSeason, Module1::selectedChampionship, id, code},
                QVariant());
        }))
        return;
    // Column 1 holds the id, 2 the name and 3 the code, which BtnRemAE_Click and draft read back.
    Fgrid1->AddItem({QString(), QString::number(id), ComboGio->currentText(), code});
    if (Fgrid1->Row() < 0)
        Fgrid1->SetRow(0); // the row that "<- &REM" acts on is always shown
}

// ComboSost1 gives the player coming on and ComboSost2 the one going off. Both, and the minute,
// must be chosen before possibleSubstitution compares them with the rows already in Fgrid2.
void FrmGare::BtnAddSost_Click()
{
    if (ComboSost1->currentIndex() < 0) {
        missing(ui::texts::choosePlayer, ComboSost1);
        return;
    }
    if (ComboSost2->currentIndex() < 0) {
        missing(ui::texts::choosePlayer, ComboSost2);
        return;
    }
    if (ComboMin2->currentIndex() < 0) {
        missing(chooseMinute, ComboMin2);
        return;
    }
    const int in = chosenId(ComboSost1);
    const int out = chosenId(ComboSost2);
    const QString minuteText = ComboMin2->currentText();
    if (!possibleSubstitution(in, out, core::wholeNumber(minuteText)))
        return;
    if (isExistingGame() && !writeToGame([&] {
            data::writeSubstitution(
                {m_idGara, Module1::selectedSeason, Module1::selectedChampionship}, in, out,
                core::wholeNumber(minuteText));
        }))
        return;
    // Column 1 holds the player coming on, 2 the one going off, 3 the minute, and 4 and 5 their
    // names. possibleSubstitution and BtnRemSost_Click read this layout.
    Fgrid2->AddItem({QString(), QString::number(in), QString::number(out), minuteText,
                     ComboSost1->currentText(), ComboSost2->currentText()});
}

// A player goes off once and comes on once: the substitutions already in the window say
// who is no longer on the pitch, or already on it.
bool FrmGare::possibleSubstitution(int in, int out, int minute)
{
    // Rows are read from 1 here, as in draft and BtnRemSost_Click, while Fgrid1 is read from row
    // 0. The first clash found wins. Example: if a row already has player 7 going off at 60,
    // taking 7 off again is refused with that row's name and minute.
    for (int r = 1; r < Fgrid2->Rows(); ++r) {
        const QString when = core::atMinute(core::wholeNumber(Fgrid2->TextMatrix(r, 3)));
        if (core::wholeNumber(Fgrid2->TextMatrix(r, 2)) == out) {
            missing(QStringLiteral("%1 è già uscito %2").arg(Fgrid2->TextMatrix(r, 5), when),
                    ComboSost2);
            return false;
        }
        if (core::wholeNumber(Fgrid2->TextMatrix(r, 1)) == in) {
            missing(QStringLiteral("%1 è già entrato %2").arg(Fgrid2->TextMatrix(r, 4), when),
                    ComboSost1);
            return false;
        }
    }
    // The minute is checked against 90 plus the added time only when no substitution clashes.
    return withinTheGame(minute, *ComboRec, ComboMin2);
}

void FrmGare::BtnRemGol_Click()
{
    // Only the first selected goal is removed.
    const QList<QListWidgetItem *> selected = ListMar->selectedItems();
    if (selected.isEmpty()) {
        missing(QStringLiteral("Selezionare prima una MARCATURA"), ListMar);
        return;
    }
    QListWidgetItem *goal = selected.first();
    const int id = goal->data(Qt::UserRole).toInt();
    const int minute = goal->data(Qt::UserRole + 1).toInt();
    // found stays true for a new game, which has nothing stored to free.
    bool found = true;
    if (isExistingGame() && !writeToGame([&] {
            found = data::freeGameEvent(m_idGara, id, QStringLiteral("RETE"), minute);
        }))
        return;
    // The entry goes even when the store found no matching event, so the window stops showing it,
    // and the message then tells the user. takeItem hands the item back to the caller, hence the
    // delete.
    delete ListMar->takeItem(ListMar->row(goal));
    if (!found)
        notFound();
}

void FrmGare::BtnRemAE_Click()
{
    if (Fgrid1->Rows() == 0)
        return;
    // With no row selected, the first card, in row 0, is removed.
    const int r = qMax(0, Fgrid1->Row());
    const int id = core::wholeNumber(Fgrid1->TextMatrix(r, 1));
    const QString code = Fgrid1->TextMatrix(r, 3);
    bool found = true;
    // A card is freed by player, code and no minute, matching how BtnAddAE_Click wrote it.
    if (isExistingGame() &&
        !writeToGame([&] { found = data::freeGameEvent(m_idGara, id, code, std::nullopt); }))
        return;
    Fgrid1->RemoveItem(r);
    if (!found)
        notFound();
}

void FrmGare::BtnRemSost_Click()
{
    const int r = Fgrid2->Row();
    // Row 0 is never removed, and nothing is removed when no row follows it.
    if (Fgrid2->Rows() <= 1 || r < 1)
        return;
    const int in = core::wholeNumber(Fgrid2->TextMatrix(r, 1));
    const int out = core::wholeNumber(Fgrid2->TextMatrix(r, 2));
    const int minute = core::wholeNumber(Fgrid2->TextMatrix(r, 3));
    // freeSubstitution returns two results, each checked on its own, so the not-found box may
    // appear twice.
    std::pair<bool, bool> found{true, true};
    if (isExistingGame() &&
        !writeToGame([&] { found = data::freeSubstitution(m_idGara, in, out, minute); }))
        return;
    Fgrid2->RemoveItem(r);
    if (!found.first)
        notFound();
    if (!found.second)
        notFound();
}
