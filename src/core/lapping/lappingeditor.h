#pragma once

#include "shell/displaytext.h"

#include <QString>

#include <cstdint>

namespace wc {

// What the lapping editor works out without a window: which bar each of its pages edits, and the
// texts its repeat-form helpers write.

// The editor has one page (and one compact-form box) per bar, numbered 1..7 like the bar buttons of the
// main window. With layer numbering page k is bar k - 1; with guide-bar numbering page k is "GB k", the
// bar (bars - k), so the page opened by a bar button always edits the bar that button names. -1 when
// the page's bar does not exist.
int32_t EditorPageBar(int32_t page, int32_t bars, BarLabelMode mode);
// The page (1..7) that edits a bar; 0 when the bar does not exist.
int32_t EditorPageOfBar(int32_t bar, int32_t bars, BarLabelMode mode);
// The tab of page k: "L1".."L7" with layer numbering, "G1".."G7" with guide-bar numbering.
QString EditorPageLabel(int32_t page, BarLabelMode mode);

// The data typed into the repeat-group input: codes separated by single blanks, each two digits or two
// numbers joined by a comma ("10 12,3 21"). Checked character by character: only digits, commas and
// blanks; a comma neither first nor after a blank, no blank after a comma; at each blank the code before
// it must be two digits or hold exactly one comma (a blank after a blank is allowed). The code after the
// last blank is not checked. A text without any digit holds no code and fails.
bool IsRepeatInputData(const QString &data);

// The repeat-form text with one more group: "(" data ") * " repeat, joined to a non-empty text with
// " + ".
QString AppendRepeatGroup(const QString &text, const QString &data, const QString &repeat);

// The selected part of a repeat-form text made into a group that repeats n times:
// "(  " selection "  )  *  " n.
QString RepeatSelectionText(const QString &selection, int32_t n);

} // namespace wc
