#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The championships window: adds a championship by its name and removes one in which no
// player is enrolled, and sets how many cautions lead to a suspension in each. Every change
// is stored at once.
class FrmCampionati : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampionati(QWidget *parent = nullptr);

    QListWidget *List1 = nullptr; // the names, in order of Id
    QListWidget *List2 = nullptr; // hidden: the Id of each List1 entry, same position
    QPushButton *BtnInserisci = nullptr;
    QPushButton *BtnElimina = nullptr;
    QPushButton *BtnChiudi = nullptr;
    // The cautions that lead to each suspension in the chosen championship, stored when the
    // box is left: "5", "5,4,3" (the last repeats), empty for none.
    QLabel *LblSoglia = nullptr;
    QLineEdit *TxtSoglia = nullptr;

private:
    void showThresholds();
    void storeThresholds();
    int chosenId() const; // 0 while none is chosen
    QString m_shownThresholds;
    void BtnInserisci_Click();
    void BtnElimina_Click();
    void BtnChiudi_Click();
    void buildWindow();
    void Form_Load();
    void refreshLists();
    void reloadKeepingChampionship();
};
