#pragma once

#include <QDialog>
#include <QString>

class AndamentoChart;
class QLabel;
class QPushButton;

// The season of one player at a glance: his minutes game by game, his goals and cards, and
// how his minutes add up against the team's. It only reads.
class FrmAndamento : public QDialog {
    Q_OBJECT
public:
    explicit FrmAndamento(QWidget *parent = nullptr);

    // The player's enrolment, his name, and the selection's name for the title.
    void Carica(int idGio, const QString &name, const QString &selection);

    AndamentoChart *Chart = nullptr;
    QLabel *LblTotale = nullptr;
    QPushButton *BtnEsportaPng = nullptr;
    QPushButton *BtnStampa = nullptr;
    QPushButton *BtnChiudi = nullptr;

    // The size of the exported picture.
    static constexpr int pngWidth = 1600;
    static constexpr int pngHeight = 900;

private:
    void buildWindow();
    void BtnEsportaPng_Click();
    void BtnStampa_Click();
    void BtnChiudi_Click();

    QString m_title;
};
