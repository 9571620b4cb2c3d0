#pragma once

#include <QString>

namespace wc {

// The kinds of message box and the buttons the system asks with. Windows show messages only through
// this interface, so tests can answer the questions.
enum class MessageKind { Information, Warning, Error, Confirmation };

enum MessageButton : int {
    ButtonNone = 0,
    ButtonOk = 1 << 0,
    ButtonCancel = 1 << 1,
    ButtonYes = 1 << 2,
    ButtonNo = 1 << 3,
};

class Messages
{
public:
    virtual ~Messages() = default;
    // Shows text in a box of the given kind with the given buttons (a combination of MessageButton)
    // and returns the button pressed.
    virtual int Show(MessageKind kind, const QString &text, int buttons) = 0;
    // The same under a caption of its own instead of the program's title (a box whose caption is part of
    // its question). Boxes without captions of their own just show the text.
    virtual int ShowCaptioned(MessageKind kind, const QString &caption, const QString &text, int buttons)
    {
        (void)caption;
        return Show(kind, text, buttons);
    }

    void Inform(const QString &text) { Show(MessageKind::Information, text, ButtonOk); }
    void Warn(const QString &text) { Show(MessageKind::Warning, text, ButtonOk); }
    void Error(const QString &text) { Show(MessageKind::Error, text, ButtonOk); }
};

} // namespace wc
