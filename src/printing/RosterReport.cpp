/*
 * Draws the season roster report onto a DrawingSurface, page by page. Each player's cells come
 * from the roster grid and are placed at fixed millimetre columns, all scaled by the zoom. A page
 * holds the title, a boxed two-line heading, up to rowsPerPage players and an "n/total" counter.
 * On paper a new page is taken between pages and the document is ended at the close. On screen
 * every page paints over the same area, and a black frame is drawn once after the loop.
 */
#include "printing/RosterReport.h"

#include "app/Module1.h"
#include "printing/DrawingSurface.h"
#include "ui/Grid.h"

#include <array>
#include <span>

namespace printing {

namespace {

// gridCol is the roster grid column that is read; x is the left edge in millimetres before
// zooming.
struct Column {
    int gridCol;
    double x; // mm
};

// The printed columns: name, role, then the figures.
constexpr std::array<Column, 10> columns{{{2, 12},
                                          {4, 57},
                                          {5, 72},
                                          {6, 87},
                                          {7, 102},
                                          {8, 117},
                                          {9, 132},
                                          {10, 147},
                                          {11, 162},
                                          {12, 177}}};

struct Heading {
    const char *text;
    double x;
};

// Each heading x equals its column's x, so a heading sits over its figures. The last three columns
// carry a second heading line, secondHeading.
constexpr std::array<Heading, 10> firstHeading{{{"Giocatore", 12},
                                                {"Ruolo", 57},
                                                {"Pres.", 72},
                                                {"Reti", 87},
                                                {"Amm.", 102},
                                                {"Esp.", 117},
                                                {"Squ.", 132},
                                                {"Sost.", 147},
                                                {"Sost.", 162},
                                                {"Minuti", 177}}};
constexpr std::array<Heading, 3> secondHeading{{{"Avute", 147}, {"Fatte", 162}, {"Giocati", 177}}};

// A long name stops short of the role column.
constexpr double nameWidth = 57 - 12 - 1;

const QColor grey(0xAA, 0xAA, 0xAA);

// Only the size and the bold flag vary in the report; underline and italic stay off.
SurfaceFont arial(double size, bool bold)
{
    return {QStringLiteral("Arial"), size, bold, false, false};
}

} // namespace

// Ceiling division. With 50 rows a page, 101 players give (101 + 49) / 50 = 3 pages. An empty
// roster still gives one page, so the headings and "1/1" are drawn.
int rosterPages(int players)
{
    return players <= 0 ? 1 : (players + rowsPerPage - 1) / rowsPerPage;
}

bool drawRosterReport(DrawingSurface &surface, const Grid &roster, float zoom, float shift)
{
    const double z = zoom;
    // Grid row 0 holds the column captions, so the players are rows 1 to Rows() - 1.
    const int players = roster.Rows() - 1;
    const int pages = rosterPages(players);
    const QString title = QStringLiteral("STAGIONE ") + Module1::selectedSeasonName +
                          QStringLiteral(" - ") + Module1::selectedChampionshipName;

    for (int p = 0; p < pages; ++p) {
        surface.setFont(arial(10 * z, false));
        if (!surface.isPaper()) {
            // The grey covers the whole window, whatever the zoom.
            surface.fillRectangle({0, 0}, {210, 294}, grey);
            // Only the zoomed page is white. At zoom 0.5 the white covers 105 × 147 mm and the
            // grey shows around it.
            surface.fillRectangle({0, 0}, {210 * z, 294 * z}, Qt::white);
        }

        const double left = 10;
        // shift is added before zooming, so it moves the whole page down in unzoomed millimetres.
        double top = double(shift) + 5;
        surface.setFont(arial(18 * z, false));
        surface.text({left * z, top * z}, title);

        top += 10;
        // The heading box is 12 mm tall and spans 10 to 195 mm across.
        surface.rectangle({10 * z, top * z}, {195 * z, (top + 12) * z}, Qt::black);

        surface.setFont(arial(10 * z, true));
        for (const Heading &h : firstHeading)
            surface.text({h.x * z, (top + 1.7) * z}, QString::fromUtf8(h.text));
        double y = (top + 6.7) * z;
        for (const Heading &h : secondHeading)
            surface.text({h.x * z, y}, QString::fromUtf8(h.text));

        surface.setFont(arial(8 * z, false));
        y += 4 * z;
        // For page p the rows run from p * rowsPerPage + 1; with 50 rows a page, the second page
        // starts at grid row 51.
        for (int r = p * rowsPerPage + 1; r <= p * rowsPerPage + rowsPerPage; ++r) {
            // y moves down before the end check, so the first player stands 8 mm (zoomed) below
            // the second heading line.
            y += 4 * z;
            if (r > players)
                break;
            // Only the name is cut to fit. The figures are drawn as stored.
            surface.text({columns[0].x * z, y},
                         surface.elided(roster.TextMatrix(r, columns[0].gridCol), nameWidth * z));
            for (const Column &c : std::span(columns).subspan(1))
                surface.text({c.x * z, y}, roster.TextMatrix(r, c.gridCol));
        }

        surface.text({(left + 95) * z, (top + 255) * z},
                     QString::number(p + 1) + QLatin1Char('/') + QString::number(pages));

        // A refused page stops the drawing without ending the document.
        if (surface.isPaper() && p < pages - 1 && !surface.newPage())
            return false;
    }

    if (!surface.isPaper()) {
        surface.rectangle({0, 0}, {210 * z, 294 * z}, Qt::black);
        return true;
    }
    // On paper the report succeeds only if the device accepts the end of the document.
    return surface.endDocument();
}

} // namespace printing
