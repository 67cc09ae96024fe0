/*
 * Binds the shared line-up window to one game: each hook passes the game id, with the selected
 * season and championship where the call takes them, to the store's per-game line-up calls. Carica
 * stores the id before loading, because readList, writeEntry and freeEntry all read m_idGara. It
 * then loads the roster and the TIT and RIS lists.
 */
#include "lineups/FrmFormGara.h"

#include "app/Module1.h"
#include "data/Lineups.h"
#include "data/RowReuse.h"
#include "ui/Dialogs.h"
#include "ui/Texts.h"

namespace {
const QString title = QStringLiteral("VELMORA - FORMAZIONE: ");
}

FrmFormGara::FrmFormGara(QWidget *parent) : LineupWindow(parent)
{
    setObjectName(QStringLiteral("FrmFormGara"));
    setWindowTitle(title);
}

void FrmFormGara::Carica(int idGara, const QString &desGara)
{
    m_idGara = idGara;
    // The fixed prefix stays, and the game's description is appended to it.
    setWindowTitle(title + desGara);
    loadSeasonPlayers();
    loadList(QStringLiteral("TIT"));
    loadList(QStringLiteral("RIS"));
}

QList<data::LineupPlayer> FrmFormGara::readList(const QString &tipo)
{
    return data::gameLineup(m_idGara, Module1::selectedSeason, Module1::selectedChampionship, tipo);
}

void FrmFormGara::writeEntry(int idGio, const QString &tipo)
{
    data::writeGameLineup(
        {m_idGara, Module1::selectedSeason, Module1::selectedChampionship, idGio, tipo});
}

// His goals, cards and substitutions would stay in force without him: the user decides
// whether they go too, or whether he stays.
bool FrmFormGara::confirmWithdraw(int idGio, bool &alsoEvents)
{
    alsoEvents = data::hasGameEvents(m_idGara, idGio);
    // With no events there is nothing to ask, and the withdraw goes ahead with alsoEvents false. A
    // No cancels the whole withdraw, not only the events.
    return !alsoEvents ||
           ui::msgBox(QStringLiteral("Il GIOCATORE ha reti, cartellini o sostituzioni in questa "
                                     "GARA: eliminarli insieme alla formazione?"),
                      ui::YesNo | ui::Question | ui::DefaultSecond,
                      ui::texts::confirmTitle) == ui::Answer::Yes;
}

bool FrmFormGara::freeEntry(int idGio, const QString &tipo, bool alsoEvents)
{
    return data::withdrawFromGame(m_idGara, Module1::selectedSeason, Module1::selectedChampionship,
                                  idGio, tipo, alsoEvents);
}
