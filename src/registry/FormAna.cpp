/*
 * The registry list. It shows every person's name read from data::personNames, opens the FrmAna
 * editor on the selected name or on a blank new person, and deletes a person who is enrolled in no
 * season, together with the stored photo. The list is rebuilt after each editor session, after
 * each deletion and whenever LiveReload reports a change to "anagrafica". The selected name drives
 * both the default button and the name that Open and Delete act on.
 */
#include "registry/FormAna.h"

#include "data/Persons.h"
#include "data/Photos.h"
#include "registry/FrmAna.h"
#include "ui/Conflicts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LiveReload.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

namespace {

QString countText(int count)
{
    // Singular only for exactly 1; 0 gives "0 giocatori".
    return count == 1 ? QStringLiteral("1 giocatore")
                      : QString::number(count) + QStringLiteral(" giocatori");
}

} // namespace

FormAna::FormAna(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAna"));
    setWindowTitle(ui::texts::registryTitle);

    List1 = new QListWidget;
    List1->setObjectName(QStringLiteral("List1"));
    QFont bold = List1->font();
    bold.setBold(true);
    List1->setFont(bold);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMinimumSize(ui::px(4500), ui::px(6000));
    BtnApri = ui::button("BtnApri", QStringLiteral("&APRI"));
    BtnElimina = ui::button("BtnElimina", QStringLiteral("&ELIMINA"));
    ui::offerDeletion(*BtnElimina, QStringLiteral("Anagrafica"));
    BtnNuovo = ui::button("BtnNuovo", QStringLiteral("Nuovo &GIOCATORE"));
    BtnChiudi = ui::button("BtnChiudi", ui::texts::closeCaption);

    auto *layout = new QGridLayout(this);
    layout->addWidget(List1, 0, 0, 3, 1);
    layout->addWidget(BtnApri, 0, 1);
    layout->addWidget(BtnElimina, 1, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(BtnNuovo, 3, 0, Qt::AlignLeft);
    layout->addWidget(BtnChiudi, 3, 1);

    connect(BtnApri, &QPushButton::clicked, this, &FormAna::BtnApri_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &FormAna::List1_DblClick);
    connect(BtnNuovo, &QPushButton::clicked, this, &FormAna::BtnNuovo_Click);
    connect(BtnElimina, &QPushButton::clicked, this, &FormAna::BtnElimina_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FormAna::BtnChiudi_Click);
    // Return opens the selected name, and does nothing while none is selected.
    connect(List1, &QListWidget::itemSelectionChanged, this,
            [this] { BtnApri->setDefault(!selectedName().isEmpty()); });

    // The list is filled before LiveReload is attached, so the first rebuild has a list to keep
    // the place in.
    Form_Load();
    new ui::LiveReload(*this, {QStringLiteral("anagrafica")}, [this](const QSet<QString> &) {
        ui::keepCurrentEntry(*List1, [this] { refreshList(); });
    });
}

void FormAna::Form_Load()
{
    adjustSize();
    ui::centre(*this);
    refreshList();
}

void FormAna::refreshList()
{
    List1->clear();
    QStringList names;
    // If the read fails, the list stays empty and the title counts 0.
    ui::guard([&] { names = data::personNames(); });
    List1->addItems(names);
    // With no current row, selectedName stays empty until the user picks a name, so Return does
    // nothing.
    List1->setCurrentRow(-1);
    setWindowTitle(ui::texts::registryTitle + QStringLiteral(" (") + countText(List1->count()) +
                   QStringLiteral(")"));
}

QString FormAna::selectedName() const
{
    const QListWidgetItem *item = List1->currentItem();
    // The item must be current and also selected. A current item whose selection has been cleared
    // counts as no name.
    return item && item->isSelected() ? item->text() : QString();
}

void FormAna::openEditor(QString name)
{
    // These are the names before the editor runs, compared afterwards to find the one it wrote.
    const QStringList before = allNames();
    FrmAna editor(this);
    editor.Carica(name);
    ui::showModal(editor);
    refreshList();

    // The user goes on where they were: on the person just written (new or renamed), else on
    // the name that was opened. Closing the editor left no window active under some window
    // managers: the keys went nowhere.
    QString current = name;
    // Any name absent before was written by the editor. After a rename the old name is gone and
    // the new one appears; if several appear, the last in list order wins. A new person who was
    // never saved leaves current empty, and nothing is selected.
    for (const QString &n : allNames())
        if (!before.contains(n))
            current = n;
    const QList<QListWidgetItem *> found = List1->findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !found.isEmpty()) {
        List1->setCurrentItem(found.first());
        List1->scrollToItem(found.first());
    }
    activateWindow();
    List1->setFocus();
}

QStringList FormAna::allNames() const
{
    QStringList names;
    for (int i = 0; i < List1->count(); ++i)
        names << List1->item(i)->text();
    return names;
}

void FormAna::BtnApri_Click()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::Exclamation, QString());
        return;
    }
    openEditor(name);
}

void FormAna::List1_DblClick()
{
    BtnApri_Click();
}

void FormAna::BtnNuovo_Click()
{
    // An empty name makes the editor prepare a new person.
    openEditor(QString());
}

void FormAna::BtnElimina_Click()
{
    const QString name = selectedName();
    if (name.isEmpty()) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::Exclamation, QString());
        return;
    }

    bool enrolled = false;
    // If the check cannot run, nothing is deleted.
    if (!ui::guard([&] { enrolled = data::isEnrolled(name); }))
        return;
    // A person enrolled in any season is never deleted.
    if (enrolled) {
        ui::msgBox(QStringLiteral("Il Giocatore è già inserito in una Stagione"), ui::Information,
                   QStringLiteral("Impossibile eliminarlo"));
        return;
    }

    // The person as the user decides on it: another PC's change meanwhile is asked about.
    std::optional<data::Person> person;
    // Read before the confirmation, so the version sent to saveOrAsk is the one the user decided
    // on.
    if (!ui::guard([&] { person = data::findPerson(name); }))
        return;
    if (ui::msgBox(QStringLiteral("Giocatore '") + name.toUpper() + QStringLiteral("' ?"),
                   ui::YesNo | ui::Question | ui::DefaultSecond,
                   ui::texts::confirmDeletionTitle) != ui::Answer::Yes)
        return;

    std::optional<int> idAna;
    // When the person is not found, version and id are both 0.
    qint64 version = person ? person->version : 0;
    switch (ui::saveOrAsk({QStringLiteral("Anagrafica"), person ? person->idAna : 0}, version,
                          [&] { idAna = data::deletePerson(name); })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
        // Reload rebuilds the list with what the other station stored, and does not delete.
        refreshList();
        return;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return;
    }
    // No id back from deletePerson means nothing was deleted.
    if (!idAna) {
        ui::msgBox(QStringLiteral("Errore durante l'eliminazione"), ui::Critical, QString());
        return;
    }
    // On a file new persons are numbered greatest + 1: a photo left behind would turn up on
    // the next person created. The person is gone either way; success is told only when the
    // photo went too.
    QString failure;
    // If guard fails, failure stays empty: no error is shown here, and no success message either.
    const bool photoRemoved =
        ui::guard([&] { failure = data::removePhoto(*idAna); }) && failure.isEmpty();
    if (!failure.isEmpty())
        ui::showError(failure);
    refreshList();
    if (photoRemoved)
        ui::msgBox(QStringLiteral("Eliminazione effettuata con successo"), ui::Information,
                   QString());
}

void FormAna::BtnChiudi_Click()
{
    accept();
}
