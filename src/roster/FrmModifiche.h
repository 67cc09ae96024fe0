#pragma once

#include <QDialog>
#include <QHash>
#include <QString>

class Grid;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The last writes to persons, player cards, games and their rows: who, when, what, and the
// fields before and after; for one person or one game at a time. It only reads the history.
class FrmModifiche : public QDialog {
    Q_OBJECT
public:
    explicit FrmModifiche(QWidget *parent = nullptr);

    // How many writes the window lists at most.
    static constexpr int shownChanges = 500;

    QLabel *LblPersona = nullptr;
    QComboBox *CboPersona = nullptr; // "Tutte", then each person named in the history
    QLabel *LblGara = nullptr;
    QComboBox *CboGara = nullptr; // "Tutte", then each game named in the history
    Grid *GridModifiche = nullptr;
    QLabel *LblValori = nullptr;
    QPlainTextEdit *TxtValori = nullptr; // the current row's fields, one a line, read-only
    QPushButton *BtnChiudi = nullptr;

private:
    void buildWindow();
    void Form_Load();
    void fillFilters();
    void refreshChanges();
    void CboPersona_Click();
    void CboGara_Click();
    void GridModifiche_Click();
    void showValues();
    void BtnChiudi_Click();

    // The names of the persons and the games the history names, by number.
    QHash<int, QString> m_persons;
    QHash<int, QString> m_games;
};
