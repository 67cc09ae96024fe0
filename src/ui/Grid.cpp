/*
 * Maps the grid's own numbering, which counts the fixed header row and the fixed left column, onto
 * QTableWidget's data cells and header items. Every row and column number goes through dataRow and
 * dataCol, which subtract the fixed counts; a negative result picks the header side. When both are
 * negative it is the corner text in m_corner, a negative row is a horizontal header item, and a
 * negative column is a vertical header item. Fill reads a query into headers and rows and hands
 * them to FillRows, which reuses existing items and sends one change notice. Clicks, double clicks
 * and keyboard moves become the Click, DblClick and KeyMove signals.
 */
#include "ui/Grid.h"

#include "ui/Twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlRecord>

Grid::Grid(int fixedRows, int fixedCols, QWidget *parent)
    : QTableWidget(parent), m_fixedRows(fixedRows), m_fixedCols(fixedCols)
{
    // Cells are never edited in place, and a whole single row is selected at a time, so the
    // current row is what Row() reports.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // Widths come in twips, made for a small grid font: keep the font to match them.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    horizontalHeader()->setFont(small);
    verticalHeader()->setFont(small);
    setAlternatingRowColors(true);
    // Tab goes on to the next control, as everywhere else in the window.
    setTabKeyNavigation(false);
    // The fixed row and the fixed column are drawn by Qt's headers, so each header shows only when
    // its fixed count is above zero.
    horizontalHeader()->setVisible(m_fixedRows > 0);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setVisible(m_fixedCols > 0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row gets the same fixed height: the 8-point font's line height plus 4 pixels.
    verticalHeader()->setDefaultSectionSize(QFontMetrics(small).height() + 4);
    // A minimum of 0 keeps a narrow width from ColWidthTwips from being raised to the header's
    // default minimum.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setHighlightSections(false);

    connect(this, &QTableWidget::cellClicked, this, &Grid::Click);
    connect(this, &QTableWidget::cellDoubleClicked, this, [this](int, int c) {
        // Qt's column c leaves out the fixed column, so adding m_fixedCols gives the grid's
        // number: with one fixed column, a double click on the first data column gives 1.
        m_dblClickCol = c + m_fixedCols;
        emit DblClick();
    });
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &Grid::fixedCellClicked);
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this, [this] {
        // The vertical header is the fixed column, so a double click there reports column 0.
        m_dblClickCol = 0;
        emit DblClick();
    });
}

// The fixed cell stands for its row: a click there is a click on the row.
void Grid::fixedCellClicked(int r)
{
    // Keeps the current column when there is one; with none yet (currentColumn() is -1) it uses
    // column 0, so the cell passed is valid.
    setCurrentCell(r, currentColumn() < 0 ? 0 : currentColumn());
    emit Click();
}

int Grid::Rows() const
{
    // Qt counts only data rows: 5 data rows under a header row give 6.
    return rowCount() + m_fixedRows;
}

int Grid::Cols() const
{
    return columnCount() + m_fixedCols;
}

void Grid::SetCols(int cols)
{
    // cols includes the fixed column, so that column is subtracted; qMax keeps the count at zero,
    // so SetCols(1) with one fixed column leaves no data columns.
    setColumnCount(qMax(0, cols - m_fixedCols));
}

QString Grid::TextMatrix(int row, int col) const
{
    const int r = dataRow(row);
    const int c = dataCol(col);
    // With one fixed row and one fixed column, TextMatrix(0, 0) gives r = -1 and c = -1. That is
    // the corner, which has no Qt item and so lives in m_corner.
    if (r < 0 && c < 0)
        return m_corner;
    if (r < 0) {
        const QTableWidgetItem *h = horizontalHeaderItem(c);
        return h ? h->text() : QString();
    }
    if (c < 0) {
        const QTableWidgetItem *h = verticalHeaderItem(r);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem *it = item(r, c);
    return it ? it->text() : QString();
}

void Grid::SetTextMatrix(int row, int col, const QString &text)
{
    const int r = dataRow(row);
    const int c = dataCol(col);
    if (r < 0 && c < 0) {
        m_corner = text;
    } else if (r < 0) {
        // Writes past the last column or row are dropped rather than growing the grid.
        if (c < columnCount())
            setHeaderText(c, text);
    } else if (c < 0) {
        if (r < rowCount())
            setVerticalHeaderItem(r, new QTableWidgetItem(text));
    } else if (r < rowCount() && c < columnCount()) {
        setCell(r, c, text);
    }
}

void Grid::setHeaderText(int c, const QString &text)
{
    if (QTableWidgetItem *h = horizontalHeaderItem(c)) {
        // The text is set only when it differs, so a refill with unchanged data leaves the item
        // untouched; setCell does the same for cells.
        if (h->text() != text)
            h->setText(text);
    } else {
        setHorizontalHeaderItem(c, new QTableWidgetItem(text));
    }
}

void Grid::setCell(int r, int c, const QString &text)
{
    QTableWidgetItem *it = item(r, c);
    if (!it)
        setItem(r, c, new QTableWidgetItem(text));
    else if (it->text() != text)
        it->setText(text);
}

int Grid::Row() const
{
    // With no current row, currentRow() is -1, so Row() gives m_fixedRows - 1: 0 for a grid with a
    // header row.
    return currentRow() + m_fixedRows;
}

void Grid::SetRow(int row)
{
    const int r = dataRow(row);
    // Only a data row can become current; a fixed row or an out-of-range number leaves the current
    // row as it is.
    if (r >= 0 && r < rowCount())
        setCurrentCell(r, qMax(0, currentColumn()));
}

void Grid::NoRow()
{
    // Clearing the selection model also drops its current index, so currentRow() becomes -1.
    selectionModel()->clear();
}

void Grid::ColWidthTwips(int col, int twips)
{
    const int c = dataCol(col);
    // A negative column is the fixed column, drawn by the vertical header: 0 twips hides it, and
    // any other width becomes its fixed pixel width.
    if (c < 0) {
        verticalHeader()->setVisible(twips > 0);
        verticalHeader()->setFixedWidth(ui::px(twips));
        return;
    }
    if (c >= columnCount())
        return;
    // Hiding leaves the old width in place; a later nonzero width shows the column again at the
    // new width.
    setColumnHidden(c, twips == 0);
    if (twips > 0)
        setColumnWidth(c, ui::px(twips));
}

void Grid::Fill(QSqlQuery &query)
{
    const QSqlRecord record = query.record();
    QStringList headers;
    for (int c = 0; c < record.count(); ++c)
        headers << record.fieldName(c);
    QList<QStringList> rows;
    while (query.next()) {
        QStringList cells;
        for (int c = 0; c < record.count(); ++c) {
            const QVariant v = query.value(c);
            // NULL becomes the empty string, so a NULL value and empty text look the same in the
            // grid.
            cells << (v.isNull() ? QString() : v.toString());
        }
        rows << cells;
    }
    FillRows(headers, rows);
}

void Grid::FillRows(const QStringList &headers, const QList<QStringList> &rows)
{
    setUpdatesEnabled(false);
    clearSelection();
    const int cols = int(headers.size());
    // Counts are changed only when they differ, so rows and columns that stay keep their items,
    // and setCell rewrites only the text.
    if (columnCount() != cols)
        setColumnCount(cols);
    for (int c = 0; c < cols; ++c)
        setHeaderText(c, headers.at(c));
    const int count = int(rows.size());
    if (rowCount() != count)
        setRowCount(count);
    {
        // Cells are written with the model silent, then announced at once: a refresh
        // costs one change notice instead of one per cell.
        const QSignalBlocker silent(model());
        for (int r = 0; r < count; ++r) {
            // With a fixed column, each row gets an empty vertical header item, so the header
            // shows a blank instead of Qt's row number.
            if (m_fixedCols > 0 && !verticalHeaderItem(r))
                setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
            const QStringList &cells = rows.at(r);
            for (int c = 0; c < cols; ++c)
                setCell(r, c, cells.value(c));
        }
    }
    if (count > 0) {
        // The model's signals were blocked while the cells were written, so one dataChanged over
        // the written range and one headerDataChanged tell the views. This is skipped with no
        // rows, where the index count - 1 would be invalid.
        emit model()->dataChanged(model()->index(0, 0), model()->index(count - 1, cols - 1));
        emit model()->headerDataChanged(Qt::Vertical, 0, count - 1);
        setCurrentCell(0, 0);
    }
    setUpdatesEnabled(true);
}

void Grid::AddItem(const QStringList &cells)
{
    // cells uses the grid's numbering: with one fixed column, {"A","B","C"} gives header text "A"
    // and data cells "B" and "C". Cells past the last column are dropped.
    const int r = rowCount();
    insertRow(r);
    if (m_fixedCols > 0)
        setVerticalHeaderItem(r, new QTableWidgetItem(cells.value(0)));
    for (int col = m_fixedCols; col < cells.size(); ++col) {
        if (dataCol(col) < columnCount())
            setCell(r, dataCol(col), cells.at(col));
    }
}

void Grid::RemoveItem(int row)
{
    const int r = dataRow(row);
    if (r >= 0 && r < rowCount())
        removeRow(r);
}

void Grid::ClearRows()
{
    clearSelection();
    setRowCount(0);
}

Grid::Spot Grid::cellSpot(int row, int col)
{
    const int r = dataRow(row);
    const int c = dataCol(col);
    // The corner has no widget of its own, so it gets an empty Spot, as does any cell past the
    // last row or column.
    if (r < 0 && c < 0)
        return {};
    if (r >= rowCount() || c >= columnCount())
        return {};
    // qMax turns a header coordinate of -1 into 0, so scrollTo gets a valid index: for a header
    // cell it scrolls to that column or row.
    scrollTo(model()->index(qMax(r, 0), qMax(c, 0)));
    if (r < 0) {
        const QHeaderView *h = horizontalHeader();
        // Header rectangles are in the header viewport's coordinates: sectionViewportPosition
        // already allows for scrolling, and the other side spans the whole header.
        return {h->viewport(),
                QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height())};
    }
    if (c < 0) {
        const QHeaderView *h = verticalHeader();
        return {h->viewport(),
                QRect(0, h->sectionViewportPosition(r), h->width(), h->sectionSize(r))};
    }
    return {viewport(), visualRect(model()->index(r, c))};
}

void Grid::StretchCol(int col)
{
    const int c = dataCol(col);
    if (c >= 0 && c < columnCount())
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::Stretch);
}

void Grid::SetColTip(int col, const QString &tip)
{
    const int c = dataCol(col);
    if (c < 0 || c >= columnCount())
        return;
    // A tooltip needs a header item, so one with empty text is made when none exists.
    if (!horizontalHeaderItem(c))
        setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    horizontalHeaderItem(c)->setToolTip(tip);
}

void Grid::MarkRow(int row, const QString &why, const QColor &colour)
{
    const int r = dataRow(row);
    if (r < 0 || r >= rowCount())
        return;
    for (int c = 0; c < columnCount(); ++c) {
        // Empty cells get an item, so every column of the row carries the colour and the tip.
        if (!item(r, c))
            setItem(r, c, new QTableWidgetItem(QString()));
        item(r, c)->setForeground(colour);
        item(r, c)->setToolTip(why);
    }
}

QString Grid::RowMark(int row) const
{
    const int r = dataRow(row);
    const QTableWidgetItem *cell =
        r >= 0 && r < rowCount() && columnCount() > 0 ? item(r, 0) : nullptr;
    return cell ? cell->toolTip() : QString();
}

void Grid::keyPressEvent(QKeyEvent *event)
{
    const int before = currentRow();
    // Rows are what the user picks, so Home and End go to the first and the last row.
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
        event->modifiers() == Qt::NoModifier) {
        // Home and End are sent on with Ctrl, which QTableWidget treats as going to the first or
        // last row instead of the first or last cell in the row.
        QKeyEvent toRow(event->type(), event->key(), Qt::ControlModifier);
        QTableWidget::keyPressEvent(&toRow);
    } else {
        QTableWidget::keyPressEvent(event);
    }
    // KeyMove fires only when a key changed the current row to a data row; moves within the row
    // send nothing.
    if (currentRow() >= 0 && currentRow() != before)
        emit KeyMove();
}
