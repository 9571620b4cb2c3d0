/*
 * Shows a modal QMessageBox over the active window, with an icon chosen by the message kind and
 * buttons picked from a bit mask. Button captions come from the "Common" table when it has an
 * entry. Show uses the title given at construction, and ShowCaptioned takes its own caption. The
 * pressed standard button is mapped back to its mask bit. A box closed without a button answers
 * Cancel when it was offered, else No when it was offered, else Ok.
 */
#include "shell/qtmessages.h"

#include "shell/stringtable.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace wc {

namespace {

// Entries of the "Common" section that caption the buttons.
enum CommonButtonText { TextOk = 0, TextCancel = 1, TextYes = 2, TextNo = 3 };

} // namespace

QtMessages::QtMessages(const QString &title, const TStringTable *commonTexts)
    : m_title(title), m_common(commonTexts)
{ }

int QtMessages::Show(MessageKind kind, const QString &text, int buttons)
{
    return ShowCaptioned(kind, m_title, text, buttons);
}

int QtMessages::ShowCaptioned(MessageKind kind, const QString &caption, const QString &text, int buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(UiText(text));
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // An empty mask still gets an Ok button, so the box can always be answered.
    if (buttons == ButtonNone)
        buttons = ButtonOk;
    // Fixed order Yes, No, Ok, Cancel. Each row links a mask bit, the standard button and its
    // "Common" entry.
    const struct
    {
        MessageButton button;
        QMessageBox::StandardButton standard;
        int text;
    } kinds[] = {
        {ButtonYes, QMessageBox::Yes, TextYes},
        {ButtonNo, QMessageBox::No, TextNo},
        {ButtonOk, QMessageBox::Ok, TextOk},
        {ButtonCancel, QMessageBox::Cancel, TextCancel},
    };
    for (const auto &k : kinds) {
        if (!(buttons & k.button))
            continue;
        QPushButton *button = box.addButton(k.standard);
        // Without a table, or when the entry is empty, the button keeps Qt's own caption.
        const QString caption = m_common ? m_common->Get(k.text) : QString();
        if (!caption.isEmpty())
            button->setText(UiText(caption));
    }
    // The box holds only standard buttons, so exec() returns the value of the one that was
    // pressed.
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto &k : kinds)
        if (pressed == k.standard)
            return k.button;
    // Closed without a button: the answer that changes nothing.
    if (buttons & ButtonCancel)
        return ButtonCancel;
    if (buttons & ButtonNo)
        return ButtonNo;
    // Example: a box offering Yes and No falls back to No; a box offering only Yes falls through
    // to Ok.
    return ButtonOk;
}

} // namespace wc
