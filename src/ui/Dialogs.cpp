/*
 * Shows message, input and modal dialogs for the program, deriving their icon, buttons and default
 * button from one style value. When a handler is set, each call goes to it and no window opens.
 * guard runs work and shows any DbError it raises, and offerDeletion disables a delete button when
 * data::mayDelete refuses the table.
 */
#include "ui/Dialogs.h"

#include "data/Database.h"
#include "data/Sql.h"
#include "ui/LineBox.h"
#include "ui/Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
// Empty until set. Passing an empty function restores the real dialogs.
MsgHandler msgHandler;
InputHandler inputHandler;
ModalHandler modalHandler;

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Exclamation:
        return QMessageBox::Warning;
    case Icon::Information:
        return QMessageBox::Information;
    // None, like any value not listed, gives no icon.
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window manager writes the title in its own font, bold on most desktops, between the
// frame's icon and buttons; Qt leaves room for the plain text only, and a short question
// under a long title showed "CONF…ZIONE". The button row spans the box, so its width holds
// the box open.
void fitTitle(QDialog &box)
{
    // The application font for the MDI title bar class, made bold, is used to measure the title.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // Room kept for the frame's icon and buttons: eight line heights of that font.
    const int frameButtons = 8 * metrics.height();
    const QMargins margins = box.layout()->contentsMargins();
    // Boxes without a QDialogButtonBox are left as Qt sizes them.
    if (auto *buttons = box.findChild<QDialogButtonBox *>())
        buttons->setMinimumWidth(metrics.horizontalAdvance(box.windowTitle()) + frameButtons -
                                 margins.left() - margins.right());
}
} // namespace

Icon iconOf(Style style)
{
    // The icon is taken from the bits in 0x70; any other value, including 0, gives no icon.
    switch (int(style) & 0x70) {
    case Critical:
        return Icon::Critical;
    case Question:
        return Icon::Question;
    case Exclamation:
        return Icon::Exclamation;
    case Information:
        return Icon::Information;
    default:
        return Icon::None;
    }
}

Buttons buttonsOf(Style style)
{
    // The buttons come from the low three bits; any value not listed gives a single OK.
    switch (int(style) & 0x7) {
    case YesNo:
        return Buttons::YesNo;
    case YesNoCancel:
        return Buttons::YesNoCancel;
    case RetryExit:
        return Buttons::RetryExit;
    case ReloadOverwriteCancel:
        return Buttons::ReloadOverwriteCancel;
    default:
        return Buttons::Ok;
    }
}

Answer msgBox(const QString &text, Style style, const QString &title)
{
    const MsgCall call{text, title, iconOf(style), buttonsOf(style),
                       (int(style) & DefaultSecond) != 0};
    if (msgHandler)
        return msgHandler(call);

    QMessageBox box(qtIcon(call.icon), title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MsgBox"));
    // The buttons in order, and what each answers; Esc gives the last.
    QList<std::pair<QAbstractButton *, Answer>> buttons;
    switch (call.buttons) {
    case Buttons::Ok:
        buttons = {{box.addButton(QMessageBox::Ok), Answer::Ok}};
        break;
    case Buttons::YesNo:
        buttons = {{box.addButton(QMessageBox::Yes), Answer::Yes},
                   {box.addButton(QMessageBox::No), Answer::No}};
        break;
    case Buttons::YesNoCancel:
        buttons = {{box.addButton(QMessageBox::Yes), Answer::Yes},
                   {box.addButton(QMessageBox::No), Answer::No},
                   {box.addButton(QMessageBox::Cancel), Answer::Cancel}};
        break;
    case Buttons::RetryExit:
        buttons = {{box.addButton(QMessageBox::Retry), Answer::Retry},
                   {box.addButton(QStringLiteral("&Esci"), QMessageBox::RejectRole), Answer::Exit}};
        break;
    case Buttons::ReloadOverwriteCancel:
        buttons = {
            {box.addButton(QStringLiteral("&Ricarica"), QMessageBox::ResetRole), Answer::Reload},
            {box.addButton(QStringLiteral("&Sovrascrivi"), QMessageBox::DestructiveRole),
             Answer::Overwrite},
            {box.addButton(QMessageBox::Cancel), Answer::Cancel}};
        break;
    }
    // Return keeps what was typed: reloading or writing over another's change is a choice.
    const int preferred = call.buttons == Buttons::ReloadOverwriteCancel ? 2
                          : call.defaultSecond && buttons.size() > 1     ? 1
                                                                         : 0;
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(preferred).first));
    // The last button in each list is the one for Esc: No, Cancel, Esci or OK.
    box.setEscapeButton(buttons.last().first);
    fitTitle(box);
    box.exec();
    for (const auto &[button, answer] : buttons)
        if (box.clickedButton() == button)
            return answer;
    // Reached when the box closes without a click recorded, and the answer is then the same as
    // Esc.
    return buttons.last().second;
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    if (inputHandler)
        return inputHandler(prompt, title, defaultText);
    QInputDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("InputBox"));
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(defaultText);
    box.setInputMode(QInputDialog::TextInput);
    box.adjustSize(); // the input box makes its controls when first sized
    if (auto *line = box.findChild<QLineEdit *>())
        keepOneLine(*line);
    fitTitle(box);
    // Cancelling returns an empty string, the same as accepting an empty field.
    if (box.exec() != QDialog::Accepted)
        return {};
    return box.textValue();
}

void showModal(QDialog &window)
{
    if (modalHandler) {
        modalHandler(window);
        return;
    }
    // Shown modally; the handler, when set, takes its place.
    window.exec();
}

void showError(const QString &text)
{
    msgBox(text, Critical, texts::errorTitle);
}

bool guard(const std::function<void()> &work)
{
    // Only DbError is caught and shown; other exceptions pass to the caller.
    try {
        work();
        return true;
    } catch (const data::DbError &e) {
        showError(e.text());
    }
    return false;
}

void setMsgHandler(MsgHandler handler)
{
    msgHandler = std::move(handler);
}

void setInputHandler(InputHandler handler)
{
    inputHandler = std::move(handler);
}

void setModalHandler(ModalHandler handler)
{
    modalHandler = std::move(handler);
}

void offerDeletion(QAbstractButton &button, const QString &table)
{
    // Tables the user may delete from leave the button as it was.
    if (data::mayDelete(table))
        return;
    button.setEnabled(false);
    button.setToolTip(QStringLiteral(
        "L'utente collegato al server non ha il permesso di eliminare questi dati."));
}

} // namespace ui
