#pragma once

#include "data/StoreAddress.h"

#include <QDialog>
#include <QProcess>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QThread;

// Where the store lives: the SQLite file of this folder or a database on a PostgreSQL
// server. Tries a server without freezing, keeps the choice for the next start (never a
// password) and copies the club in use to the server.
class FrmDatabase : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatabase(QWidget *parent = nullptr);
    ~FrmDatabase() override;

    QRadioButton *OptSQLite = nullptr;
    QRadioButton *OptServer = nullptr;
    QLineEdit *TxtHost = nullptr;
    QLineEdit *TxtPorta = nullptr;
    QLineEdit *TxtDatabase = nullptr;
    QLineEdit *TxtUtente = nullptr;
    QComboBox *CboSSL = nullptr;
    QPushButton *BtnVerifica = nullptr;
    QLabel *LblEsito = nullptr;
    QPushButton *BtnTrasferisci = nullptr;
    QPlainTextEdit *TxtRegistro = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnAnnulla = nullptr;

    // The copy tool: VELMORA_COPY_TOOL when set, else velmora-copy beside the application.
    static QString copyTool();

protected:
    void reject() override;

private:
    void buildWindow();
    void Form_Load();
    void OptServer_Toggled();
    void BtnVerifica_Click();
    void checkFinished();
    void BtnOK_Click();
    void BtnAnnulla_Click();
    void BtnTrasferisci_Click();
    void runCopy(bool replace);
    void copyOutput(QProcess::ProcessChannel channel);
    void copyFinished(int exitCode, QProcess::ExitStatus status);

    // The server as entered; why it is not usable goes to error.
    data::StoreAddress enteredServer(QString *error) const;
    // Keeps the choice in the settings and, when it is not the store in use, offers to
    // restart. False when the choice could not be kept.
    bool keepChoice();
    void offerRestart();
    void setBusy(bool busy);

    data::StoreAddress m_loaded; // the choice shown on open
    QThread *m_check = nullptr;
    struct CheckResult;
    CheckResult *m_result = nullptr;
    QProcess *m_copy = nullptr;
    QString m_copyTarget;
    QString m_copyFailure; // the tool's last line on stderr
    QByteArray m_pending[2];
};
