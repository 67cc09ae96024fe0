/*
 * A shared line-up dialog: the roster of the selected season and championship on the left, and the
 * starters (TIT) and reserves (RIS) on the right. Subclasses supply readList, writeEntry and
 * freeEntry, and may override confirmWithdraw; this base fills the lists, adds and removes players
 * through those hooks, and reloads the changed list after each change. Both subclasses call
 * loadSeasonPlayers before loadList, because the suspension and certificate marks that loadList
 * draws come from the maps filled there. The store reads and writes go through ui::guard, and a
 * failed guard leaves the list as it was.
 */
#include "lineups/LineupWindow.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "data/Certificates.h"
#include "data/Discipline.h"
#include "data/Lineups.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The two line-up kinds passed to the hooks. loadList treats any kind other than TIT as the
// reserves.
const QString tit = QStringLiteral("TIT");
const QString ris = QStringLiteral("RIS");

// BtnAdd_Click finds duplicates by comparing these texts, and confirmAdding cuts the name back out
// after the first " - ".
QString entryText(const data::LineupPlayer &p)
{
    return p.role + QStringLiteral(" - ") + p.name;
}

// Each item is parented to the list, which owns it. The player's id rides in IdRole, so later
// lookups never parse the text.
void fill(QListWidget &list, const QList<data::LineupPlayer> &players)
{
    list.clear();
    for (const data::LineupPlayer &p : players) {
        auto *item = new QListWidgetItem(entryText(p), &list);
        item->setData(LineupWindow::IdRole, p.idGio);
    }
}

bool listed(const QListWidget &list, const QString &text)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text)
            return true;
    return false;
}

// The lists allow a single selection, so the first selected item is the only one.
QListWidgetItem *selectedEntry(const QListWidget &list)
{
    const QList<QListWidgetItem *> selected = list.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Sizes are given in twips and turned into pixels by ui::px. The fixed size keeps the lists from
// stretching with the layout.
QListWidget *newList(const char *name, int widthTwips, int heightTwips)
{
    auto *list = ui::named(new QListWidget, name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedSize(ui::px(widthTwips), ui::px(heightTwips));
    return list;
}

} // namespace

LineupWindow::LineupWindow(QWidget *parent) : QDialog(parent)
{
    buildWindow();
}

void LineupWindow::buildWindow()
{
    lblGio = ui::named(new QLabel(QStringLiteral("GIOCATORI")), "lblGio");
    lblTit = ui::named(new QLabel(QStringLiteral("TITOLARI")), "lblTit");
    lblRis = ui::named(new QLabel(QStringLiteral("RISERVE")), "lblRis");
    List1 = newList("List1", 4200, 6600);
    ListTit = newList("ListTit", 4200, 2900);
    ListRis = newList("ListRis", 4200, 2900);
    OptTit = ui::named(new QRadioButton(QStringLiteral("Titolare")), "OptTit");
    OptRis = ui::named(new QRadioButton(QStringLiteral("Riserva")), "OptRis");
    // Titolare starts checked, so ADD always has a kind to add as.
    OptTit->setChecked(true);
    BtnAdd = ui::button("BtnAdd", QStringLiteral("&ADD ->"));
    BtnRem_0 = ui::button("BtnRem_0", ui::texts::removeCaption);
    BtnRem_1 = ui::button("BtnRem_1", ui::texts::removeCaption);
    BtnChiudi = ui::button("BtnChiudi", ui::texts::closeCaption);

    // Roster | choice and ADD | REM beside each list | starters over reserves.
    auto *choice = new QVBoxLayout;
    choice->addStretch();
    choice->addWidget(OptTit);
    choice->addWidget(OptRis);
    choice->addWidget(BtnAdd);
    choice->addStretch();

    // Column 0 holds the roster, 1 the choice and ADD, 2 the REM buttons and 3 the line-up lists.
    // The roster spans rows 1 to 3, so it is as tall as both lists together.
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblGio, 0, 0);
    grid->addWidget(List1, 1, 0, 3, 1);
    grid->addLayout(choice, 1, 1, 3, 1);
    grid->addWidget(lblTit, 0, 3);
    grid->addWidget(BtnRem_0, 1, 2, Qt::AlignVCenter);
    grid->addWidget(ListTit, 1, 3);
    grid->addWidget(lblRis, 2, 3, Qt::AlignBottom);
    grid->addWidget(BtnRem_1, 3, 2, Qt::AlignVCenter);
    grid->addWidget(ListRis, 3, 3);
    grid->addWidget(BtnChiudi, 4, 3, Qt::AlignRight);
    // The window takes the layout's size, which adjustSize and centre below then use.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(BtnAdd, &QPushButton::clicked, this, &LineupWindow::BtnAdd_Click);
    // A double-click in the roster adds, like the button. A double-click in either line-up list
    // removes from that list.
    connect(List1, &QListWidget::itemDoubleClicked, this, &LineupWindow::BtnAdd_Click);
    connect(BtnRem_0, &QPushButton::clicked, this, [this] { BtnRem_Click(0); });
    connect(BtnRem_1, &QPushButton::clicked, this, [this] { BtnRem_Click(1); });
    connect(ListTit, &QListWidget::itemDoubleClicked, this, [this] { BtnRem_Click(0); });
    connect(ListRis, &QListWidget::itemDoubleClicked, this, [this] { BtnRem_Click(1); });
    connect(BtnChiudi, &QPushButton::clicked, this, &LineupWindow::BtnChiudi_Click);

    adjustSize();
    ui::centre(*this);
}

void LineupWindow::loadSeasonPlayers()
{
    QList<data::LineupPlayer> players;
    // If the roster cannot be read, nothing is changed, not even the discipline and certificate
    // maps.
    if (!ui::guard([&] {
            players = data::seasonPlayers(Module1::selectedSeason, Module1::selectedChampionship);
        }))
        return;
    fill(*List1, players);
    // A failure here does not stop the roster being shown. The marks then come from whatever the
    // two maps hold.
    ui::guard([&] {
        m_standings =
            data::disciplines(Module1::selectedSeason, Module1::selectedChampionship, lineupGame());
        m_certificates =
            data::rosterCertificates(Module1::selectedSeason, Module1::selectedChampionship);
    });
    markEntries(*List1);
    // The count is the number of players read.
    lblGio->setText(QStringLiteral("GIOCATORI (%1)").arg(players.size()));
}

void LineupWindow::loadList(const QString &tipo)
{
    QList<data::LineupPlayer> players;
    if (!ui::guard([&] { players = readList(tipo); }))
        return;
    if (tipo == tit) {
        fill(*ListTit, players);
        markEntries(*ListTit);
        lblTit->setText(QStringLiteral("TITOLARI (%1)").arg(players.size()));
    } else {
        fill(*ListRis, players);
        markEntries(*ListRis);
        lblRis->setText(QStringLiteral("RISERVE (%1)").arg(players.size()));
    }
}

void LineupWindow::BtnAdd_Click()
{
    const QListWidgetItem *chosen = selectedEntry(*List1);
    if (!chosen) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::OkOnly | ui::Exclamation, QString());
        List1->setFocus();
        return;
    }
    // By the text shown, not the id: the user cannot tell two such entries apart either.
    // These two boxes carry the application's own title.
    const QString text = chosen->text();
    if (listed(*ListTit, text)) {
        ui::msgBox(QStringLiteral("GIOCATORE già presente nei Titolari"), ui::OkOnly,
                   QCoreApplication::applicationName());
        return;
    }
    if (listed(*ListRis, text)) {
        ui::msgBox(QStringLiteral("GIOCATORE già presente nelle Riserve"), ui::OkOnly,
                   QCoreApplication::applicationName());
        return;
    }
    // The list is reloaded from the store after the write, so the new entry appears in the store's
    // order and with its marks.
    const QString tipo = OptTit->isChecked() ? tit : ris;
    const int idGio = chosen->data(IdRole).toInt();
    // confirmAdding may ask about a suspension or an expired certificate. A No stops the add
    // before anything is written.
    if (!confirmAdding(*chosen, tipo == tit))
        return;
    if (!ui::guard([&] { writeEntry(idGio, tipo); }))
        return;
    loadList(tipo);
}

void LineupWindow::BtnRem_Click(int index)
{
    // 0 means the starters and 1 the reserves, as wired to BtnRem_0 and BtnRem_1.
    QListWidget *list = index == 0 ? ListTit : ListRis;
    const QListWidgetItem *chosen = selectedEntry(*list);
    if (!chosen) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::OkOnly | ui::Exclamation, QString());
        list->setFocus();
        return;
    }
    const QString tipo = index == 0 ? tit : ris;
    const int idGio = chosen->data(IdRole).toInt();
    bool confirmed = false;
    bool alsoEvents = false;
    // confirmWithdraw both asks and sets alsoEvents. A store error or a No stops here.
    if (!ui::guard([&] { confirmed = confirmWithdraw(idGio, alsoEvents); }) || !confirmed)
        return;
    bool freed = false;
    if (!ui::guard([&] { freed = freeEntry(idGio, tipo, alsoEvents); }))
        return;
    // When freeEntry returns false, the user is told, and the list is still reloaded so that it
    // shows what is stored.
    if (!freed)
        ui::msgBox(ui::texts::duringDeletion, ui::OkOnly, ui::texts::errorTitle);
    loadList(tipo);
}

// Red marks a player who cannot play now, because he is suspended or his certificate has expired.
// Grid::markSoon marks a warning only. The tooltip gives each reason on its own line, and entries
// with no reason stay unmarked.
void LineupWindow::markEntries(QListWidget &list) const
{
    const QDate today = core::today();
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem *entry = list.item(i);
        const int idGio = entry->data(IdRole).toInt();
        // A player missing from the certificate map gets no expiry, and both certificate calls
        // receive nullopt.
        const std::optional<QDate> expiry = m_certificates.contains(idGio)
                                                ? std::optional(m_certificates.value(idGio))
                                                : std::nullopt;
        QStringList why;
        bool now = false;
        switch (m_standings.value(idGio, data::Discipline::Clear)) {
        case data::Discipline::Suspended:
            why << QStringLiteral("Squalificato per la prossima gara");
            now = true;
            break;
        case data::Discipline::Warned:
            why << QStringLiteral("Diffidato: alla prossima ammonizione è squalificato");
            break;
        case data::Discipline::Clear:
            break;
        }
        // Only a certificate that yields a warning can turn the entry red, and only when its state
        // is Expired.
        if (const QString w = data::certificateWarning(expiry, today); !w.isEmpty()) {
            why << w;
            now = now || data::certificateState(expiry, today) == data::CertificateState::Expired;
        }
        if (why.isEmpty())
            continue;
        entry->setForeground(now ? QColor(Qt::red) : Grid::markSoon);
        entry->setToolTip(why.join(QLatin1Char('\n')));
    }
}

bool LineupWindow::confirmAdding(const QListWidgetItem &entry, bool starter) const
{
    const int idGio = entry.data(IdRole).toInt();
    // section(" - ", 1) keeps everything after the first " - ", so a name that itself contains " -
    // " stays whole.
    const QString name = entry.text().section(QStringLiteral(" - "), 1);
    const auto ask = [](const QString &question) {
        return ui::msgBox(question, ui::YesNo | ui::Question | ui::DefaultSecond,
                          ui::texts::confirmTitle) == ui::Answer::Yes;
    };
    // The suspension question is asked only when adding a starter; a reserve is added without it.
    if (starter &&
        m_standings.value(idGio, data::Discipline::Clear) == data::Discipline::Suspended &&
        !ask(QStringLiteral("%1 è squalificato per la prossima gara: inserirlo tra i "
                            "titolari?")
                 .arg(name)))
        return false;
    const std::optional<QDate> expiry =
        m_certificates.contains(idGio) ? std::optional(m_certificates.value(idGio)) : std::nullopt;
    // The certificate question applies to both lists. A No to either question stops the add.
    if (data::certificateState(expiry, core::today()) == data::CertificateState::Expired &&
        !ask(QStringLiteral("Il certificato medico di %1 è scaduto il %2: inserirlo nella "
                            "formazione?")
                 .arg(name, expiry->toString(QStringLiteral("dd/MM/yyyy")))))
        return false;
    return true;
}

// The base asks nothing and never withdraws events. FrmFormGara overrides it to ask about the
// player's goals, cards and substitutions.
bool LineupWindow::confirmWithdraw(int, bool &alsoEvents)
{
    alsoEvents = false;
    return true;
}

void LineupWindow::BtnChiudi_Click()
{
    close();
}
