#pragma once

#include <QString>

class QLineEdit;

// The one-line boxes that the user types into, made and filled in one place.
namespace ui {

// A named one-line box that takes at most maxLength characters from the user (0: no
// length of its own).
QLineEdit *lineBox(const char *name, int maxLength = 0);

// Shows a stored text whole, however long. A box cuts a text at its length, and a save of
// an unrelated change would then write the cut text back. What the user types still stops
// at the box's length.
void showStored(QLineEdit &box, const QString &text);

} // namespace ui
