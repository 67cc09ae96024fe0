// The main window's menus, controls and their arrangement.
#include "roster/Form1.h"

#include "roster/ArchiveMenu.h"
#include "roster/PlayerCard.h"

#include "ui/Controls.h"
#include "ui/Grid.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

// Builds the menu bar. The archive menu comes first: through callbacks it asks this window whether
// a selection is made and whether the card may be left, and it refills both selectors after a
// restore. Then come the settings, cards and help menus, each menu and action given an object
// name, and finally a Ctrl+Q action held by the window rather than by a menu.
void Form1::buildMenus()
{
    // First in the menu bar.
    archive = new ArchiveMenu(*this, *Fgrid,
                              {.selectionMade = [this] { return selectionMade(); },
                               .leaveCard = [this] { return card->leaveCard(); },
                               .restored =
                                   [this] {
                                       fillSeasonSelector();
                                       fillChampionshipSelector();
                                   }});
    // The & before a letter marks its Alt access key.
    mnuImpostazioni = menuBar()->addMenu(QStringLiteral("&Impostazioni"));
    mnuImpostazioni->setObjectName(QStringLiteral("mnuImpostazioni"));
    mnuStag = ui::named(mnuImpostazioni->addAction(QStringLiteral("&Stagioni")), "mnuStag");
    mnuCamp = ui::named(mnuImpostazioni->addAction(QStringLiteral("&Campionati")), "mnuCamp");
    mnuSchede = menuBar()->addMenu(QStringLiteral("&Schede"));
    mnuSchede->setObjectName(QStringLiteral("mnuSchede"));
    mnuAna = ui::named(mnuSchede->addAction(QStringLiteral("&Anagrafica")), "mnuAna");
    mnuFormazione = ui::named(mnuSchede->addAction(QStringLiteral("&Formazione")), "mnuFormazione");
    mnuAiuto = menuBar()->addMenu(QStringLiteral("&?"));
    mnuAiuto->setObjectName(QStringLiteral("mnuAiuto"));
    mnuInfo = ui::named(mnuAiuto->addAction(QStringLiteral("&Informazioni su Velmora")), "mnuInfo");

    // Ctrl+Q leaves as "&ESCI" does.
    auto *quit = ui::named(new QAction(this), "ActEsci");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q)); // on every platform theme
    // WindowShortcut lets Ctrl+Q fire while any control of this window has the focus.
    quit->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu, so it has to belong to the window for its shortcut to work.
    addAction(quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

// Lays out three bands in the central widget. The top holds the selectors and roster buttons, the
// middle the card beside the sort options and roster, and the bottom the command buttons. Stretch
// factors give the middle band all extra height and split it one part card to two parts roster.
void Form1::buildWindow()
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *outer = new QVBoxLayout(central);

    // Top: the selection on the left, the roster buttons on the right.
    ComboStag = ui::named(new QComboBox, "ComboStag");
    ComboCamp = ui::named(new QComboBox, "ComboCamp");
    // The hidden combo holds each championship's id at the same index as its name in ComboCamp. It
    // is parented to the central widget but sits in no layout, so it exists without taking space.
    ComboIdCamp = ui::named(new QComboBox(central), "ComboIdCamp");
    ComboIdCamp->hide();
    ComboStag->setMinimumWidth(ui::px(1500));
    ComboCamp->setMinimumWidth(ui::px(2700));
    auto *lblStag = ui::named(new QLabel(QStringLiteral("STAGIONE")), "LblStag");
    auto *lblCamp = ui::named(new QLabel(QStringLiteral("CAMPIONATO")), "LblCamp");
    BtnInsGio = ui::button("BtnInsGio", ui::texts::insertCaption,
                           QStringLiteral("Inserisci Giocatore in questa stagione"));
    BtnElimina = ui::button("BtnElimina", ui::texts::deleteCaption,
                            QStringLiteral("Elimina Giocatore da questa stagione"));
    BtnImporta = ui::button("BtnImporta", QStringLiteral("&Importa"),
                            QStringLiteral("Importa Giocatore da altra stagione"));
    BtnImporta->setEnabled(false);

    auto *top = new QHBoxLayout;
    auto *stagBox = new QVBoxLayout;
    stagBox->addWidget(lblStag);
    stagBox->addWidget(ComboStag);
    auto *campBox = new QVBoxLayout;
    campBox->addWidget(lblCamp);
    campBox->addWidget(ComboCamp);
    top->addLayout(stagBox);
    top->addLayout(campBox);
    top->addStretch();
    top->addWidget(BtnInsGio, 0, Qt::AlignBottom);
    top->addWidget(BtnElimina, 0, Qt::AlignBottom);
    top->addWidget(BtnImporta, 0, Qt::AlignBottom);
    outer->addLayout(top);

    // Middle: the card on the left, sort options and roster on the right.
    Opt_0 = ui::named(new QRadioButton(QStringLiteral("Per nome")), "Opt_0");
    Opt_1 = ui::named(new QRadioButton(QStringLiteral("Per età")), "Opt_1");
    Opt_2 = ui::named(new QRadioButton(QStringLiteral("Per ruolo")), "Opt_2");
    // The three options share one parent through their layout, so checking one unchecks the
    // others; each carries its own tag text in a dynamic property.
    Opt_0->setProperty("tag", QStringLiteral("nome"));
    Opt_1->setProperty("tag", QStringLiteral("datanas"));
    Opt_2->setProperty("tag", QStringLiteral("ruolo"));
    Opt_0->setChecked(true);
    // A one-by-one grid until the roster fills it.
    Fgrid = ui::named(new Grid(1, 1), "Fgrid");
    // Where there is nothing to show yet, how to begin.
    LblInizio = ui::named(
        new QLabel(QStringLiteral(
            "Per iniziare: aggiungere una stagione (Impostazioni > Stagioni) e un campionato "
            "(Impostazioni > Campionati), poi le persone (Schede > Anagrafica), e inserirle "
            "nella rosa con «Inserisci».")),
        "LblInizio");
    LblInizio->setWordWrap(true);
    LblInizio->setAlignment(Qt::AlignCenter);
    // Starts hidden, above the grid in the same column.
    LblInizio->hide();

    auto *options = new QHBoxLayout;
    options->addWidget(Opt_0);
    options->addWidget(Opt_1);
    options->addWidget(Opt_2);
    options->addStretch();
    auto *right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(LblInizio);
    right->addWidget(Fgrid, 1);
    // The card grows with the window too, so that long names and documents show whole.
    BtnAndamento = ui::button("BtnAndamento", QStringLiteral("&Andamento"),
                              QStringLiteral("Minuti, reti e cartellini gara per gara"));
    BtnAndamento->setEnabled(false);
    // The card takes the roster grid, so Fgrid must be built before it.
    card = new PlayerCard(*Fgrid);
    auto *cardSide = new QVBoxLayout;
    cardSide->addWidget(card, 1);
    cardSide->addWidget(BtnAndamento, 0, Qt::AlignLeft);
    auto *middle = new QHBoxLayout;
    middle->addLayout(cardSide, 1);
    middle->addLayout(right, 2);
    outer->addLayout(middle, 1);

    // Bottom row.
    BtnAna = ui::button("BtnAna", QStringLiteral(" &ANAGRAFICA"));
    BtnGare = ui::button("BtnGare", QStringLiteral("&GARE"));
    BtnAnt = ui::button("BtnAnt", QString(), QStringLiteral("Anteprima di Stampa"));
    BtnAnt->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    BtnStampa = ui::button("BtnStampa", QStringLiteral("&STAMPA"));
    BtnSalva = ui::button("BtnSalva", ui::texts::saveCaption);
    // Disabled until the card has a change to save.
    BtnSalva->setEnabled(false);
    BtnEsci = ui::button("BtnEsci", QStringLiteral("&ESCI"));
    auto *bottom = new QHBoxLayout;
    for (QPushButton *b : {BtnAna, BtnGare, BtnAnt, BtnStampa, BtnSalva})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(BtnEsci);
    outer->addLayout(bottom);
    // Return presses the button that has the focus, as Space does.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);

    // Ticks once a second when started; only the interval is set here.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}
