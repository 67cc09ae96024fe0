/*
 * Drives widgets as a user would, by sending QTest mouse clicks and key presses to the widget
 * under the target, never by setting values directly. Private helpers find the target first: a
 * Grid cell through cellSpot, or a list entry by exact text or index. The public functions that
 * return bool give false without clicking when the target cannot be found or is not inside its
 * visible area. The typing helpers send keys to the box itself after clicking into it, so focus
 * moves as it would for a user.
 */
#include "support/Drive.h"

#include "ui/Grid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

namespace drive {

namespace {

// Hidden columns have no width on screen.
int firstVisibleColumn(Grid &grid, int row)
{
    // The search starts at 1 because column 0 is the fixed column; hidden columns report a zero
    // width and are skipped. If no column has width, column 1 is still returned, and locate then
    // decides whether that cell can be clicked.
    for (int c = 1; c < grid.Cols(); ++c)
        if (grid.cellSpot(row, c).rect.width() > 0)
            return c;
    return 1;
}

// Gives the widget that owns the cell and the cell's centre in that widget's coordinates. It fails
// when there is no widget, when the rectangle is invalid, or when the centre lies outside the
// widget, for example on a row scrolled out of view.
bool locate(Grid &grid, int row, int col, QWidget *&widget, QPoint &point)
{
    if (col < 0)
        col = firstVisibleColumn(grid, row);
    const Grid::Spot spot = grid.cellSpot(row, col);
    if (!spot.widget || !spot.rect.isValid())
        return false;
    widget = spot.widget;
    point = spot.rect.center();
    return widget->rect().contains(point);
}

QListWidgetItem *itemOf(QListWidget &list, const QString &text)
{
    const QList<QListWidgetItem *> found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

bool clickItem(QListWidget &list, QListWidgetItem *item, bool twice)
{
    if (!item)
        return false;
    // The list is scrolled first because visualItemRect depends on the scroll position; measuring
    // before scrolling could give a point off screen.
    list.scrollToItem(item);
    const QPoint at = list.visualItemRect(item).center();
    // The item can still be outside the viewport after scrolling, for example when the list is too
    // small to show it. No click is sent then.
    if (!list.viewport()->rect().contains(at))
        return false;
    // A real double click starts with a single one; the view acts only on the entry pressed.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    return true;
}

} // namespace

// The window is activated only after it is exposed. Each wait returns false when it times out, so
// a test can check that the window really became active.
bool activate(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

bool clickRow(Grid &grid, int row, int col)
{
    QWidget *widget = nullptr;
    QPoint point;
    if (!locate(grid, row, col, widget, point))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    return true;
}

bool doubleClickRow(Grid &grid, int row, int col)
{
    QWidget *widget = nullptr;
    QPoint point;
    if (!locate(grid, row, col, widget, point))
        return false;
    // A real double click starts with a single one.
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    return true;
}

bool clickEntry(QListWidget &list, const QString &text)
{
    return clickItem(list, itemOf(list, text), false);
}

bool doubleClickEntry(QListWidget &list, const QString &text)
{
    return clickItem(list, itemOf(list, text), true);
}

bool clickEntry(QListWidget &list, int index)
{
    return clickItem(list, list.item(index), false);
}

// A missing text or a hidden combo gives false before the popup opens, since a user could not pick
// the entry either.
bool choose(QComboBox &combo, const QString &text)
{
    const int index = combo.findText(text, Qt::MatchExactly);
    if (index < 0 || !combo.isVisible())
        return false;
    combo.showPopup();
    QAbstractItemView *view = combo.view();
    // The click must wait until the popup window is on screen, or it would land on nothing.
    if (!QTest::qWaitForWindowExposed(view->window()))
        return false;
    const QModelIndex item = combo.model()->index(index, combo.modelColumn());
    view->scrollTo(item);
    // An entry may be wider than the popup: click where it shows.
    const QRect shown = view->visualRect(item) & view->viewport()->rect();
    if (shown.isEmpty())
        return false;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, shown.center());
    if (view->isVisible())
        combo.hidePopup();
    // Success means the selection actually changed to the entry. A click that the popup ignored
    // gives false even though a click was sent.
    return combo.currentIndex() == index;
}

// Ctrl+A selects the old text so the new text replaces it. An empty text gets a Backspace instead,
// because keyClicks with an empty string sends no key and the old text would stay.
void type(QLineEdit &box, const QString &text, bool leave)
{
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(&box, Qt::Key_Backspace);
    else
        QTest::keyClicks(&box, text);
    if (leave)
        QTest::keyClick(&box, Qt::Key_Tab);
}

void paste(QLineEdit &box, const QString &text, bool leave)
{
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    // This puts the text on the application clipboard, which replaces whatever the clipboard held
    // before.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    if (leave)
        QTest::keyClick(&box, Qt::Key_Tab);
}

void enterAndLeave(QWidget &box)
{
    QTest::mouseClick(&box, Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_Tab);
}

void key(int k, int modifiers)
{
    // Falls back to the active window when nothing has the focus. When there is neither, the key
    // is dropped silently.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(k), Qt::KeyboardModifiers(modifiers));
}

void clickWidget(QWidget &widget, int button)
{
    QTest::mouseClick(&widget, Qt::MouseButton(button));
}

bool doubleClickEntry(QListWidget &list, int index)
{
    return clickItem(list, list.item(index), true);
}

void typeLines(QPlainTextEdit &box, const QString &text)
{
    // The click goes to the viewport, where the text area is, while the keys go to the box. Ctrl+A
    // followed by Delete empties the box first.
    QTest::mouseClick(box.viewport(), Qt::LeftButton);
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&box, Qt::Key_Delete);
    // For "a\nb" this types "a", presses Return, then types "b". A trailing "\n" leaves an empty
    // last line, so Return is pressed with nothing typed after it.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(&box, Qt::Key_Return);
        QTest::keyClicks(&box, lines.at(i));
    }
}

} // namespace drive
