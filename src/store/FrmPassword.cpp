/*
 * Asks for a server password and shows who is asking. The caller runs the dialog and then reads
 * password() and remember(), which report something only after OK. The "Ricorda" box appears only
 * when a keyring is available.
 */
#include "store/FrmPassword.h"

#include "store/Keyring.h"
#include "ui/Controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

FrmPassword::FrmPassword(const data::StoreAddress &address, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPassword"));
    setWindowTitle(QStringLiteral("VELMORA - Password del database"));
    setModal(true);

    // An empty user is shown as "l'utente".
    const QString user = address.user.isEmpty() ? QStringLiteral("l'utente") : address.user;
    LblServer = ui::named(
        new QLabel(
            QStringLiteral("Il server %1 chiede la password di %2.").arg(address.shown(), user)),
        "LblServer");
    LblServer->setWordWrap(true);
    TxtPassword = ui::named(new QLineEdit, "TxtPassword");
    TxtPassword->setEchoMode(QLineEdit::Password);
    auto *caption = new QLabel(QStringLiteral("&Password:"));
    caption->setBuddy(TxtPassword);
    ChkRicorda = ui::named(new QCheckBox(QStringLiteral("&Ricorda")), "ChkRicorda");
    ChkRicorda->setToolTip(QStringLiteral("Conserva la password nel portachiavi del desktop"));
    // Without a keyring it could only be written in plain text: the choice is not offered.
    ChkRicorda->setVisible(store::keyringAvailable());
    BtnOK = ui::button("BtnOK", QStringLiteral("&OK"));
    BtnAnnulla = ui::button("BtnAnnulla", QStringLiteral("&Annulla"));

    auto *box = new QHBoxLayout;
    box->addWidget(caption);
    box->addWidget(TxtPassword, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ChkRicorda);
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblServer);
    layout->addLayout(box);
    layout->addLayout(buttons);
    ui::makeDefault(BtnOK);
    setMinimumWidth(360);
    // The password field has focus when the dialog opens, so typing goes straight into it.
    TxtPassword->setFocus();

    connect(BtnOK, &QPushButton::clicked, this, &FrmPassword::BtnOK_Click);
    connect(BtnAnnulla, &QPushButton::clicked, this, &FrmPassword::BtnAnnulla_Click);
}

QString FrmPassword::password() const
{
    // Cancelling, or closing the window, gives an empty string, the same as an empty password
    // accepted with OK.
    return result() == Accepted ? TxtPassword->text() : QString();
}

bool FrmPassword::remember() const
{
    // isHidden reflects only explicit hiding, while isVisible would be false until the dialog is
    // shown. That keeps a check made on a box with no keyring from counting.
    return result() == Accepted && !ChkRicorda->isHidden() && ChkRicorda->isChecked();
}

void FrmPassword::BtnOK_Click()
{
    accept();
}

void FrmPassword::BtnAnnulla_Click()
{
    reject();
}
