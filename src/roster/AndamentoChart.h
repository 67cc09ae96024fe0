#pragma once

#include "data/PlayerSeason.h"

#include <QWidget>

class QPainter;

// A player's season drawn at a glance: a bar per game with the minutes played in front of
// the game's possible minutes, his goals and cards on the bar, and below it the minutes
// summed game after game against the team's. The same drawing serves the screen, the PNG
// file and the printer.
class AndamentoChart : public QWidget {
    Q_OBJECT
public:
    explicit AndamentoChart(QWidget *parent = nullptr);

    void setSeason(const data::PlayerSeason &season, const QString &title);

    // What the bars show, one entry per bar from the left.
    const QList<data::GameMinutes> &entries() const { return m_season.games; }
    // The bar of a game (its possible minutes) on this widget.
    QRect barRect(int index) const;
    // The tip of a game's bar: date, opponent, result, minutes, goals and cards.
    QString tipFor(int index) const;
    // The summary line below the chart: minutes played against possible and the share.
    QString summary() const;

    // Draws the whole chart into the area of any painter.
    void draw(QPainter &painter, const QRectF &area) const;

    QSize sizeHint() const override { return {760, 420}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct Frame {
        QRectF bars;       // the per-game panel's plot area
        QRectF cumulative; // the running totals' plot area
        double slot = 0;   // the width given to each game
        double top = 90;   // the minutes at the bars' top
    };
    Frame frameFor(const QRectF &area) const;
    QRectF barIn(const Frame &frame, int index, int minutes) const;
    int barAt(const QPoint &point) const;

    data::PlayerSeason m_season;
    QString m_title;
};
