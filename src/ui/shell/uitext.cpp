/*
 * Helpers that put language texts on controls. UiText turns CRLF breaks into line feeds. The
 * caption and hint setters write entry n of a table only when the entry is non-empty and the
 * control exists, and TextOr supplies a fallback. DesktopFontRules builds font rules from the
 * system's general font family and the installed families. ApplyFonts sets a window's font, then
 * switches the family of its labelled child controls.
 */
#include "shell/uitext.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace wc {

QString UiText(const QString &text)
{
    QString t = text;
    // Example: "a\r\nb" becomes "a\nb"; a lone carriage return is left as it is.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

void SetCaption(QLabel *label, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    // An empty entry or a null control changes nothing, so the layout's caption stays.
    if (label && !text.isEmpty())
        label->setText(UiText(text));
}

void SetCaption(QAbstractButton *button, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (button && !text.isEmpty())
        button->setText(UiText(text));
}

void SetCaption(QAction *action, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (action && !text.isEmpty())
        action->setText(UiText(text));
}

void SetCaption(QMenu *menu, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (menu && !text.isEmpty())
        menu->setTitle(UiText(text));
}

void SetCaption(QGroupBox *box, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (box && !text.isEmpty())
        box->setTitle(UiText(text));
}

void SetHint(QWidget *control, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (control && !text.isEmpty())
        control->setToolTip(UiText(text));
}

void SetWindowCaption(QWidget *window, const TStringTable &texts, int n)
{
    const QString text = texts.Get(n);
    if (window && !text.isEmpty())
        window->setWindowTitle(UiText(text));
}

QString TextOr(const TStringTable &texts, int n, const char *fallback)
{
    const QString text = texts.Get(n);
    // The fallback is read as UTF-8; a table text is normalised through UiText.
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

FontRules DesktopFontRules()
{
    QString family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // Falls back to the application font when the system reports no general font family.
    if (family.isEmpty())
        family = QApplication::font().family();
    return MakeFontRules(family, QFontDatabase::families());
}

void ApplyFonts(QWidget *window, const QFont &uiFont, const QString &controlFamily)
{
    if (!window)
        return;
    window->setFont(uiFont);
    // findChildren searches recursively, so controls inside panels and group boxes are reached
    // too.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *child : children) {
        // Only these control types get the family. Other children are left with what the window's
        // font passes down to them.
        const bool labelled = qobject_cast<QLabel *>(child) || qobject_cast<QAbstractButton *>(child)
            || qobject_cast<QLineEdit *>(child) || qobject_cast<QComboBox *>(child)
            || qobject_cast<QGroupBox *>(child) || qobject_cast<QMenuBar *>(child) || qobject_cast<QMenu *>(child);
        if (labelled) {
            // Keeps what the control sets itself (a bold heading stays bold).
            QFont font = child->font();
            // The window's font is set first, so each child's font() already carries uiFont before
            // only the family is swapped.
            font.setFamily(controlFamily);
            child->setFont(font);
        }
    }
}

} // namespace wc
