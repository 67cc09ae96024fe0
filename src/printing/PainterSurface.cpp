/*
 * Carries out the DrawingSurface drawing calls on a QPainter. Every millimetre position is
 * multiplied by the pixels-per-millimetre factor before it reaches the painter, every font size is
 * multiplied by the point scale, and outlines are drawn with the stored line width in pixels. The
 * painter is held by reference, so it must outlive the surface.
 */
#include "printing/PainterSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

namespace printing {

PainterSurface::PainterSurface(QPainter &painter, double pixelsPerMm, double pointScale,
                               double linePixels)
    : m_painter(painter), m_pixelsPerMm(pixelsPerMm), m_pointScale(pointScale),
      m_linePixels(linePixels)
{
}

void PainterSurface::setFont(const SurfaceFont &font)
{
    QFont f(font.name);
    // For example, a 10 pt report font with a point scale of 2 is set at 20 pt on the painter.
    f.setPointSizeF(font.size * m_pointScale);
    f.setBold(font.bold);
    f.setUnderline(font.underline);
    f.setItalic(font.italic);
    m_painter.setFont(f);
}

QString PainterSurface::elided(const QString &text, double widthMm) const
{
    // The metrics are taken for the painter's device, so the cut matches what that device will
    // draw. The width becomes pixels: 44 mm at 4 pixels per millimetre is 176 pixels.
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    return metrics.elidedText(text, Qt::ElideRight, widthMm * m_pixelsPerMm);
}

void PainterSurface::text(const QPointF &at, const QString &text)
{
    if (text.isEmpty())
        return;
    // The position is the top of the line; Qt writes on the baseline.
    const QFontMetricsF metrics(m_painter.font(), m_painter.device());
    // The pen is reset to black on each call, because rectangle leaves the pen in its outline
    // colour.
    m_painter.setPen(Qt::black);
    // The ascent is already in device pixels, so it is added after the millimetre conversion.
    m_painter.drawText(device(at) + QPointF(0, metrics.ascent()), text);
}

void PainterSurface::rectangle(const QPointF &from, const QPointF &to, const QColor &colour)
{
    QPen pen(colour);
    pen.setWidthF(m_linePixels);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // Normalizing makes the two corners usable in either order.
    m_painter.drawRect(QRectF(device(from), device(to)).normalized());
}

void PainterSurface::fillRectangle(const QPointF &from, const QPointF &to, const QColor &colour)
{
    m_painter.fillRect(QRectF(device(from), device(to)).normalized(), colour);
}

} // namespace printing
