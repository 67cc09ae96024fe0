/*
 * Shows one roster player's season card and writes its editable part back. loadCard copies the
 * roster row's figures into display boxes, then reads the person's and the season's stored data.
 * saveCard checks the typed numbers and writes them through writeOverCard, which asks about any
 * change another PC made since the load; it then copies role and suspensions back into the roster
 * row. One modified flag, set by every editable box and by the role, drives the saveable signal
 * and leaveCard's question. Loading, clearing, saving, or leaving without saving resets that flag,
 * and the editable boxes are enabled only while a player is loaded.
 */
#include "roster/PlayerCard.h"

#include "core/Numbers.h"
#include "data/Roster.h"
#include "data/Sql.h"
#include "ui/Conflicts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Grid.h"
#include "ui/LineBox.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PlayerCard::PlayerCard(Grid &roster, QWidget *parent) : QWidget(parent), m_roster(roster)
{
    setObjectName(QStringLiteral("Card"));
    setMinimumWidth(ui::px(3600));
    buildBoxes();
    // The role starts with no choice. This happens before the change signals are connected below,
    // so building the card does not mark it modified.
    ComboRuolo->addItems(
        {QStringLiteral("P"), QStringLiteral("D"), QStringLiteral("C"), QStringLiteral("A")});
    ComboRuolo->setCurrentIndex(-1);

    // One mark for the whole card: any change of an editable box or of the role.
    for (QLineEdit *box : {TxtPeso, TxtAltezza, TxtScadenza, TxtSocieta, TxtSqual})
        connect(box, &QLineEdit::textChanged, this, &PlayerCard::markCardModified);
    connect(ComboRuolo, &QComboBox::currentIndexChanged, this, &PlayerCard::markCardModified);

    // A key a number box does not take is said, not swallowed without a word.
    const std::pair<QLineEdit *, QString> numberHints[] = {
        {TxtPeso, QStringLiteral("Il PESO si scrive in cifre, con la virgola per i decimali "
                                 "(es. 75,5)")},
        {TxtAltezza, QStringLiteral("L'ALTEZZA si scrive in centimetri, solo cifre (es. 182)")},
        {TxtSqual, QStringLiteral("Le SQUALIFICHE si scrivono in cifre, al massimo 99")}};
    // inputRejected fires when a box refuses a key, either because the pattern set in buildBoxes
    // does not allow it or because the length limit is reached. Each box's own hint text is
    // captured by value.
    for (const auto &[box, text] : numberHints)
        connect(box, &QLineEdit::inputRejected, this, [this, text] { emit hint(text); });
}

void PlayerCard::buildBoxes()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int line = 0;

    // A display box takes no typing: it shows what is stored exactly as it is, the name by
    // which the card finds the person too.
    auto box = [](const char *name, bool editable, int maxLength = 0) {
        if (editable)
            return ui::lineBox(name, maxLength);
        auto *t = ui::named(new QLineEdit, name);
        ui::showOnly(*t);
        return t;
    };
    // addLine puts a label in column 0 and the field, or two fields side by side, in column 1,
    // then moves to the next grid row.
    auto addLine = [&](const QString &label, QWidget *field, QWidget *second = nullptr) {
        grid->addWidget(new QLabel(label), line, 0);
        if (second) {
            auto *pair = new QHBoxLayout;
            pair->addWidget(field);
            pair->addWidget(second);
            grid->addLayout(pair, line, 1);
        } else {
            grid->addWidget(field, line, 1);
        }
        ++line;
    };

    TxtId = box("TxtId", false);
    // TxtId is never given to addLine, so no layout reparents it. setParent makes the card own it,
    // and hide keeps it off screen.
    TxtId->setParent(this);
    TxtId->hide();
    TxtNome = box("TxtNome", false);
    ComboRuolo = ui::named(new QComboBox, "ComboRuolo");
    TxtData = box("TxtData", false);
    TxtLuogo = box("TxtLuogo", false);
    // The length limits match the patterns below. Weight allows 6 characters: three digits, a
    // separator and two decimals, as in "100,25". Height allows 3 digits, and suspensions 2
    // digits, so at most 99.
    TxtPeso = box("TxtPeso", true, 6);
    TxtAltezza = box("TxtAltezza", true, 3);
    TxtPaese = box("TxtPaese", false);
    TxtDoc = box("TxtDoc", false);
    TxtScadenza = box("TxtScadenza", true, 30);
    TxtSocieta = box("TxtSocieta", true, 50);
    TxtPresenze = box("TxtPresenze", false);
    TxtReti = box("TxtReti", false);
    TxtAmm = box("TxtAmm", false);
    TxtEsp = box("TxtEsp", false);
    TxtSqual = box("TxtSqual", true, 2);
    TxtSostA = box("TxtSostA", false);
    TxtSostF = box("TxtSostF", false);
    TxtMin = box("TxtMin", false);
    // A weight may have decimals ("75,5"); height and suspensions are whole numbers.
    ui::allowOnly(*TxtPeso, QStringLiteral("[0-9]{0,3}([.,][0-9]{0,2})?"));
    // These boxes take digits only, of any count; the length limits above cap them.
    for (QLineEdit *number : {TxtAltezza, TxtSqual})
        ui::allowOnly(*number, QStringLiteral("[0-9]*"));

    addLine(QStringLiteral("Nome"), TxtNome);
    addLine(QStringLiteral("Ruolo"), ComboRuolo);
    addLine(QStringLiteral("Data Nascita"), TxtData);
    addLine(QStringLiteral("Luogo Nascita"), TxtLuogo);
    addLine(QStringLiteral("Peso ed altezza"), TxtPeso, TxtAltezza);
    addLine(QStringLiteral("Nazionalità"), TxtPaese);
    addLine(QStringLiteral("Documento"), TxtDoc);
    addLine(QStringLiteral("Scad.contratto"), TxtScadenza);
    addLine(QStringLiteral("Società preced."), TxtSocieta);
    // Presences and goals share one line, each with its own label.
    {
        // addLine has no room for a label between two fields, so the Presenze/Reti line is built
        // by hand and advances line itself.
        auto *pair = new QHBoxLayout;
        pair->addWidget(TxtPresenze);
        pair->addWidget(new QLabel(QStringLiteral("Reti")));
        pair->addWidget(TxtReti);
        grid->addWidget(new QLabel(QStringLiteral("Presenze")), line, 0);
        grid->addLayout(pair, line, 1);
        ++line;
    }
    addLine(QStringLiteral("Ammonizioni"), TxtAmm);
    addLine(QStringLiteral("Espulsioni"), TxtEsp);
    addLine(QStringLiteral("Squalifiche"), TxtSqual);
    addLine(QStringLiteral("Sost.avute"), TxtSostA);
    addLine(QStringLiteral("Sost.fatte"), TxtSostF);
    addLine(QStringLiteral("Min.gioc."), TxtMin);
    // The empty row after the last line takes any spare height, keeping the lines packed at the
    // top.
    grid->setRowStretch(line, 1);
}

bool PlayerCard::unsaved() const
{
    // This is false while no player is loaded, even if the flag is set.
    return !TxtId->text().isEmpty() && m_modified;
}

void PlayerCard::clearCard()
{
    TxtId->clear();
    TxtNome->clear();
    ComboRuolo->setCurrentIndex(-1);
    for (QLineEdit *box :
         {TxtData, TxtLuogo, TxtPeso, TxtAltezza, TxtPaese, TxtDoc, TxtScadenza, TxtSocieta,
          TxtPresenze, TxtReti, TxtAmm, TxtEsp, TxtSqual, TxtSostA, TxtSostF, TxtMin})
        box->clear();
    // The flag is reset only after the boxes are emptied, because clear() and setCurrentIndex(-1)
    // may emit the change signals that set it again.
    m_modified = false;
    emit saveable(false);
    setCardEditable(false);
}

// The season data can be typed only while a player is loaded.
void PlayerCard::setCardEditable(bool editable)
{
    // Only the role and the five editable boxes are toggled; the display boxes are not touched.
    for (QWidget *w : std::initializer_list<QWidget *>{ComboRuolo, TxtPeso, TxtAltezza, TxtScadenza,
                                                       TxtSocieta, TxtSqual})
        w->setEnabled(editable);
    emit playerLoaded(editable);
}

void PlayerCard::loadCard(int row)
{
    // Columns 1 to 3, 5 to 8 and 10 to 12 come from the roster row. The role (column 4) and
    // suspensions (column 9) are read from the stored season data instead, and showSavedInRoster
    // writes those two back.
    TxtId->setText(m_roster.TextMatrix(row, 1));
    TxtNome->setText(m_roster.TextMatrix(row, 2));
    TxtData->setText(m_roster.TextMatrix(row, 3));
    TxtPresenze->setText(m_roster.TextMatrix(row, 5));
    TxtReti->setText(m_roster.TextMatrix(row, 6));
    TxtAmm->setText(m_roster.TextMatrix(row, 7));
    TxtEsp->setText(m_roster.TextMatrix(row, 8));
    TxtSostA->setText(m_roster.TextMatrix(row, 10));
    TxtSostF->setText(m_roster.TextMatrix(row, 11));
    TxtMin->setText(m_roster.TextMatrix(row, 12));

    ui::guard([&] {
        // The person is looked up by the name just read from the roster. If the lookup fails, the
        // season part of the card is not loaded.
        const std::optional<data::PersonCard> person = data::personCard(TxtNome->text());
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
        // findText gives -1 when the stored role is none of P, D, C or A, which leaves the combo
        // empty.
        ComboRuolo->setCurrentIndex(ComboRuolo->findText(data::text(season->role)));
        // A weight may have decimals, shown with the comma the user types them with.
        const bool weighed = season->weight.typeId() == QMetaType::Double;
        // A weight stored as a double, such as 75.5, is shown with a comma as "75,5". Any other
        // stored value is shown as its text.
        ui::showStored(*TxtPeso, weighed ? core::italianNumber(season->weight.toDouble())
                                         : data::text(season->weight));
        ui::showStored(*TxtAltezza, data::text(season->height));
        ui::showStored(*TxtScadenza, data::text(season->expiry));
        ui::showStored(*TxtSocieta, data::text(season->previousClub));
        // A season with no stored suspensions shows 0.
        ui::showStored(*TxtSqual, season->suspensions.isNull() ? QStringLiteral("0")
                                                               : season->suspensions.toString());
        // writeOverCard compares this version when saving, to detect a change made elsewhere since
        // the load.
        m_cardVersion = season->version;
        // The flag is reset only after every box is filled, because setting the role above emits
        // currentIndexChanged, which marks the card modified.
        m_modified = false;
        emit saveable(false);
        setCardEditable(true);
    });
}

bool PlayerCard::saveCard()
{
    const int id = core::wholeNumber(TxtId->text());
    // With no player loaded, or an Id that reads as 0, there is nothing to save and no message is
    // shown.
    if (id == 0)
        return false;

    // A text that is not a number is refused, never stored as some other number.
    bool refused = false;
    // number() gives null for an empty box. Once one box has been refused, it gives null for the
    // rest without further messages, so only the first bad box is reported and focused.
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
    // With no role chosen (index -1), a null value is stored, not empty text.
    values.role =
        ComboRuolo->currentIndex() >= 0 ? QVariant(ComboRuolo->currentText()) : QVariant();
    values.weight = number(TxtPeso, true, QStringLiteral("PESO non valido"));
    values.height = number(TxtAltezza, false, QStringLiteral("ALTEZZA non valida"));
    values.expiry = data::textOrNull(TxtScadenza->text());
    values.previousClub = data::textOrNull(TxtSocieta->text());
    const QVariant suspensions = number(TxtSqual, false, QStringLiteral("SQUALIFICHE non valide"));
    // Any refusal stops the save before anything is written.
    if (refused)
        return false;
    // The suspensions, read as a double, go back through text to a whole number: 3.0 becomes "3",
    // then 3.
    values.suspensions = core::wholeNumber(suspensions.toString());

    bool found = false;
    // On "Ricarica" the other change takes the place of what was typed.
    switch (writeOverCard([&] { found = data::saveSeasonData(id, values); })) {
    // Only a completed write goes on. On Reload the card already shows the other change; on
    // Cancelled or Failed the typed values stay on the card, still marked modified.
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return false;
    }
    bool saved = false;
    ui::guard([&] {
        // found is false when saveSeasonData reports nothing stored for this Id. The card then
        // stays modified and saveCard returns false.
        if (!found) {
            ui::msgBox(QStringLiteral("Durante salvataggio dati giocatore"), ui::OkOnly,
                       ui::texts::errorTitle);
            return;
        }
        saved = true;
        m_modified = false;
        emit saveable(false);
        showSavedInRoster(id);
    });
    return saved;
}

ui::SaveOutcome PlayerCard::writeOverCard(const std::function<void()> &write)
{
    const int id = core::wholeNumber(TxtId->text());
    const ui::SaveOutcome outcome =
        ui::saveOrAsk({QStringLiteral("Giocatori"), id}, m_cardVersion, write);
    // A Reload refreshes the card only while the roster still shows the player; row 0 means it
    // does not.
    if (outcome == ui::SaveOutcome::Reload)
        if (const int row = rowOf(QString::number(id)); row > 0)
            loadCard(row);
    return outcome;
}

// The user saves the changes, leaves them, or stays. False when the card must stay as it is
// (cancelled, or the save failed).
bool PlayerCard::leaveCard()
{
    // There is nothing to lose when no player is loaded or nothing has changed since the load or
    // the last save.
    if (TxtId->text().isEmpty() || !m_modified)
        return true;
    switch (ui::msgBox(ui::texts::saveChanges, ui::YesNoCancel | ui::Question,
                       ui::texts::noticeTitle)) {
    case ui::Answer::Yes:
        return saveCard();
    case ui::Answer::No:
        m_modified = false;
        emit saveable(false);
        return true;
    // Cancel, or any other answer, keeps the card as it is.
    default:
        return false;
    }
}

int PlayerCard::rowOf(const QString &idGio) const
{
    // Row 0 is never searched, and 0 is the not-found answer.
    for (int r = 1; r < m_roster.Rows(); ++r)
        if (m_roster.TextMatrix(r, 1) == idGio)
            return r;
    return 0;
}

// The roster row shows what was stored at once, without waiting for a refresh.
void PlayerCard::showSavedInRoster(int idGio)
{
    const int row = rowOf(QString::number(idGio));
    const std::optional<data::SeasonData> stored = data::seasonData(idGio);
    // Both the roster row and the stored season must be found; otherwise the row keeps its old
    // figures until the roster is refreshed.
    if (row == 0 || !stored)
        return;
    // The row shows what the store now holds, read back, rather than the typed values.
    m_roster.SetTextMatrix(row, 4, data::text(stored->role));
    m_roster.SetTextMatrix(row, 9, data::text(stored->suspensions));
}

void PlayerCard::markCardModified()
{
    // Any edit counts, even one that restores the loaded text.
    m_modified = true;
    // At once, so that Alt+S right after typing saves.
    emit saveable(!TxtId->text().isEmpty());
}
