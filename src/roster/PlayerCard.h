#pragma once

#include <QWidget>

#include <functional>

class Grid;
class QComboBox;
class QLineEdit;

namespace ui {
enum class SaveOutcome;
}

// The player's season card beside the roster: who the player is, the season data the user
// keeps (role, weight, height, contract, previous club, suspensions) and the figures of the
// roster row it was loaded from. It reads that row and shows a save in it at once.
class PlayerCard : public QWidget {
    Q_OBJECT
public:
    explicit PlayerCard(Grid &roster, QWidget *parent = nullptr);

    QLineEdit *TxtId = nullptr; // hidden: IdGio of the loaded player, empty for none
    QLineEdit *TxtNome = nullptr;
    QComboBox *ComboRuolo = nullptr;
    QLineEdit *TxtData = nullptr;
    QLineEdit *TxtLuogo = nullptr;
    QLineEdit *TxtPeso = nullptr;
    QLineEdit *TxtAltezza = nullptr;
    QLineEdit *TxtPaese = nullptr;
    QLineEdit *TxtDoc = nullptr;
    QLineEdit *TxtScadenza = nullptr;
    QLineEdit *TxtSocieta = nullptr;
    QLineEdit *TxtPresenze = nullptr;
    QLineEdit *TxtReti = nullptr;
    QLineEdit *TxtAmm = nullptr;
    QLineEdit *TxtEsp = nullptr;
    QLineEdit *TxtSqual = nullptr;
    QLineEdit *TxtSostA = nullptr;
    QLineEdit *TxtSostF = nullptr;
    QLineEdit *TxtMin = nullptr;

    // The card has changes that are not saved yet.
    bool modified() const { return m_modified; }
    // A player is loaded and has such changes.
    bool unsaved() const;
    // A write over the loaded player's season as the card shows it: another PC's change
    // since is asked about first, and "Ricarica" loads that change on the card.
    ui::SaveOutcome writeOverCard(const std::function<void()> &write);

    void clearCard();
    void loadCard(int row);
    // True when the card's data are stored.
    bool saveCard();
    // Before anything replaces or clears the card: false when it must stay as it is.
    bool leaveCard();
    // The roster row of a player, 0 when the roster does not show him.
    int rowOf(const QString &idGio) const;

signals:
    // Whether "&SALVA" has something to save.
    void saveable(bool can);
    // A player is on the card (his season data may be typed), or none is.
    void playerLoaded(bool loaded);
    // A word for the status bar about a key a box did not take.
    void hint(const QString &text);

private:
    void buildBoxes();
    void setCardEditable(bool editable);
    void showSavedInRoster(int idGio);
    void markCardModified();

    Grid &m_roster;
    bool m_modified = false;
    qint64 m_cardVersion = 0; // of the card as loaded
};
