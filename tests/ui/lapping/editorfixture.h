/*
 * Test fixture that starts the program through ShellTest, shows the lapping editor and looks up
 * the editor's child widgets by object name. StartEditor must run before any lookup, because E
 * dereferences the editor pointer that it sets. Bar and Joined reach the document's bars by index,
 * Warnings counts the warning messages shown so far, and AnswerNumber queues an answer for the
 * number window.
 */
#pragma once

#include "../shell/shellfixture.h"

#include "lapping/editor.h"
#include "lapping/inputmode3data_f.h"
#include "lapping/lineform.h"
#include "shell/floatingwindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace wc::test {

// The program with its lapping editor shown.
class EditorTest : public ShellTest
{
protected:
    void StartEditor()
    {
        Start();
        editor = context->Windows().editor;
        ASSERT_NE(editor, nullptr);
        editor->ShowEditor();
    }

    template<class T>
    T *E(const QString &name) const
    {
        T *child = editor->findChild<T *>(name);
        // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function; a missing widget
        // fails the test and the caller still gets null.
        EXPECT_NE(child, nullptr) << name.toStdString();
        return child;
    }
    QPlainTextEdit *Memo(int page) const { return E<QPlainTextEdit>(QStringLiteral("ELMemo%1").arg(page)); }
    QLineEdit *Box(int box) const { return E<QLineEdit>(QStringLiteral("edLayer%1").arg(box)); }
    QLabel *Label(const char *prefix, int page) const
    {
        return E<QLabel>(QString::fromLatin1(prefix) + QString::number(page));
    }
    QPushButton *Button(const QString &name) const { return E<QPushButton>(name); }
    QTabWidget *Pages() const { return E<QTabWidget>(QStringLiteral("pcLayer")); }

    Tex &Bar(int i) { return main->Document().bars[static_cast<size_t>(i)]; }
    QString Joined(int bar) { return WriteJoinedLineForm(Bar(bar)); }
    void SetBarCount(int bars) { Enter(Find("edBar"), QString::number(bars)); }

    size_t Warnings() const
    {
        size_t n = 0;
        // The bool adds 0 or 1.
        for (const auto &m : messages->shown)
            n += m.kind == MessageKind::Warning;
        return n;
    }

    // Answers the number window that the next command opens.
    void AnswerNumber(const QString &text)
    {
        // A zero-delay timer runs only once the event loop next turns, so the answer must be
        // queued before the command that opens the window.
        QTimer::singleShot(0, main, [this, text] {
            TFloatingWindow *number = context->Windows().number;
            number->Edit()->setText(text);
            number->accept();
        });
    }

    TEditorForm *editor = nullptr;
};

} // namespace wc::test
