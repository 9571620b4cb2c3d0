#pragma once

#include "shell/messages.h"

#include <QString>

namespace wc {

class TStringTable;

// Message boxes on the screen, over the active window, with the button captions of the "Common"
// language section when it has them.
class QtMessages : public Messages
{
public:
    QtMessages(const QString &title, const TStringTable *commonTexts);
    int Show(MessageKind kind, const QString &text, int buttons) override;
    int ShowCaptioned(MessageKind kind, const QString &caption, const QString &text, int buttons) override;

private:
    QString m_title;
    const TStringTable *m_common;
};

} // namespace wc
