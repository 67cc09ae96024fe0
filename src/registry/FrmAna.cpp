/*
 * The person editor. Carica either prepares a blank form numbered by data::nextPersonNumber, or
 * loads the named person with the selected season's clothing, the photo, the medical card button
 * and the career panel. Saving trims, capitalises and checks the name and the birth date, then
 * calls data::savePerson only when a box has changed. For an existing person it goes through
 * ui::saveOrAsk with m_version, so another station's change since loading is asked about and can
 * be reloaded. An existing person's photo is written to the store as soon as it is chosen; a new
 * person's is kept in m_newPhoto until the first save. Carica must run after construction and
 * before the window is shown.
 */
#include "registry/FrmAna.h"

#include "app/Module1.h"
#include "core/Dates.h"
#include "core/Numbers.h"
#include "data/ChangeListener.h"
#include "data/Database.h"
#include "data/Persons.h"
#include "data/Photos.h"
#include "data/Sql.h"
#include "registry/CareerPanel.h"
#include "registry/FormCarica.h"
#include "registry/FrmMedica.h"
#include "registry/Photo.h"
#include "ui/Conflicts.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/LineBox.h"
#include "ui/LiveReload.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString clothingCaption = QStringLiteral("VESTIARIO CONSEGNATO");
// In pixels: the fixed frame size, and the box that a photo is fitted into.
const QSize photoFrame(145, 205);

// Capitals, written back only when they change the text: a change counts as a change.
void toCapitals(QLineEdit *box)
{
    const QString upper = box->text().toUpper();
    if (upper != box->text())
        box->setText(upper);
}

QString fourDigits(int number)
{
    // Pads to at least four digits: 7 gives "0007", while 12345 stays "12345".
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

} // namespace

FrmAna::FrmAna(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAna"));
    setWindowTitle(ui::texts::registryTitle);
    buildWindow();
    ui::makeDefault(BtnSalva); // Return saves: it loses nothing
    Form_Load();
}

FrmAna::~FrmAna() = default;

void FrmAna::buildWindow()
{
    TxtId = ui::lineBox("TxtId");
    ui::showOnly(*TxtId);
    TxtNome = ui::lineBox("TxtNome", 100);
    TxtData = ui::lineBox("TxtData");
    TxtLuogo = ui::lineBox("TxtLuogo", 50);
    TxtPaese = ui::lineBox("TxtPaese", 50);
    TxtDoc = ui::lineBox("TxtDoc", 50);
    LblAbb = new QLabel(clothingCaption);
    LblAbb->setObjectName(QStringLiteral("LblAbb"));
    TxtAbb = new QPlainTextEdit;
    TxtAbb->setObjectName(QStringLiteral("TxtAbb"));
    TxtAbb->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtAbb->setTabChangesFocus(true);
    // Enabled only when loadPerson finds the person enrolled in the selected season. Otherwise
    // writePerson leaves the clothing out of the draft.
    TxtAbb->setEnabled(false);

    // The photo frame: Image1 grows from its top left corner, Image2 covers it all.
    auto *frame = new QWidget;
    frame->setFixedSize(photoFrame);
    Image1 = new QLabel(frame);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFrameShape(QFrame::Box);
    Image1->setGeometry(QRect(QPoint(0, 0), photoFrame));
    // Created after Image1, so it lies on top and catches the clicks through eventFilter.
    Image2 = new QWidget(frame);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(QRect(QPoint(0, 0), photoFrame));
    Image2->setToolTip(QStringLiteral("Click x inserire FOTO"));
    Image2->setCursor(Qt::PointingHandCursor);
    // Hidden. It holds the photo at full size, and Image1 copies its pixmap.
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->hide();

    BtnMedSan = ui::button("BtnMedSan", QStringLiteral("&SCHEDA Medico-Sanitaria"));
    // Shown by Carica only for an existing person.
    BtnMedSan->hide();
    BtnFoto = ui::button("BtnFoto", QStringLiteral("-> &FOTO"));
    BtnAnnulla = ui::button("BtnAnnulla", ui::texts::cancelCaption);
    BtnSalva = ui::button("BtnSalva", ui::texts::saveCaption);
    career = new CareerPanel;
    career->hide();

    auto *fields = new QGridLayout;
    const std::pair<const char *, QLineEdit *> lines[] = {
        {"ID.ANA", TxtId},           {"NOME", TxtNome},          {"DATA NASCITA", TxtData},
        {"LUOGO NASCITA", TxtLuogo}, {"NAZIONALITA'", TxtPaese}, {"DOCUMENTO", TxtDoc}};
    int row = 0;
    // Each caption goes in column 0 and its box in column 1, one row each.
    for (const auto &[caption, box] : lines) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    }
    TxtId->setMaximumWidth(ui::px(1000));
    TxtData->setMaximumWidth(ui::px(1500));
    TxtNome->setMinimumWidth(ui::px(4500));
    fields->setRowStretch(row, 1);

    auto *photo = new QVBoxLayout;
    photo->addWidget(frame);
    photo->addWidget(BtnFoto);
    photo->addStretch();

    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(photo);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(BtnMedSan);
    bottom->addStretch();
    bottom->addWidget(BtnAnnulla);
    bottom->addWidget(BtnSalva);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(LblAbb);
    layout->addWidget(TxtAbb, 1);
    layout->addWidget(career, 2);
    layout->addLayout(bottom);

    for (QLineEdit *box : {TxtNome, TxtData, TxtLuogo, TxtPaese, TxtDoc})
        connect(box, &QLineEdit::textChanged, this, [this] { m_modified = true; });
    connect(TxtAbb, &QPlainTextEdit::textChanged, this, [this] { m_modified = true; });
    connect(BtnSalva, &QPushButton::clicked, this, &FrmAna::BtnSalva_Click);
    connect(BtnAnnulla, &QPushButton::clicked, this, &FrmAna::BtnAnnulla_Click);
    connect(BtnMedSan, &QPushButton::clicked, this, &FrmAna::BtnMedSan_Click);
    connect(BtnFoto, &QPushButton::clicked, this, &FrmAna::BtnFoto_Click);
    // TxtData's focus-out and Image2's mouse release reach eventFilter.
    TxtData->installEventFilter(this);
    Image2->installEventFilter(this);
}

void FrmAna::Form_Load()
{
    resize(ui::px(9000), ui::px(9500));
    ui::centre(*this);
    // Creates the photo folder if it is missing.
    QDir().mkpath(data::photoFolder());
}

void FrmAna::Carica(QString &Nome)
{
    m_openedName = Nome;
    // An empty name means a new person.
    if (Nome.isEmpty()) {
        prepareNewPerson();
        return;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + Nome);
    BtnMedSan->show();
    loadPerson(Nome);
    const int idAna = m_number;
    career->Carica(idAna, Nome);
    career->show();
    // Watches both tables while the editor is open, reading the stored person back by the number
    // just loaded.
    ui::LiveReload::forEditor(*this, {QStringLiteral("anagrafica"), QStringLiteral("giocatori")},
                              [idAna] { return data::storedPerson(idAna); });
}

void FrmAna::prepareNewPerson()
{
    ui::guard([&] {
        // If this fails, TxtId stays empty and Form_Activate closes the window.
        m_number = data::nextPersonNumber();
        TxtId->setText(fourDigits(m_number));
    });
    // TxtAbb stays disabled, so a new person's draft never carries clothing.
    LblAbb->clear();
}

void FrmAna::loadPerson(const QString &name)
{
    ui::guard([&] {
        const std::optional<data::Person> person = data::findPerson(name);
        // TxtId stays empty, so the window closes when it activates.
        if (!person) {
            ui::msgBox(QStringLiteral("Errore durante l'apertura"), ui::Critical, QString());
            return;
        }
        m_version = person->version;
        m_number = person->idAna;
        TxtId->setText(fourDigits(m_number));
        ui::showStored(*TxtNome, person->name);
        // A null birth date leaves the box untouched.
        if (!person->born.isNull()) {
            // Stored as yyyy-MM-dd; anything else unreadable is shown as it is.
            const QDate born = core::parseBirthDate(person->born.toString());
            TxtData->setText(born.isValid() ? core::formatDate(born) : person->born.toString());
        }
        ui::showStored(*TxtLuogo, data::text(person->place));
        ui::showStored(*TxtPaese, data::text(person->country));
        ui::showStored(*TxtDoc, data::text(person->document));

        const std::optional<QVariant> clothing =
            data::seasonClothing(m_number, Module1::selectedSeason);
        // nullopt means the person is not enrolled in the selected season. A present but null
        // value means the person is enrolled with no clothing text.
        if (!clothing) {
            LblAbb->clear();
            // The medical card is offered only to a person enrolled in the selected season.
            BtnMedSan->setEnabled(false);
        } else {
            TxtAbb->setEnabled(true);
            LblAbb->setText(clothingCaption + QStringLiteral(" (") + Module1::selectedSeasonName +
                            QStringLiteral(")"));
            if (!clothing->isNull())
                TxtAbb->setPlainText(clothing->toString());
        }
        if (clothing && !data::mayReadMedical()) {
            // The server keeps the medical notes from this login: say so rather than fail.
            BtnMedSan->setEnabled(false);
            BtnMedSan->setToolTip(QStringLiteral(
                "L'utente collegato al server non ha accesso alla scheda medico-sanitaria."));
        }
        showPhoto();
    });
    // Reset after loading, because filling the boxes fired textChanged.
    m_modified = false;
}

void FrmAna::showPhoto()
{
    // A new person's photo waits in the window until the person is written.
    data::StoredPhoto photo;
    // A new person's photo is taken from memory, not from the store.
    if (m_openedName.isEmpty()) {
        photo.present = !m_newPhoto.isEmpty();
        photo.bytes = m_newPhoto;
        photo.where = m_newPhotoSource;
    } else if (!ui::guard([&] { photo = data::readPhoto(m_number); })) {
        return;
    }
    if (!photo.present) {
        // The frame keeps its last size.
        Image1->clear();
        return;
    }
    registry::Picture read;
    // A failure the store reports takes the place of decoding.
    if (photo.failure.isEmpty())
        read = registry::readPicture(photo.bytes);
    else
        read.reason = photo.failure;
    const QImage &picture = read.image;
    if (picture.isNull()) {
        Image1->clear();
        ui::msgBox(QStringLiteral("Impossibile leggere la foto %1:\n%2")
                       .arg(QDir::toNativeSeparators(photo.where), read.reason),
                   ui::Exclamation, ui::texts::errorTitle);
        return;
    }
    Picture1->setPixmap(QPixmap::fromImage(picture));
    Picture1->adjustSize();
    // Image1 keeps its top-left corner and takes the size that registry::fitInto gives inside the
    // 145 × 205 frame.
    Image1->resize(registry::fitInto(picture.size(), photoFrame));
    Image1->setPixmap(Picture1->pixmap());
}

void FrmAna::BtnFoto_Click()
{
    changePhoto();
}

void FrmAna::Image2_Click()
{
    changePhoto();
}

// An existing person's photo changes in the store at once: it is not part of saving. A new
// person's waits for the person, whose number the store gives only when it is written.
void FrmAna::changePhoto()
{
    {
        // Scoped so the picker is destroyed before its choices are read from Module1::photoRemoval
        // and Module1::chosenImagePath.
        FormCarica picker(this);
        ui::showModal(picker);
    }
    const bool isNew = m_openedName.isEmpty();

    bool present = isNew && !m_newPhoto.isEmpty();
    if (!isNew && !ui::guard([&] { present = data::hasPhoto(m_number); }))
        return;
    // After a removal the code goes on, so an image path chosen with it is still put in.
    if (Module1::photoRemoval && present) {
        if (ui::msgBox(QStringLiteral("Eliminare FOTO ?"),
                       ui::YesNo | ui::Question | ui::DefaultSecond,
                       ui::texts::confirmTitle) != ui::Answer::Yes)
            return;
        QString failure;
        if (isNew)
            m_newPhoto.clear();
        else if (ui::guard([&] { failure = data::removePhoto(m_number); }) && !failure.isEmpty())
            ui::showError(failure);
        showPhoto();
    }

    if (Module1::chosenImagePath.isEmpty())
        return;
    QString failure;
    if (isNew) {
        QByteArray bytes;
        // m_newPhoto is replaced only when the file was read, so a failed read keeps the earlier
        // photo.
        failure = data::readPictureFile(Module1::chosenImagePath, bytes);
        if (failure.isEmpty()) {
            m_newPhoto = bytes;
            m_newPhotoSource = Module1::chosenImagePath;
        }
    } else if (!ui::guard([&] { failure = data::putPhoto(m_number, Module1::chosenImagePath); })) {
        return;
    }
    if (!failure.isEmpty()) {
        ui::showError(failure);
        return;
    }
    showPhoto();
}

void FrmAna::TxtData_LostFocus()
{
    // An empty box is left alone. Text that does not parse is kept as typed, so saving reports it.
    if (TxtData->text().isEmpty())
        return;
    const QDate date = core::parseBirthDate(TxtData->text());
    if (date.isValid())
        TxtData->setText(core::formatDate(date));
}

void FrmAna::BtnSalva_Click()
{
    // Blanks around a name would make a twin that the duplicate check cannot see.
    if (const QString trimmed = TxtNome->text().trimmed(); trimmed != TxtNome->text())
        TxtNome->setText(trimmed);
    if (TxtNome->text().isEmpty()) {
        ui::msgBox(QStringLiteral("Inserire NOME del Giocatore"), ui::Exclamation, QString());
        TxtNome->setFocus();
        return;
    }
    // Capitalised before the check, so the comparison sees the name as it will be stored. m_number
    // keeps the person from matching themselves.
    toCapitals(TxtNome);

    bool taken = false;
    if (!ui::guard([&] { taken = data::nameTakenByOther(TxtNome->text(), m_number); }))
        return;
    if (taken) {
        ui::msgBox(QStringLiteral("Giocatore '") + TxtNome->text() +
                       QStringLiteral("' gia esistente"),
                   ui::Critical, QString());
        return;
    }

    if (!TxtData->text().isEmpty() && !core::parseBirthDate(TxtData->text()).isValid()) {
        ui::msgBox(QStringLiteral("DATA non valida"), ui::Exclamation, QString());
        TxtData->setFocus();
        return;
    }
    toCapitals(TxtLuogo);
    toCapitals(TxtPaese);

    // An engine error keeps the window open with what the user typed.
    if (m_modified && !writePerson())
        return;
    // Reached with nothing written when no box changed.
    accept();
}

bool FrmAna::writePerson()
{
    // With an empty box the parse is unused, and a null birth date is stored instead.
    const QDate born = core::parseBirthDate(TxtData->text());
    data::PersonDraft draft;
    draft.person = {m_number,
                    TxtNome->text(),
                    TxtData->text().isEmpty() ? QVariant() : core::storeDate(born),
                    TxtLuogo->text(),
                    TxtPaese->text(),
                    TxtDoc->text()};
    draft.isNew = m_openedName.isEmpty();
    draft.season = Module1::selectedSeason;
    if (TxtAbb->isEnabled())
        draft.clothing = data::textOrNull(TxtAbb->toPlainText());
    // Only a new person's photo travels with the save; an existing person's is already stored.
    if (draft.isNew)
        draft.photo = m_newPhoto;

    QString photoFailure;
    data::PersonSaved saved = data::PersonSaved::Saved;
    const auto write = [&] { saved = data::savePerson(draft, &photoFailure); };
    if (draft.isNew) {
        // A new person has no stored version to compare, so plain guard is used.
        if (!ui::guard(write))
            return false;
    } else {
        switch (ui::saveOrAsk({QStringLiteral("Anagrafica"), m_number}, m_version, write)) {
        case ui::SaveOutcome::Saved:
            break;
        case ui::SaveOutcome::Reload:
            // Replaces what was typed with the stored person and returns false, so the window
            // stays open.
            reloadPerson();
            return false;
        case ui::SaveOutcome::Cancelled:
        case ui::SaveOutcome::Failed:
            return false;
        }
    }
    // The person was not written.
    if (saved == data::PersonSaved::PersonMissing) {
        ui::msgBox(QStringLiteral("Errore"), ui::OkOnly, QString());
        return false;
    }
    // The person is written; a photo that could not follow is told, not kept back.
    if (!photoFailure.isEmpty())
        ui::showError(photoFailure);
    // The person is written, so the window still closes after the message.
    if (saved == data::PersonSaved::ClothingMissing) {
        ui::msgBox(QStringLiteral("Durante lettura vestiario"), ui::OkOnly, ui::texts::errorTitle);
        return true;
    }
    ui::msgBox(draft.isNew ? QStringLiteral("Nuovo GIOCATORE inserito con successo")
                           : QStringLiteral("GIOCATORE modificato con successo"),
               ui::Information, QString());
    return true;
}

void FrmAna::clearBoxes()
{
    for (QLineEdit *box : {TxtNome, TxtData, TxtLuogo, TxtPaese, TxtDoc})
        box->clear();
    // Cleared first, so a value that the reload leaves untouched (a null birth date or null
    // clothing) does not keep the earlier text.
    TxtAbb->clear();
}

void FrmAna::reloadPerson()
{
    // By number: the other change may have renamed the person.
    std::optional<QString> name;
    if (!ui::guard([&] { name = data::personName(m_number); }))
        return;
    // No name for the number means the person was deleted elsewhere, and the window closes.
    if (!name) {
        ui::msgBox(QStringLiteral("La persona è stata eliminata da un'altra postazione."),
                   ui::Exclamation, QString());
        reject();
        return;
    }
    clearBoxes();
    loadPerson(*name);
}

void FrmAna::BtnAnnulla_Click()
{
    reject();
}

void FrmAna::BtnMedSan_Click()
{
    FrmMedica card(this);
    // The current box text is passed, even when it has not been saved.
    card.Carica(m_number, TxtNome->text());
    ui::showModal(card);
}

// A window whose person could not be loaded closes as soon as it comes up.
void FrmAna::Form_Activate()
{
    // Checked only once the window is visible.
    if (TxtId->text().isEmpty() && isVisible())
        reject();
}

bool FrmAna::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &FrmAna::Form_Activate, Qt::QueuedConnection);
    return QDialog::event(event);
}

bool FrmAna::eventFilter(QObject *watched, QEvent *event)
{
    // The focus-out is not consumed, so the box still handles it.
    if (watched == TxtData && event->type() == QEvent::FocusOut)
        TxtData_LostFocus();
    if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) {
        Image2_Click();
        // The release is consumed, so nothing else handles it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
