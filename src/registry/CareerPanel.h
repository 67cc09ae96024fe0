#pragma once

#include <QGroupBox>
#include <QString>

class Grid;
class QPushButton;

// The person editor's "Carriera": every season and championship the person was enrolled in,
// with the roster's figures there and their totals. A click on a row asks the main window to
// show that season and championship once the editor closes.
class CareerPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit CareerPanel(QWidget *parent = nullptr);

    // Shows the person's enrolments; name is for the export's file name.
    void Carica(int idAna, const QString &name);

    Grid *GridCarriera = nullptr;
    QPushButton *BtnEsportaCarriera = nullptr;

private:
    void GridCarriera_Click();
    void BtnEsportaCarriera_Click();

    QString m_name;
};
