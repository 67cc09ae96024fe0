// The main window follows what other PCs save to a server store: the selectors and the
// roster with its figures reload, the card stays on its player, and a card with unsaved
// changes is never reloaded under the user.
#include "roster/Form1.h"

#include "app/Module1.h"
#include "core/Numbers.h"
#include "core/Season.h"
#include "data/Championships.h"
#include "data/ChangeListener.h"
#include "data/Database.h"
#include "data/Seasons.h"
#include "roster/PlayerCard.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/LiveReload.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStatusBar>

void Form1::followOtherPcs()
{
    const data::StoreAddress store = data::openAddress();
    if (!store.isServer())
        return;
    new data::ChangeListener(store, this);
    // Every table the roster's figures are read from, and the two selectors'.
    const QSet<QString> shown{QStringLiteral("stagioni"),   QStringLiteral("campionati"),
                              QStringLiteral("anagrafica"), QStringLiteral("giocatori"),
                              QStringLiteral("gare"),       QStringLiteral("datigare")};
    auto *live = new ui::LiveReload(
        *this, shown,
        {.reload = [this](const QSet<QString> &tables) { showStoreChanges(tables); },
         .unsaved = [this] { return card->unsaved(); },
         .leaveOnRequest = [this] { return card->leaveCard(); }});
    actAggiorna = live->request();
    LblDatiRecenti = live->status();
    statusBar()->addPermanentWidget(LblDatiRecenti, 1);
}

void Form1::showStoreChanges(const QSet<QString> &tables)
{
    const QString player = card->TxtId->text();
    const int scrolled = Fgrid->verticalScrollBar()->value();
    if (tables.contains(QStringLiteral("stagioni")))
        keepSeasonSelector();
    if (tables.contains(QStringLiteral("campionati")))
        keepChampionshipSelector();
    refreshRoster();
    Fgrid->verticalScrollBar()->setValue(scrolled);
    // The user stays on the player whose card was open, while that player is still there.
    if (const int row = player.isEmpty() ? 0 : card->rowOf(player)) {
        Fgrid->SetRow(row);
        card->loadCard(row);
    }
}

// The seasons again, the one shown staying selected while it exists.
void Form1::keepSeasonSelector()
{
    QList<int> seasons;
    if (!ui::guard([&] { seasons = data::seasons(); }))
        return;
    const QSignalBlocker block(ComboStag);
    const QString shown = ComboStag->currentText();
    ComboStag->clear();
    for (int season : seasons)
        ComboStag->addItem(core::seasonLabel(season));
    const int kept = ComboStag->findText(shown);
    ComboStag->setCurrentIndex(kept >= 0 ? kept : ComboStag->count() - 1);
    Module1::selectedSeasonName = ComboStag->currentText();
    Module1::selectedSeason =
        ComboStag->count() > 0 ? core::seasonNumber(Module1::selectedSeasonName) : 0;
}

void Form1::keepChampionshipSelector()
{
    QList<data::Championship> list;
    if (!ui::guard([&] { list = data::championships(); }))
        return;
    const QSignalBlocker block(ComboCamp);
    const QString shown = ComboIdCamp->currentText();
    ComboCamp->clear();
    ComboIdCamp->clear();
    for (const data::Championship &c : list) {
        ComboIdCamp->addItem(QString::number(c.id));
        ComboCamp->addItem(c.name);
    }
    const int kept = ComboIdCamp->findText(shown);
    ComboCamp->setCurrentIndex(kept >= 0 ? kept : 0);
    ComboIdCamp->setCurrentIndex(ComboCamp->currentIndex());
    Module1::selectedChampionshipName = ComboCamp->currentText();
    Module1::selectedChampionship =
        ComboIdCamp->count() > 0 ? core::wholeNumber(ComboIdCamp->currentText()) : 0;
}
