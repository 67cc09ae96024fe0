/*
 * Shows one player's season as a chart in a dialog that only reads. Carica must be called after
 * construction. It builds the title from the name and the selection, loads the season into the
 * chart and puts the chart's summary beside the buttons. Export and print hand the same chart a
 * painter and a rectangle. The file and the page therefore show what the screen shows, either at a
 * fixed picture size or across the whole printable page.
 */
#include "roster/FrmAndamento.h"

#include "data/PlayerSeason.h"
#include "printing/Printers.h"
#include "printing/RosterPrint.h"
#include "roster/AndamentoChart.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"
#include "ui/Texts.h"
#include "ui/Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

// Both the save dialog and the success message carry this title.
const QString exportTitle = QStringLiteral("Esporta PNG");

// Paths in messages are shown absolute, with the platform's own separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

FrmAndamento::FrmAndamento(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAndamento"));
    setWindowTitle(QStringLiteral("VELMORA - ANDAMENTO"));
    buildWindow();
}

void FrmAndamento::buildWindow()
{
    Chart = new AndamentoChart;
    LblTotale = ui::named(new QLabel, "LblTotale");
    BtnEsportaPng = ui::button("BtnEsportaPng", QStringLiteral("Esporta &PNG..."));
    BtnStampa = ui::button("BtnStampa", QStringLiteral("&Stampa"));
    BtnChiudi = ui::button("BtnChiudi", QStringLiteral("&Chiudi"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LblTotale, 1);
    buttons->addWidget(BtnEsportaPng);
    buttons->addWidget(BtnStampa);
    buttons->addWidget(BtnChiudi);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(Chart, 1);
    outer->addLayout(buttons);
    resize(ui::px(13500), ui::px(8100));

    connect(BtnEsportaPng, &QPushButton::clicked, this, &FrmAndamento::BtnEsportaPng_Click);
    connect(BtnStampa, &QPushButton::clicked, this, &FrmAndamento::BtnStampa_Click);
    connect(BtnChiudi, &QPushButton::clicked, this, &FrmAndamento::BtnChiudi_Click);
}

void FrmAndamento::Carica(int idGio, const QString &name, const QString &selection)
{
    // simplified trims and collapses spaces, so an empty selection gives e.g. "Rossi -" rather
    // than "Rossi - " with a trailing blank.
    m_title = (name + QStringLiteral(" - ") + selection).simplified();
    setWindowTitle(QStringLiteral("VELMORA - ANDAMENTO - ") + name);
    // A failed read leaves the chart as it was, and the total below is still taken from it.
    ui::guard([&] { Chart->setSeason(data::playerSeason(idGio), m_title); });
    LblTotale->setText(Chart->summary());
}

// The chart as drawn on screen, at a fixed size, written whole or not at all.
void FrmAndamento::BtnEsportaPng_Click()
{
    const QString path = ui::saveFileName(
        exportTitle,
        printing::fileSafe(QStringLiteral("Andamento ") + m_title) + QStringLiteral(".png"),
        QStringLiteral("Immagine PNG (*.png)"));
    if (path.isEmpty())
        return;
    // The picture is always pngWidth by pngHeight, 1600 by 900, whatever size the window has on
    // screen.
    QImage image(pngWidth, pngHeight, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        Chart->draw(painter, image.rect());
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failure at
    // open, save or commit therefore leaves any existing file untouched, and the three steps
    // short-circuit in that order.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        ui::msgBox(QStringLiteral("Grafico non esportato.\n\nImpossibile scrivere il file ") +
                       shown(path) + QStringLiteral(": ") + file.errorString(),
                   ui::OkOnly | ui::Critical, ui::texts::errorTitle);
        return;
    }
    ui::msgBox(QStringLiteral("Grafico esportato nel file\n") + shown(path), ui::Information,
               exportTitle);
}

// On the default printer, a landscape page filled by the same drawing.
void FrmAndamento::BtnStampa_Click()
{
    // Null when no printer is installed, which the message below tells the user.
    std::unique_ptr<QPrinter> printer = printing::defaultPrinter();
    if (!printer) {
        ui::msgBox(QStringLiteral("Nessuna stampante installata: il grafico si può salvare con "
                                  "«Esporta PNG...»."),
                   ui::Information, ui::texts::noticeTitle);
        return;
    }
    printer->setDocName(QStringLiteral("Andamento ") + m_title);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(printer.get())) {
        ui::showError(QStringLiteral("Stampa non riuscita: la stampante ") +
                      printer->printerName() + QStringLiteral(" non ha accettato il documento"));
        return;
    }
    // The painter starts at the corner of the printable area.
    Chart->draw(painter, QRectF(QPointF(0, 0), printer->pageRect(QPrinter::DevicePixel).size()));
    // end reports whether the printer finished the document, so a job cut short still gets a
    // message.
    if (!painter.end())
        ui::showError(QStringLiteral("Stampa non riuscita: la stampante ") +
                      printer->printerName() + QStringLiteral(" ha interrotto il documento"));
}

void FrmAndamento::BtnChiudi_Click()
{
    close();
}
