#pragma once

#include <QMainWindow>
#include <QSet>

class ArchiveMenu;
class Grid;
class PlayerCard;

namespace data {
struct RosterRow;
} // namespace data

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTimer;

// The main window: the shared selection of season and championship, the season roster
// with each player's figures, and the player's season card on the left.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    // Selectors and roster.
    QComboBox *ComboStag = nullptr;
    QComboBox *ComboCamp = nullptr;
    QComboBox *ComboIdCamp = nullptr; // hidden: the Campionati.Id of each ComboCamp entry
    QRadioButton *Opt_0 = nullptr;
    QRadioButton *Opt_1 = nullptr;
    QRadioButton *Opt_2 = nullptr;
    Grid *Fgrid = nullptr;

    QPushButton *BtnInsGio = nullptr;
    QPushButton *BtnElimina = nullptr;
    QPushButton *BtnImporta = nullptr;
    QPushButton *BtnAna = nullptr;
    QPushButton *BtnGare = nullptr;
    QPushButton *BtnAnt = nullptr;
    QPushButton *BtnStampa = nullptr;
    QPushButton *BtnSalva = nullptr;
    QPushButton *BtnEsci = nullptr;
    QPushButton *BtnAndamento = nullptr; // the loaded player's season, game by game
    QTimer *Timer1 = nullptr;

    QMenu *mnuImpostazioni = nullptr;
    QAction *mnuStag = nullptr;
    QAction *mnuCamp = nullptr;
    QMenu *mnuSchede = nullptr;
    QAction *mnuAna = nullptr;
    QAction *mnuFormazione = nullptr;
    QMenu *mnuAiuto = nullptr;
    QAction *mnuInfo = nullptr;
    QLabel *LblInizio = nullptr; // how to begin, while there is no season or championship

    PlayerCard *card = nullptr;     // the player's season card, on the left
    ArchiveMenu *archive = nullptr; // the Archivio menu, first in the menu bar

private:
    void Fgrid_Click();
    void Fgrid_DblClick();
    void ComboStag_Click();
    void ComboCamp_Click();
    void Opt_Click(bool selected);
    void Timer1_Timer();

    void BtnAna_Click();
    void mnuAna_Click();
    void BtnGare_Click();
    void BtnInsGio_Click();
    void mnuStag_Click();
    void mnuCamp_Click();
    void mnuFormazione_Click();
    void BtnAnt_Click();
    void BtnStampa_Click();
    void BtnSalva_Click();
    void BtnElimina_Click();
    void BtnEsci_Click();
    void BtnAndamento_Click();

    void Form_Load();
    void buildMenus();
    void buildWindow();
    void connectControls();

    void fillSeasonSelector();
    void fillChampionshipSelector();
    void refreshRoster();
    void showAskedSelection();
    void setRosterHeaders();
    void showRoster(const QList<data::RosterRow> &players);
    void mnuInfo_Click();
    void restoreWindowPlace();
    void rememberWindowPlace();
    bool selectionMade();

    void removePlayer();

    int m_refreshes = 0;                  // how many times the roster has been read
    QRadioButton *m_sortOption = nullptr; // the order the roster is in

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Other PCs' saves, shown as they come (Form1Live.cpp): "Aggiorna" (F5) and the status
    // that says newer data waits for the card to be saved. Both exist on a server store only.
public:
    QAction *actAggiorna = nullptr;
    QLabel *LblDatiRecenti = nullptr;

private:
    void followOtherPcs();
    void showStoreChanges(const QSet<QString> &tables);
    void keepSeasonSelector();
    void keepChampionshipSelector();
};
