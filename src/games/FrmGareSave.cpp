// Saving the game editor: the checks in the order the user meets them, then the game
// written in one piece.
#include "games/FrmGare.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "data/GameRules.h"
#include "data/Games.h"
#include "ui/Conflicts.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

void FrmGare::BtnSalva_Click()
{
    if (!validate() || !possibleGame())
        return;
    // A store error keeps the editor open with everything in it, so that the user can
    // save again; any other outcome closes it.
    if (m_modified && !saveGame())
        return;
    accept();
}

bool FrmGare::validate()
{
    const auto refuse = [](const QString &text, QWidget *where) {
        ui::msgBox(text, ui::Exclamation, QString());
        where->setFocus();
        return false;
    };
    if (TxtData->text().isEmpty())
        return refuse(QStringLiteral("Inserire DATA della Gara"), TxtData);
    if (!core::parseGameDate(TxtData->text()).isValid())
        return refuse(ui::texts::invalidDate, TxtData);
    // A name of blanks only is no name: nobody could tell the game apart in the list.
    if (TxtSqA->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Inserire Nome 1° SQUADRA"), TxtSqA);
    if (TxtSqB->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Inserire Nome 2° SQUADRA"), TxtSqB);
    if (ComboGolA->currentText().isEmpty() || ComboGolB->currentText().isEmpty())
        return refuse(QStringLiteral("Inserire RISULTATO"),
                      ComboGolA->currentText().isEmpty() ? ComboGolA : ComboGolB);
    return true;
}

// Events typed in any order may end up describing a game that cannot have been played (a
// goal by a reserve whose substitution was never added): the user sees what does not fit
// and goes back to mend it, unless he means it.
bool FrmGare::possibleGame()
{
    const QList<data::Misfit> misfits = data::impossibleEvents(draft());
    if (misfits.isEmpty())
        return true;
    QStringList lines;
    for (const data::Misfit &m : misfits)
        lines << ComboGio->itemText(ComboGio->findData(m.idGio)) + QStringLiteral(": ") + m.what;
    return ui::msgBox(QStringLiteral("Questi eventi non descrivono una gara possibile:\n%1\n\n"
                                     "Salvare comunque?")
                          .arg(lines.join(QLatin1Char('\n'))),
                      ui::YesNo | ui::Question | ui::DefaultSecond,
                      ui::texts::confirmTitle) == ui::Answer::Yes;
}

data::GameDraft FrmGare::draft() const
{
    data::GameDraft d;
    d.season = Module1::selectedSeason;
    d.camp = Module1::selectedChampionship;
    d.date = core::parseGameDate(TxtData->text());
    // Blanks around a name would make the same team look like two.
    d.teamA = TxtSqA->text().trimmed();
    d.teamB = TxtSqB->text().trimmed();
    d.goalsA = core::wholeNumber(ComboGolA->currentText());
    d.goalsB = core::wholeNumber(ComboGolB->currentText());
    d.addedTime = core::wholeNumber(ComboRec->currentText());

    for (int i = 0; i < ComboSost2->count(); ++i)
        d.starters << ComboSost2->itemData(i).toInt();
    for (int i = 0; i < ComboSost1->count(); ++i)
        d.reserves << ComboSost1->itemData(i).toInt();
    for (int i = 0; i < ListMar->count(); ++i) {
        const QListWidgetItem *goal = ListMar->item(i);
        d.goals.append({goal->data(Qt::UserRole).toInt(), goal->data(Qt::UserRole + 1).toInt()});
    }
    for (int r = 0; r < Fgrid1->Rows(); ++r)
        d.cards.append({core::wholeNumber(Fgrid1->TextMatrix(r, 1)), Fgrid1->TextMatrix(r, 3)});
    for (int r = 1; r < Fgrid2->Rows(); ++r)
        d.substitutions.append({core::wholeNumber(Fgrid2->TextMatrix(r, 1)),
                                core::wholeNumber(Fgrid2->TextMatrix(r, 2)),
                                core::wholeNumber(Fgrid2->TextMatrix(r, 3))});
    return d;
}

bool FrmGare::writeToGame(const std::function<void()> &write)
{
    switch (ui::saveOrAsk({QStringLiteral("Gare"), m_idGara}, m_version, write)) {
    case ui::SaveOutcome::Saved:
        return true;
    case ui::SaveOutcome::Reload:
        // The game as the other PC left it, in place of what this window showed.
        ListMar->clear();
        Fgrid1->ClearRows();
        Fgrid2->ClearRows();
        loadGame();
        return false;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        break;
    }
    return false;
}

// False only when the store refused the write; nothing of the game is then written.
bool FrmGare::saveGame()
{
    const data::GameDraft game = draft();
    if (!isExistingGame()) {
        if (!ui::guard([&] { data::insertGame(game); }))
            return false;
        ui::msgBox(QStringLiteral("Nuova GARA inserita con successo"), ui::Information, QString());
        return true;
    }
    bool found = false;
    if (!writeToGame([&] { found = data::updateGame(m_idGara, game); }))
        return false;
    if (found)
        ui::msgBox(QStringLiteral("GARA modificata con successo"), ui::Information, QString());
    else
        ui::msgBox(QStringLiteral("Durante il salvataggio"), ui::OkOnly, ui::texts::errorTitle);
    return true;
}
