#pragma once

#include <QString>

namespace wc {

// A real shown with `decimals` decimals: rounded half up (half away from zero for negative values)
// and printed with trailing zeros dropped: 20 -> "20", 1.5 -> "1.5", 2.675 -> "2.68".
QString FormatNumber(double value, int decimals = 2);

// Yarn letters by yarn index: "A" for 0, "B" for 1, ..., "Z" for 25, then "AA", "AB", ...
QString YarnLetter(int index);

// How the bars are labelled on the bar buttons and in the chart window.
enum class BarLabelMode { Layer, GuideBar };

// "Layer n" or "GB n" for the n-th button (n counted from 1).
QString BarButtonLabel(int n, BarLabelMode mode);
// "L1".."L7": the short bar names of lists and editor pages.
QString BarShortLabel(int barIndex);

// Whole numbers: the digits 0-9 only, no sign, not empty.
bool IsWholeNumberText(const QString &text);
// Reals: digits and at most one "."; at least one digit.
bool IsRealNumberText(const QString &text);
// Whether a typed character may enter an edit of the given kind (control characters always may).
bool AcceptsNumberKey(QChar c, bool real);
// Parses a valid text; returns false (and leaves *out) for an invalid one or one that does not fit.
bool ParseWholeNumber(const QString &text, int *out);
bool ParseRealNumber(const QString &text, double *out);

} // namespace wc
