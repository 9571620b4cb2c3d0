/*
 * Supplies the dialog versions of the name and path questions, and AskPlainName, which repeats a
 * name question until it gets a plain name. Each question returns std::nullopt when cancelled, so
 * callers can tell a cancel apart from an answer.
 */
#include "colour/palettelink.h"

#include "shell/filenames.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QWidget>

namespace wc {

NameQuestion DialogNameQuestion()
{
    return [](QWidget *parent, const QString &title, const QString &prompt,
              const QString &initial) -> std::optional<QString> {
        bool ok = false;
        // The OK flag, not the text, separates a cancel from an answer, so an empty confirmed
        // answer comes back as an empty string.
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, initial, &ok);
        if (!ok)
            return std::nullopt;
        return text;
    };
}

std::optional<QString> AskPlainName(const NameQuestion &question, QWidget *parent, const QString &title,
                                    const QString &prompt, const std::function<void()> &refused)
{
    QString typed;
    for (;;) {
        // A refused answer is offered again trimmed as the initial text so it can be edited; the
        // first ask starts empty.
        const std::optional<QString> answer = question(parent, title, prompt, typed);
        if (!answer)
            return std::nullopt;
        typed = answer->trimmed();
        if (IsPlainName(typed))
            return typed;
        QApplication::beep();
        if (refused)
            refused();
    }
}

PathQuestion DialogPathQuestion()
{
    return [](QWidget *parent, const QString &title, const QString &start, const QString &filter,
              bool save) -> std::optional<QString> {
        const QString path = save ? QFileDialog::getSaveFileName(parent, title, start, filter)
                                  : QFileDialog::getOpenFileName(parent, title, start, filter);
        // The file dialogs give an empty path on cancel, and that is the only sign of a cancel
        // here.
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
}

} // namespace wc
