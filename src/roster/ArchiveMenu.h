#pragma once

#include <QObject>

#include <functional>

class Grid;
class QAction;
class QMainWindow;
class QMenu;

// The main window's Archivio menu: a backup where the user wants it, restoring one, the
// roster and the games written out for spreadsheets and as a PDF, who changed what, and
// where the store lives.
class ArchiveMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> selectionMade; // false, having said so, without both selected
        std::function<bool()> leaveCard;     // the card's changes saved or dropped; false: stay
        std::function<void()> restored;      // the data is that of a backup now
    };
    // The menu goes into the window's menu bar, after those already there.
    ArchiveMenu(QMainWindow &window, const Grid &roster, Hooks hooks);

    QMenu *mnuArchivio = nullptr;
    QAction *mnuBackup = nullptr;
    QAction *mnuRipristina = nullptr;
    QAction *mnuEsportaCsv = nullptr;
    QAction *mnuEsportaPdf = nullptr;
    QAction *mnuEsportaGare = nullptr;
    QAction *mnuEsportaCertificati = nullptr;
    QAction *mnuModifiche = nullptr;
    QAction *mnuDatabase = nullptr;

private:
    void mnuBackup_Click();
    void mnuRipristina_Click();
    void mnuEsportaCsv_Click();
    void mnuEsportaPdf_Click();
    void mnuEsportaGare_Click();
    void mnuEsportaCertificati_Click();
    void mnuModifiche_Click();
    void mnuDatabase_Click();

    QMainWindow &m_window;
    const Grid &m_roster;
    Hooks m_hooks;
};
