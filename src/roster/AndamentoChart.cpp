/*
 * Draws one player's season from the PlayerSeason stored by setSeason. frameFor turns any area
 * into the plot rectangles, the slot width and the minute ceiling, and barIn maps a game's minutes
 * to a bar inside them. Because of this, draw gives the same layout on the widget, on an image or
 * on a printer page. barAt reverses that mapping for the cursor, and event combines it with tipFor
 * and barRect to show a game's tooltip.
 */
#include "roster/AndamentoChart.h"

#include "core/Dates.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor playedColour(31, 94, 168);
const QColor possibleColour(31, 94, 168, 45); // faint: what he could have played
const QColor teamColour(150, 150, 150);
const QColor goalColour(20, 20, 20);
const QColor cautionColour(240, 200, 0);
const QColor sendingOffColour(200, 30, 30);

// Gives a percent with one decimal and a decimal comma: share(45, 90) gives "50,0%". A zero or
// negative whole gives "0,0%" instead of dividing by it.
QString share(int part, int whole)
{
    if (whole <= 0)
        return QStringLiteral("0,0%");
    return QString::number(100.0 * part / whole, 'f', 1)
               .replace(QLatin1Char('.'), QLatin1Char(',')) +
           QLatin1Char('%');
}

} // namespace

AndamentoChart::AndamentoChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartAndamento"));
    setMinimumSize(480, 300);
    // Set because draw fills the whole rectangle with white, so Qt does not need to clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AndamentoChart::setSeason(const data::PlayerSeason &season, const QString &title)
{
    m_season = season;
    m_title = title;
    update();
}

QString AndamentoChart::summary() const
{
    const int played = m_season.minutes();
    const int possible = m_season.possible();
    return QStringLiteral("Minuti giocati %1 su %2 (%3)")
        .arg(played)
        .arg(possible)
        .arg(share(played, possible));
}

QString AndamentoChart::tipFor(int index) const
{
    if (index < 0 || index >= m_season.games.size())
        return {};
    const data::GameMinutes &g = m_season.games.at(index);
    QStringList lines;
    // When the game has no valid date, the date and its dash are left out and only the opponent is
    // shown.
    const QString date = g.date.isValid() ? core::formatDate(g.date) : QString();
    lines << (date.isEmpty() ? QString() : date + QStringLiteral(" - ")) +
                 data::opponent(g, m_season.ourTeam);
    lines << g.teamA + QStringLiteral(" - ") + g.teamB + QLatin1Char(' ') + data::result(g);
    lines << QStringLiteral("Minuti: %1 su %2").arg(g.minutes).arg(g.possible);
    if (g.goals > 0)
        lines << QStringLiteral("Reti: %1").arg(g.goals);
    if (g.cautions > 0)
        lines << QStringLiteral("Ammonizioni: %1").arg(g.cautions);
    if (g.sendingsOff > 0)
        lines << QStringLiteral("Espulsioni: %1").arg(g.sendingsOff);
    return lines.join(QLatin1Char('\n'));
}

AndamentoChart::Frame AndamentoChart::frameFor(const QRectF &area) const
{
    const double w = area.width();
    const double h = area.height();
    // Margins are shares of the area: 7% on the left for the scale labels and 2% on the right. The
    // bars take 10% to 60% of the height and the running totals take 70% to 90%.
    const double left = area.left() + w * 0.07;
    const double right = area.right() - w * 0.02;
    Frame f;
    f.bars = QRectF(QPointF(left, area.top() + h * 0.10), QPointF(right, area.top() + h * 0.60));
    f.cumulative =
        QRectF(QPointF(left, area.top() + h * 0.70), QPointF(right, area.top() + h * 0.90));
    // With no games the slot is the whole width, so later divisions by the slot stay finite.
    f.slot = m_season.games.isEmpty() ? f.bars.width() : f.bars.width() / m_season.games.size();
    // The ceiling is at least 90 and covers every game's possible and played minutes, then rounds
    // up to a multiple of 15. For example, a longest value of 97 gives (97+14)/15*15 = 105.
    int top = 90;
    for (const data::GameMinutes &g : m_season.games)
        top = std::max({top, g.possible, g.minutes});
    f.top = (top + 14) / 15 * 15;
    return f;
}

QRectF AndamentoChart::barIn(const Frame &f, int index, int minutes) const
{
    // Minutes are clamped to 0..top, so a negative value draws nothing and no bar overflows the
    // panel. The bar is 70% of its slot and centred in it: with a slot of 40 it is 28 wide and
    // starts 6 in.
    const double height = f.bars.height() * std::clamp(minutes, 0, int(f.top)) / f.top;
    const double width = f.slot * 0.7;
    const double x = f.bars.left() + f.slot * index + (f.slot - width) / 2;
    return QRectF(x, f.bars.bottom() - height, width, height);
}

QRect AndamentoChart::barRect(int index) const
{
    if (index < 0 || index >= m_season.games.size())
        return {};
    // Measured on the widget's own rectangle using the possible minutes, which is the full faint
    // bar and the area the tip stays up for.
    return barIn(frameFor(rect()), index, m_season.games.at(index).possible).toRect();
}

int AndamentoChart::barAt(const QPoint &point) const
{
    const Frame f = frameFor(rect());
    // No bar is hit outside the bar panel or when there are no games. The min stops a point at the
    // far right from rounding to one past the last game.
    if (m_season.games.isEmpty() || point.y() < f.bars.top() || point.y() > f.bars.bottom() ||
        point.x() < f.bars.left() || point.x() >= f.bars.right())
        return -1;
    return std::min(int((point.x() - f.bars.left()) / f.slot), int(m_season.games.size()) - 1);
}

void AndamentoChart::draw(QPainter &p, const QRectF &area) const
{
    // save and restore leave the caller's painter as it was, and the early return for an empty
    // season also restores.
    p.save();
    p.fillRect(area, Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    const Frame f = frameFor(area);
    const double h = area.height();
    QFont font = p.font();
    // Font sizes are shares of the area's height with a floor of 6 pixels, so text scales on a
    // printer or image just as it does on screen.
    const auto textSize = [&](double share, bool bold = false) {
        font.setPixelSize(std::max(6, int(h * share)));
        font.setBold(bold);
        p.setFont(font);
    };
    // Line width grows with the area: it is 1 up to a height of 400 and 2 at 800.
    const double line = std::max(1.0, h / 400);

    textSize(0.04, true);
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.top(), area.width(), h * 0.08), Qt::AlignCenter, m_title);

    const QList<data::GameMinutes> &games = m_season.games;
    textSize(0.025);
    if (games.isEmpty()) {
        p.drawText(f.bars, Qt::AlignCenter,
                   QStringLiteral("Nessuna gara in questa stagione e campionato"));
        p.restore();
        return;
    }

    // The minutes' scale, every half an hour.
    const double labelWidth = f.bars.left() - area.left();
    // With a ceiling of 105, the scale lines fall at 0, 30, 60 and 90.
    for (int m = 0; m <= f.top; m += 30) {
        const double y = f.bars.bottom() - f.bars.height() * m / f.top;
        p.setPen(QPen(QColor(225, 225, 225), line));
        p.drawLine(QPointF(f.bars.left(), y), QPointF(f.bars.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(area.left(), y - h * 0.02, labelWidth * 0.9, h * 0.04),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(m));
    }

    // Each game: the possible minutes faint behind, the minutes played, then his goals and
    // cards stacked on top of his bar.
    const QFontMetricsF metrics(font, p.device());
    // Dates replace game numbers only when a dd/MM label fits inside 95% of the slot.
    const bool dates = metrics.horizontalAdvance(QStringLiteral("00/00")) < f.slot * 0.95;
    for (int i = 0; i < games.size(); ++i) {
        const data::GameMinutes &g = games.at(i);
        p.fillRect(barIn(f, i, g.possible), possibleColour);
        const QRectF played = barIn(f, i, g.minutes);
        p.fillRect(played, playedColour);

        // Marks are 60% of the played bar's width but no more than 5% of the panel's height. They
        // stack upward from the bar's top, 1.15 marks apart: goals first, then cautions, then
        // sendings-off.
        const double mark = std::min(played.width() * 0.6, f.bars.height() * 0.05);
        const double cx = played.center().x();
        double y = played.top() - mark * 0.2;
        p.setPen(Qt::NoPen);
        for (int n = 0; n < g.goals; ++n) {
            p.setBrush(goalColour);
            p.drawEllipse(QRectF(cx - mark / 2, y - mark, mark, mark));
            y -= mark * 1.15;
        }
        const auto card = [&](const QColor &colour) {
            p.fillRect(QRectF(cx - mark * 0.35, y - mark, mark * 0.7, mark), colour);
            y -= mark * 1.15;
        };
        for (int n = 0; n < g.cautions; ++n)
            card(cautionColour);
        for (int n = 0; n < g.sendingsOff; ++n)
            card(sendingOffColour);

        p.setPen(Qt::black);
        const QString label = dates && g.date.isValid() ? g.date.toString(QStringLiteral("dd/MM"))
                                                        : QString::number(i + 1);
        // When numbers are used and there are more than 20 games, only every fifth game is
        // labelled: 1, 6, 11 and so on.
        if (dates || games.size() <= 20 || i % 5 == 0)
            p.drawText(
                QRectF(f.bars.left() + f.slot * i, f.bars.bottom() + h * 0.005, f.slot, h * 0.04),
                Qt::AlignHCenter | Qt::AlignTop, label);
    }
    p.setPen(QPen(Qt::black, line));
    p.drawLine(f.bars.bottomLeft(), f.bars.bottomRight());

    // The running totals: the team's possible minutes and his, game after game.
    const int total = std::max(1, m_season.possible());
    QPolygonF team{QPointF(f.cumulative.left(), f.cumulative.bottom())};
    QPolygonF his = team;
    int teamSum = 0;
    int hisSum = 0;
    for (int i = 0; i < games.size(); ++i) {
        teamSum += games.at(i).possible;
        // Negative minutes count as none, and his sum is capped at the team's total so his line
        // stays inside the panel.
        hisSum += std::max(0, games.at(i).minutes);
        // Point i sits at the right edge of game i's slot, so the last point reaches the panel's
        // right side.
        const double x = f.cumulative.left() + f.slot * (i + 1);
        team << QPointF(x, f.cumulative.bottom() - f.cumulative.height() * teamSum / total);
        his << QPointF(x, f.cumulative.bottom() -
                              f.cumulative.height() * std::min(hisSum, total) / total);
    }
    p.setPen(QPen(teamColour, line * 2));
    p.drawPolyline(team);
    p.setPen(QPen(playedColour, line * 2.5));
    p.drawPolyline(his);
    p.setPen(QPen(Qt::black, line));
    p.drawLine(f.cumulative.bottomLeft(), f.cumulative.bottomRight());
    p.drawText(QRectF(area.left(), f.cumulative.top() - h * 0.02, labelWidth * 0.9, h * 0.04),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(m_season.possible()));
    p.drawText(QRectF(area.left(), f.cumulative.bottom() - h * 0.02, labelWidth * 0.9, h * 0.04),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));
    p.drawText(QRectF(f.cumulative.left() + h * 0.01, f.cumulative.top() - h * 0.04,
                      f.cumulative.width(), h * 0.035),
               Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Minuti cumulati: giocatore (blu) e squadra (grigio)"));

    textSize(0.03, true);
    p.drawText(QRectF(area.left(), area.top() + h * 0.92, area.width(), h * 0.07), Qt::AlignCenter,
               summary());
    p.restore();
}

void AndamentoChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter, rect());
}

// Each bar tells its game on hovering.
bool AndamentoChart::event(QEvent *e)
{
    // Returning true with no bar under the cursor hides any tip already shown. Passing barRect
    // keeps the tip up only while the cursor stays on that bar.
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const int index = barAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tipFor(index), this, barRect(index));
        }
        return true;
    }
    return QWidget::event(e);
}
