#include "ui/LineBox.h"

#include <QLineEdit>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QVariant>

namespace ui {

namespace {

const char *const lengthProperty = "velmoraLength";

bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// Removes the control characters, moving pos back by those before it.
void removeControls(QString &text, int &pos)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (!isControl(text.at(i)))
            continue;
        text.remove(i, 1);
        if (i < pos)
            --pos;
    }
}

// A validator sees every change before the box takes it, typed, pasted or dropped, so the
// box never holds, shows or reports a control character, not even for a moment.
class OneLineValidator : public QRegularExpressionValidator {
public:
    using QRegularExpressionValidator::QRegularExpressionValidator;

    bool showingStored = false;

    State validate(QString &input, int &pos) const override
    {
        if (showingStored)
            return Acceptable;
        removeControls(input, pos);
        if (regularExpression().pattern().isEmpty())
            return Acceptable;
        return QRegularExpressionValidator::validate(input, pos);
    }
};

OneLineValidator *validatorOf(QLineEdit &box)
{
    return dynamic_cast<OneLineValidator *>(const_cast<QValidator *>(box.validator()));
}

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
    keepOneLine(*box);
    return box;
}

void keepOneLine(QLineEdit &box)
{
    if (!validatorOf(box))
        box.setValidator(new OneLineValidator(&box));
}

void allowOnly(QLineEdit &box, const QString &pattern)
{
    keepOneLine(box);
    validatorOf(box)->setRegularExpression(QRegularExpression(pattern));
}

void showStored(QLineEdit &box, const QString &text)
{
    OneLineValidator *validator = validatorOf(box);
    if (validator)
        validator->showingStored = true;
    const int room = qMax(ownLength(box), int(text.size()));
    // Widened before a longer text goes in, narrowed only once a shorter one has replaced it.
    if (room > box.maxLength())
        box.setMaxLength(room);
    box.setText(text);
    if (room < box.maxLength())
        box.setMaxLength(room);
    if (validator)
        validator->showingStored = false;
}

void showOnly(QLineEdit &box)
{
    box.setReadOnly(true);
    box.setFocusPolicy(Qt::ClickFocus);
    QPalette shown = box.palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    box.setPalette(shown);
}

} // namespace ui
