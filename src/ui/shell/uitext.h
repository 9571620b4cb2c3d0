#pragma once

#include "shell/fontrules.h"
#include "shell/stringtable.h"

#include <QString>

class QAbstractButton;
class QAction;
class QFont;
class QGroupBox;
class QLabel;
class QMenu;
class QWidget;

namespace wc {

// A language text as a control shows it: line breaks as single line feeds.
QString UiText(const QString &text);

// Each sets a caption (or a hint) from entry n of a table when the table holds a text there; the
// control keeps the caption of its layout otherwise.
void SetCaption(QLabel *label, const TStringTable &texts, int n);
void SetCaption(QAbstractButton *button, const TStringTable &texts, int n);
void SetCaption(QAction *action, const TStringTable &texts, int n);
void SetCaption(QMenu *menu, const TStringTable &texts, int n);
void SetCaption(QGroupBox *box, const TStringTable &texts, int n);
void SetHint(QWidget *control, const TStringTable &texts, int n);
void SetWindowCaption(QWidget *window, const TStringTable &texts, int n);
// Entry n as a control shows it, or `fallback` (UTF-8) when the table has no text there.
QString TextOr(const TStringTable &texts, int n, const char *fallback);

// The font rules of this desktop: its default sans font and the installed CJK fonts.
FontRules DesktopFontRules();

// Gives the window `uiFont` and every labelled control in it (labels, buttons, edits, combo and group
// boxes, menus) the family `controlFamily`.
void ApplyFonts(QWidget *window, const QFont &uiFont, const QString &controlFamily);

} // namespace wc
