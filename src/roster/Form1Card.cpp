// The season card and the roster's figures: the parts of the main window that read and
// write one player's season.
#include "roster/Form1.h"

#include "core/Dates.h"
#include "core/Numbers.h"
#include "data/Roster.h"
#include "data/Sql.h"
#include "ui/Conflicts.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/LineBox.h"
#include "ui/Texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The roster with each player's figures, birth dates read as Italians read them.
void Form1::showRoster(const QList<data::RosterRow> &players)
{
    // Twelve headings; in the grid each sits one column to the right of its index, as loadCard and
    // removePlayer read them: IdGio in column 1, Nome 2, Nato il 3, R. 4, Squ. 9.
    static const QStringList headers{"IdGio", "Nome", "Nato il", "R.",   "Pres", "Reti",
                                     "Amm",   "Esp.", "Squ.",    "S.av", "S.fa", "Min.g."};
    QList<QStringList> rows;
    rows.reserve(players.size());
    for (const data::RosterRow &p : players) {
        QString born = data::text(p.born);
        // An empty date stays empty, and a date that does not parse is shown as stored rather than
        // dropped.
        if (!born.isEmpty()) {
            const QDate date = core::parseBirthDate(born);
            if (date.isValid())
                born = core::formatDate(date);
        }
        const data::PlayerFigures &f = p.figures;
        rows.append({QString::number(p.idGio), p.name, born, p.role, QString::number(f.presences),
                     QString::number(f.goals), QString::number(f.cautions),
                     QString::number(f.sendingsOff), data::text(p.suspensions),
                     QString::number(f.substituted), QString::number(f.cameOn),
                     QString::number(f.minutes)});
    }
    Fgrid->FillRows(headers, rows);
}

// Empties every box and the role choice and leaves nothing to save. The modified flag drops, Salva
// is disabled and the season fields are locked until loadCard fills them again.
void Form1::clearCard()
{
    TxtId->clear();
    TxtNome->clear();
    ComboRuolo->setCurrentIndex(-1);
    for (QLineEdit *box :
         {TxtData, TxtLuogo, TxtPeso, TxtAltezza, TxtPaese, TxtDoc, TxtScadenza, TxtSocieta,
          TxtPresenze, TxtReti, TxtAmm, TxtEsp, TxtSqual, TxtSostA, TxtSostF, TxtMin})
        box->clear();
    m_cardModified = false;
    BtnSalva->setEnabled(false);
    setCardEditable(false);
}

// The season data can be typed only while a player is loaded.
void Form1::setCardEditable(bool editable)
{
    // These six are the fields saveCard writes back; the rest of the card is filled from the
    // roster row or the person's record and is not part of the save.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboRuolo, TxtPeso, TxtAltezza, TxtScadenza,
                                                       TxtSocieta, TxtSqual})
        w->setEnabled(editable);
}

// Fills the card in three steps. The figures come straight from the roster row's cells. Place,
// country and document come from the person record found by the name. The editable season fields
// come from the enrolment found by the id. Editing is unlocked only when both reads succeed.
void Form1::loadCard(int row)
{
    TxtId->setText(Fgrid->TextMatrix(row, 1));
    TxtNome->setText(Fgrid->TextMatrix(row, 2));
    TxtData->setText(Fgrid->TextMatrix(row, 3));
    TxtPresenze->setText(Fgrid->TextMatrix(row, 5));
    TxtReti->setText(Fgrid->TextMatrix(row, 6));
    TxtAmm->setText(Fgrid->TextMatrix(row, 7));
    TxtEsp->setText(Fgrid->TextMatrix(row, 8));
    TxtSostA->setText(Fgrid->TextMatrix(row, 10));
    TxtSostF->setText(Fgrid->TextMatrix(row, 11));
    TxtMin->setText(Fgrid->TextMatrix(row, 12));

    ui::guard([&] {
        const std::optional<data::PersonCard> person = data::personCard(TxtNome->text());
        // A missing record stops the load here, after the roster figures are shown but before the
        // season fields and the stored version change.
        if (!person) {
            ui::msgBox(QStringLiteral("Durante lettura dati anagrafici"), ui::OkOnly,
                       ui::texts::errorTitle);
            return;
        }
        TxtLuogo->setText(person->place);
        TxtPaese->setText(person->country);
        TxtDoc->setText(person->document);

        const std::optional<data::SeasonData> season =
            data::seasonData(core::wholeNumber(TxtId->text()));
        if (!season) {
            ui::msgBox(QStringLiteral("Durante lettura dati giocatore"), ui::OkOnly,
                       ui::texts::errorTitle);
            return;
        }
        // findText gives -1 for a role not in the list, which leaves the choice empty.
        ComboRuolo->setCurrentIndex(ComboRuolo->findText(data::text(season->role)));
        // A weight may have decimals, shown with the comma the user types them with.
        const bool weighed = season->weight.typeId() == QMetaType::Double;
        ui::showStored(*TxtPeso, weighed ? core::italianNumber(season->weight.toDouble())
                                         : data::text(season->weight));
        ui::showStored(*TxtAltezza, data::text(season->height));
        ui::showStored(*TxtScadenza, data::text(season->expiry));
        ui::showStored(*TxtSocieta, data::text(season->previousClub));
        // An empty stored value shows as 0 suspensions rather than a blank box.
        ui::showStored(*TxtSqual, season->suspensions.isNull() ? QStringLiteral("0")
                                                               : season->suspensions.toString());
        // The version read now is what saveCard and removePlayer pass to saveOrAsk, so a write
        // made elsewhere after this load is caught before overwriting it.
        m_cardVersion = season->version;
        // The freshly loaded card counts as unmodified, with nothing to save.
        m_cardModified = false;
        BtnSalva->setEnabled(false);
        setCardEditable(true);
    });
}

// True when the card's data are stored.
bool Form1::saveCard()
{
    // With no player loaded, or an id that reads as 0, there is nothing to save.
    const int id = core::wholeNumber(TxtId->text());
    if (id == 0)
        return false;

    // A text that is not a number is refused, never stored as some other number.
    bool refused = false;
    // Returns null for an empty box and the number for a valid one. On the first invalid box it
    // warns, moves the focus there and sets refused. Every later box is then skipped, so only one
    // warning appears, in the order weight, height, suspensions. Only weight accepts decimals.
    auto number = [&refused](QLineEdit *box, bool decimals, const QString &refusal) {
        if (refused || box->text().isEmpty())
            return QVariant();
        if (const std::optional<double> value = core::typedNumber(box->text(), decimals))
            return QVariant(*value);
        ui::msgBox(refusal, ui::Exclamation, QString());
        box->setFocus();
        refused = true;
        return QVariant();
    };
    data::SeasonData values;
    // With no role chosen, index -1, the role is stored as null.
    values.role =
        ComboRuolo->currentIndex() >= 0 ? QVariant(ComboRuolo->currentText()) : QVariant();
    values.weight = number(TxtPeso, true, QStringLiteral("PESO non valido"));
    values.height = number(TxtAltezza, false, QStringLiteral("ALTEZZA non valida"));
    values.expiry = data::textOrNull(TxtScadenza->text());
    values.previousClub = data::textOrNull(TxtSocieta->text());
    const QVariant suspensions = number(TxtSqual, false, QStringLiteral("SQUALIFICHE non valide"));
    if (refused)
        return false;
    // The suspensions come back as a double and become a whole count through their text, e.g. a
    // typed 2 gives 2.0, text "2", then 2.
    values.suspensions = core::wholeNumber(suspensions.toString());

    bool found = false;
    // The player's stored version is compared with the one loaded with the card before the write
    // runs; found is read only after a Saved outcome.
    switch (ui::saveOrAsk({QStringLiteral("Giocatori"), id}, m_cardVersion,
                          [&] { found = data::saveSeasonData(id, values); })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
        // The other change in place of what was typed.
        if (const int row = rowOf(QString::number(id)); row > 0)
            loadCard(row);
        return false;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return false;
    }
    // The card is marked saved only when the write found the player's row; otherwise an error is
    // shown and Salva stays enabled.
    bool saved = false;
    ui::guard([&] {
        if (!found) {
            ui::msgBox(QStringLiteral("Durante salvataggio dati giocatore"), ui::OkOnly,
                       ui::texts::errorTitle);
            return;
        }
        saved = true;
        m_cardModified = false;
        BtnSalva->setEnabled(false);
        showSavedInRoster(id);
    });
    return saved;
}

// The roster row shows what was stored at once, without waiting for a refresh.
void Form1::showSavedInRoster(int idGio)
{
    // rowOf gives 0 when the player is not in the roster. In that case, or when the stored data
    // cannot be read, the grid is left alone. Otherwise role goes to column 4 and suspensions to
    // column 9, both read back from the store rather than from the card.
    const int row = rowOf(QString::number(idGio));
    const std::optional<data::SeasonData> stored = data::seasonData(idGio);
    if (row == 0 || !stored)
        return;
    Fgrid->SetTextMatrix(row, 4, data::text(stored->role));
    Fgrid->SetTextMatrix(row, 9, data::text(stored->suspensions));
}

void Form1::removePlayer()
{
    // One row is the header alone, so there are no players.
    if (Fgrid->Rows() == 1) {
        ui::msgBox(ui::texts::noPlayers, ui::Information, ui::texts::noticeTitle);
        return;
    }
    // The player on the card, whose row is the highlighted one; none before the user picks.
    const int row = TxtId->text().isEmpty() ? 0 : rowOf(TxtId->text());
    if (row == 0) {
        ui::msgBox(ui::texts::choosePlayerFirst, ui::Information, ui::texts::noticeTitle);
        return;
    }
    const QString name = Fgrid->TextMatrix(row, 2);
    // DefaultSecond makes No the default answer, so a stray Return removes nothing.
    if (ui::msgBox(QStringLiteral("Eliminazione Giocatore ") + name + QStringLiteral(" ?"),
                   ui::YesNo | ui::Question | ui::DefaultSecond,
                   QStringLiteral("CONFERMI")) != ui::Answer::Yes)
        return;
    // The id comes from the grid row that matches the card.
    const int id = core::wholeNumber(Fgrid->TextMatrix(row, 1));

    // Over the card as loaded: another PC's change since is asked about first.
    data::RemoveResult result = data::RemoveResult::NotFound;
    // The removal is checked against the card's loaded version like a save; on Reload the card is
    // filled again from the same row and nothing is removed.
    switch (ui::saveOrAsk({QStringLiteral("Giocatori"), id}, m_cardVersion,
                          [&] { result = data::removeEnrolment(id); })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
        loadCard(row);
        return;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return; // roster and card stay as they were
    }
    const QString refused = QStringLiteral("Impossibile procedere");
    // result keeps NotFound unless the removal ran; only Removed refreshes the roster, and the
    // other outcomes leave it as shown.
    switch (result) {
    case data::RemoveResult::InFormation:
        ui::msgBox(QStringLiteral("Il Giocatore è presente nella Formazione"), ui::Information,
                   refused);
        break;
    case data::RemoveResult::InGames:
        ui::msgBox(QStringLiteral("Il Giocatore è presente nelle GARE"), ui::Information, refused);
        break;
    case data::RemoveResult::NotFound:
        ui::msgBox(ui::texts::duringTheDeletion, ui::OkOnly, ui::texts::errorTitle);
        break;
    case data::RemoveResult::Removed:
        refreshRoster();
        break;
    }
}

// Salva is enabled only while a player's id is on the card, so typing into an empty card offers
// nothing to save.
void Form1::markCardModified()
{
    m_cardModified = true;
    // At once, so that Alt+S right after typing saves.
    BtnSalva->setEnabled(!TxtId->text().isEmpty());
}
