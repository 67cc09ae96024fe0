#pragma once

#include "data/StoreAddress.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the password of a server store that wants one. "Ricorda" is there only where a
// keyring can keep it.
class FrmPassword : public QDialog {
    Q_OBJECT
public:
    explicit FrmPassword(const data::StoreAddress &address, QWidget *parent = nullptr);

    QLabel *LblServer = nullptr;
    QLineEdit *TxtPassword = nullptr;
    QCheckBox *ChkRicorda = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnAnnulla = nullptr;

    // What was typed, once closed with OK; empty after Annulla.
    QString password() const;
    bool remember() const;

private:
    void BtnOK_Click();
    void BtnAnnulla_Click();
};
