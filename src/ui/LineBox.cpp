#include "ui/LineBox.h"

#include <QLineEdit>
#include <QVariant>

namespace ui {

namespace {

const char *const lengthProperty = "velmoraLength";

// The length the box was made with, before a long stored text widened it.
int ownLength(QLineEdit &box)
{
    const QVariant kept = box.property(lengthProperty);
    if (kept.isValid())
        return kept.toInt();
    box.setProperty(lengthProperty, box.maxLength());
    return box.maxLength();
}

} // namespace

QLineEdit *lineBox(const char *name, int maxLength)
{
    auto *box = new QLineEdit;
    box->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

void showStored(QLineEdit &box, const QString &text)
{
    const int room = qMax(ownLength(box), int(text.size()));
    // Widened before a longer text goes in, narrowed only once a shorter one has replaced it.
    if (room > box.maxLength())
        box.setMaxLength(room);
    box.setText(text);
    if (room < box.maxLength())
        box.setMaxLength(room);
}

} // namespace ui
