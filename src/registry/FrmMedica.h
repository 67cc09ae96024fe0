#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The medical card: a person's injuries and treatments in the selected season.
class FrmMedica : public QDialog {
    Q_OBJECT
public:
    explicit FrmMedica(QWidget *parent = nullptr);

    // Loads the card of person Id; Nome is the name the editor shows. Call before showing.
    void Carica(int Id, const QString &Nome);

    QLabel *LblInf = nullptr;
    QPlainTextEdit *TxtInf = nullptr;
    QLabel *LblCure = nullptr;
    QPlainTextEdit *TxtCure = nullptr;
    QLabel *LblScadCert = nullptr;
    QLineEdit *TxtScadCert = nullptr; // the sports medical certificate's expiry, dd/mm/yyyy
    QPushButton *BtnAnnulla = nullptr;
    QPushButton *BtnSalva = nullptr;

private:
    void BtnSalva_Click();
    void BtnAnnulla_Click();
    void Form_Load();

    int m_id = 0;
    QString m_name;
    int m_card = 0;       // IdGio of the card the notes are on
    qint64 m_version = 0; // of that card as loaded
};
