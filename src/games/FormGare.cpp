#include "games/FormGare.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "data/Games.h"
#include "games/FrmGare.h"
#include "lineups/FrmFormGara.h"
#include "lineups/FrmFormazione.h"
#include "ui/Conflicts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/LiveReload.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

FormGare::FormGare(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGare"));
    buildWindow();
    Form_Load();
    new ui::LiveReload(*this, {QStringLiteral("gare")},
                       [this](const QSet<QString> &) { reloadKeepingGame(); });
}

// Another PC's games: the user stays on the game they were on, while it is there.
void FormGare::reloadKeepingGame()
{
    const QString current =
        Fgrid->Rows() > 1 && Fgrid->Row() > 0 ? Fgrid->TextMatrix(Fgrid->Row(), 1) : QString();
    refreshGames();
    for (int r = 1; r < Fgrid->Rows(); ++r)
        if (!current.isEmpty() && Fgrid->TextMatrix(r, 1) == current)
            Fgrid->SetRow(r);
}

void FormGare::buildWindow()
{
    Fgrid = ui::named(new Grid(1, 1), "Fgrid");
    BtnInsGara = ui::button("BtnInsGara", QStringLiteral("&Inserisci GARA"));
    BtnRicGara = ui::button("BtnRicGara", QStringLiteral("&Richiama GARA"));
    BtnEliGara = ui::button("BtnEliGara", QStringLiteral("&Elimina GARA"));
    BtnFormazione = ui::button("BtnFormazione", QStringLiteral("&Formazione &GARA"));
    BtnChiudi = ui::button("BtnChiudi", ui::texts::closeCaption);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {BtnInsGara, BtnRicGara, BtnEliGara, BtnFormazione})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BtnChiudi);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Fgrid, 1);
    layout->addLayout(buttons);

    connect(BtnInsGara, &QPushButton::clicked, this, &FormGare::BtnInsGara_Click);
    connect(BtnRicGara, &QPushButton::clicked, this, &FormGare::BtnRicGara_Click);
    connect(BtnEliGara, &QPushButton::clicked, this, &FormGare::BtnEliGara_Click);
    connect(BtnFormazione, &QPushButton::clicked, this, &FormGare::BtnFormazione_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FormGare::BtnChiudi_Click);
    connect(Fgrid, &Grid::DblClick, this, &FormGare::Fgrid_DblClick);
}

void FormGare::Form_Load()
{
    resize(ui::px(9000), ui::px(6000));
    ui::centre(*this);
    setWindowTitle(QStringLiteral("VELMORA - GARE STAGIONE ") + Module1::selectedSeasonName +
                   QStringLiteral(" ") + Module1::selectedChampionshipName);
    refreshGames();
}

void FormGare::refreshGames()
{
    ui::guard([&] {
        QSqlQuery games = data::gamesQuery(Module1::selectedSeason, Module1::selectedChampionship);
        Fgrid->Fill(games);
    });
    // Every header from here, the hidden ones too: a server gives column names in lower case.
    const std::pair<int, const char *> headers[] = {{1, "ID"},  {2, "Data"}, {3, "Partita"},
                                                    {4, "SqB"}, {5, "RIS."}, {6, "GolB"}};
    for (const auto &[col, text] : headers)
        Fgrid->SetTextMatrix(0, col, QString::fromUtf8(text));
    const int widths[] = {350, 700, 1200, 3000, 0, 700, 0};
    for (int c = 0; c < 7; ++c)
        Fgrid->ColWidthTwips(c, widths[c]);
    Fgrid->StretchCol(3); // the teams take the room the window has to spare

    for (int r = 1; r < Fgrid->Rows(); ++r) {
        // Stored as yyyy-mm-dd; shown the way Italian users read a date.
        const QDate date = core::parseGameDate(Fgrid->TextMatrix(r, 2));
        if (date.isValid())
            Fgrid->SetTextMatrix(r, 2, core::formatDate(date));
        Fgrid->SetTextMatrix(r, 3, Fgrid->TextMatrix(r, 3) + " - " + Fgrid->TextMatrix(r, 4));
        Fgrid->SetTextMatrix(r, 5, Fgrid->TextMatrix(r, 5) + " - " + Fgrid->TextMatrix(r, 6));
    }
}

// The grid's current row, or 0 with a message when no game is selected.
int FormGare::selectedGameRow()
{
    const int row = Fgrid->Rows() == 1 ? 0 : Fgrid->Row();
    if (row < 1) {
        ui::msgBox(QStringLiteral("Selezionare una GARA"), ui::Information, ui::texts::noticeTitle);
        return 0;
    }
    return row;
}

void FormGare::BtnInsGara_Click()
{
    const QList<int> before = gameIds();
    showSeasonFormation();
    {
        FrmGare editor(this);
        editor.Carica(0);
        ui::showModal(editor);
    }
    refreshGames();
    int written = 0;
    for (int id : gameIds())
        if (!before.contains(id))
            written = id;
    backToList(written);
}

void FormGare::BtnRicGara_Click()
{
    const int row = selectedGameRow();
    if (row == 0)
        return;
    const int idGara = core::wholeNumber(Fgrid->TextMatrix(row, 1));
    {
        FrmGare editor(this);
        editor.Carica(idGara);
        ui::showModal(editor);
    }
    refreshGames();
    backToList(idGara);
}

// The user goes on in the list, on the game just written or opened. Closing the editor
// left no window active under some window managers: the keys went nowhere.
void FormGare::backToList(int idGara)
{
    for (int r = 1; r < Fgrid->Rows(); ++r)
        if (core::wholeNumber(Fgrid->TextMatrix(r, 1)) == idGara)
            Fgrid->SetRow(r);
    activateWindow();
    Fgrid->setFocus();
}

QList<int> FormGare::gameIds() const
{
    QList<int> ids;
    for (int r = 1; r < Fgrid->Rows(); ++r)
        ids << core::wholeNumber(Fgrid->TextMatrix(r, 1));
    return ids;
}

void FormGare::Fgrid_DblClick()
{
    BtnRicGara_Click();
}

void FormGare::BtnFormazione_Click()
{
    const int row = selectedGameRow();
    if (row == 0)
        return;
    openLineup(core::wholeNumber(Fgrid->TextMatrix(row, 1)), Fgrid->TextMatrix(row, 3));
}

void FormGare::BtnEliGara_Click()
{
    const int row = selectedGameRow();
    if (row == 0)
        return;
    const QString id = Fgrid->TextMatrix(row, 1);
    // The game as the user decides on it: another PC's change meanwhile is asked about.
    const data::Versioned game{QStringLiteral("Gare"), core::wholeNumber(id)};
    qint64 version = 0;
    if (!ui::guard([&] { version = data::rowVersion(game); }))
        return;
    if (ui::msgBox(QStringLiteral("GARA ID N° ") + id + QStringLiteral(" ?"),
                   ui::YesNo | ui::Question | ui::DefaultSecond,
                   ui::texts::confirmDeletionTitle) != ui::Answer::Yes)
        return;
    bool found = false;
    switch (ui::saveOrAsk(game, version, [&] { found = data::deleteGame(game.key); })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
        refreshGames();
        return;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return;
    }
    // Refreshed either way: a game that has gone must not stay on the list.
    refreshGames();
    if (found)
        ui::msgBox(QStringLiteral("GARA eliminata con successo"), ui::Information, QString());
    else
        ui::msgBox(ui::texts::duringTheDeletion, ui::OkOnly, ui::texts::errorTitle);
}

void FormGare::BtnChiudi_Click()
{
    close();
}

// The season's standard formation is shown before every new game, so that the new game's
// line-up, which starts from it, can be adjusted first.
void FormGare::showSeasonFormation()
{
    FrmFormazione formation(this);
    ui::showModal(formation);
}

void FormGare::openLineup(int idGara, const QString &description)
{
    FrmFormGara lineup(this);
    lineup.Carica(idGara, description);
    ui::showModal(lineup);
}
