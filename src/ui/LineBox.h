#pragma once

#include <QString>

class QLineEdit;

// The one-line boxes that the user types into, made and filled in one place.
namespace ui {

// A named one-line box that takes at most maxLength characters from the user (0: no
// length of its own). Tabs, line breaks and other control characters typed, pasted or
// dropped into it are removed: copied along from a spreadsheet or a mail, they would be
// stored unseen and break the lists, the reports and the exported files.
QLineEdit *lineBox(const char *name, int maxLength = 0);

// The same removal for a box made elsewhere (the input box's).
void keepOneLine(QLineEdit &box);

// Only a text that matches pattern as a whole can be typed into the box; control
// characters are removed before the text is judged.
void allowOnly(QLineEdit &box, const QString &pattern);

// Shows a stored text as it is: whole, however long, and with whatever characters another
// program put in it. A box cuts a text at its length, and a save of an unrelated change
// would then write the cut text back. What the user types still stops at the box's length.
void showStored(QLineEdit &box, const QString &text);

// A box that only shows: read-only, passed over by Tab, and with the window's background,
// so that it does not look as if it could be typed into.
void showOnly(QLineEdit &box);

} // namespace ui
