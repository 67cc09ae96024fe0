#pragma once

#include <QDate>
#include <QDialog>
#include <QHash>
#include <QList>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace data {
struct LineupPlayer;
enum class Discipline;
} // namespace data

// The window shared by a game's line-up and the season formation: the season roster on the
// left, starters and reserves on the right. Every add and withdraw is stored at once.
//
// Each entry carries its player's IdGio as item data (IdRole), so a list and its ids can
// never drift apart.
class LineupWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;

    QListWidget *List1 = nullptr;   // the season roster
    QListWidget *ListTit = nullptr; // starters
    QListWidget *ListRis = nullptr; // reserves
    QRadioButton *OptTit = nullptr;
    QRadioButton *OptRis = nullptr;
    QPushButton *BtnAdd = nullptr;
    QPushButton *BtnRem_0 = nullptr; // withdraws a starter
    QPushButton *BtnRem_1 = nullptr; // withdraws a reserve
    QLabel *lblGio = nullptr;
    QLabel *lblTit = nullptr;
    QLabel *lblRis = nullptr;
    QPushButton *BtnChiudi = nullptr;

protected:
    explicit LineupWindow(QWidget *parent);

    void loadSeasonPlayers();
    void loadList(const QString &tipo);

    // Where the entries live: the game's DatiGare rows or the Formazione rows.
    virtual QList<data::LineupPlayer> readList(const QString &tipo) = 0;
    virtual void writeEntry(int idGio, const QString &tipo) = 0;
    // Asked before an entry is withdrawn: false keeps it; alsoEvents says whether what the
    // player did (goals, cards, substitutions) goes with it.
    virtual bool confirmWithdraw(int idGio, bool &alsoEvents);
    // False when the row the list shows is no longer there.
    virtual bool freeEntry(int idGio, const QString &tipo, bool alsoEvents) = 0;
    // The game being lined up, whose suspensions are those earned before it; 0 for none.
    virtual int lineupGame() const { return 0; }

private:
    // Who sits out the next game or is one caution away, and whose certificate has run
    // out or is about to: coloured in the lists, with the reason as the tip.
    void markEntries(QListWidget &list) const;
    // Asked before a suspended player starts, or a player with an expired certificate is
    // put in at all: false keeps him out.
    bool confirmAdding(const QListWidgetItem &entry, bool starter) const;
    QHash<int, data::Discipline> m_standings;
    QHash<int, QDate> m_certificates;

    void buildWindow();
    void BtnAdd_Click();
    void BtnRem_Click(int index);
    void BtnChiudi_Click();
};
