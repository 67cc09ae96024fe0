/*
 * Shows and saves one person's medical card for the selected season: the injury and treatment
 * notes plus the certificate expiry. Carica reads the card and the expiry into the boxes and keeps
 * the card's key and version. BtnSalva_Click checks the date, then writes both through
 * ui::saveOrAsk using that key and version, and calls Carica again when the outcome is Reload.
 * Carica must run before the window is shown, because the save uses the id, name and version it
 * stores.
 */
#include "registry/FrmMedica.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "data/Certificates.h"
#include "data/Persons.h"
#include "data/Sql.h"
#include "ui/Conflicts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LineBox.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString designTitle = QStringLiteral("SCHEDA MEDICO-SANITARIA");

// Shown both when the card cannot be read and when the save reports that the card was not written.
void notFound()
{
    ui::msgBox(QStringLiteral("Durante lettura dati"), ui::OkOnly, ui::texts::errorTitle);
}

// Builds a notes box whose scroll bars are always shown and where Tab moves to the next control
// instead of being typed into the notes.
QPlainTextEdit *textBox(const char *name)
{
    auto *box = new QPlainTextEdit;
    box->setObjectName(QLatin1String(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

FrmMedica::FrmMedica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMedica"));
    setWindowTitle(designTitle);

    LblInf = new QLabel(QStringLiteral("INFORTUNI"));
    LblInf->setObjectName(QStringLiteral("LblInf"));
    TxtInf = textBox("TxtInf");
    LblCure = new QLabel(QStringLiteral("CURE"));
    LblCure->setObjectName(QStringLiteral("LblCure"));
    TxtCure = textBox("TxtCure");
    TxtScadCert = ui::lineBox("TxtScadCert", 10);
    // Only digits and the separators / . - can be typed; whether they form a date is checked only
    // on save.
    ui::allowOnly(*TxtScadCert, QStringLiteral("[0-9/.-]*"));
    LblScadCert = new QLabel(QStringLiteral("Scadenza &certificato medico (gg/mm/aaaa):"));
    LblScadCert->setObjectName(QStringLiteral("LblScadCert"));
    LblScadCert->setBuddy(TxtScadCert);
    BtnAnnulla = ui::button("BtnAnnulla", ui::texts::cancelCaption);
    BtnSalva = ui::button("BtnSalva", ui::texts::saveCaption);

    auto *layout = new QGridLayout(this);
    layout->addWidget(LblInf, 0, 0);
    layout->addWidget(LblCure, 0, 1);
    layout->addWidget(TxtInf, 1, 0);
    layout->addWidget(TxtCure, 1, 1);
    auto *certificate = new QHBoxLayout;
    certificate->addWidget(LblScadCert);
    certificate->addWidget(TxtScadCert);
    certificate->addStretch();
    layout->addLayout(certificate, 2, 0, 1, 2);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnAnnulla);
    buttons->addWidget(BtnSalva);
    layout->addLayout(buttons, 3, 0, 1, 2);

    connect(BtnSalva, &QPushButton::clicked, this, &FrmMedica::BtnSalva_Click);
    connect(BtnAnnulla, &QPushButton::clicked, this, &FrmMedica::BtnAnnulla_Click);

    ui::makeDefault(BtnSalva); // Return saves: it loses nothing
    Form_Load();
}

void FrmMedica::Form_Load()
{
    // The size is given in the units that ui::px converts, and the window is centred after it is
    // sized.
    resize(ui::px(9000), ui::px(6000));
    ui::centre(*this);
}

void FrmMedica::Carica(int Id, const QString &Nome)
{
    // Id and name are kept for the reload that a Reload outcome of the save runs through this
    // method.
    m_id = Id;
    m_name = Nome;
    setWindowTitle(designTitle + QStringLiteral(" - ") + Nome + QStringLiteral(" (") +
                   Module1::selectedSeasonName + QStringLiteral(")"));
    // If the card is missing, the error is shown and the boxes stay as they were; the certificate
    // is read only once the card exists.
    ui::guard([&] {
        const std::optional<data::MedicalRecord> record =
            data::medicalRecord(m_id, Module1::selectedSeason);
        if (!record) {
            notFound();
            return;
        }
        const std::optional<QDate> expiry = data::certificateExpiry(m_id);
        TxtScadCert->setText(expiry ? core::formatDate(*expiry) : QString());
        m_card = record->idGio;
        m_version = record->version;
        // Both boxes are emptied first, so a reload leaves no earlier text where the stored field
        // is null.
        TxtInf->clear();
        TxtCure->clear();
        if (!record->injuries.isNull())
            TxtInf->setPlainText(record->injuries.toString());
        if (!record->treatments.isNull())
            TxtCure->setPlainText(record->treatments.toString());
    });
}

void FrmMedica::BtnSalva_Click()
{
    std::optional<QDate> expiry;
    // An empty box leaves expiry without a value, and that empty value is what gets saved for the
    // certificate.
    if (!TxtScadCert->text().isEmpty()) {
        expiry = core::parseGameDate(TxtScadCert->text());
        // Any text that parseGameDate cannot turn into a valid date stops the save and puts the
        // cursor back on the box.
        if (!expiry->isValid()) {
            ui::msgBox(QStringLiteral("DATA di scadenza del certificato non valida"),
                       ui::Exclamation, QString());
            TxtScadCert->setFocus();
            return;
        }
    }
    bool saved = false;
    const data::MedicalRecord record{data::textOrNull(TxtInf->toPlainText()),
                                     data::textOrNull(TxtCure->toPlainText())};
    // The card is saved against the key and version read by Carica. Reload replaces what was typed
    // with the stored card. Cancelled and Failed keep the window open.
    switch (ui::saveOrAsk({QStringLiteral("Giocatori"), m_card}, m_version, [&] {
        saved = data::saveMedicalRecord(m_id, Module1::selectedSeason, record);
        // The expiry is written only after the card itself was written.
        if (saved)
            data::saveCertificateExpiry(m_id, expiry);
    })) {
    case ui::SaveOutcome::Saved:
        break;
    case ui::SaveOutcome::Reload:
        Carica(m_id, m_name);
        return;
    case ui::SaveOutcome::Cancelled:
    case ui::SaveOutcome::Failed:
        return;
    }
    // A Saved outcome with saved still false means the card row was not written, so the window
    // stays open and shows the read error.
    if (!saved) {
        notFound();
        return;
    }
    accept();
}

void FrmMedica::BtnAnnulla_Click()
{
    reject();
}
