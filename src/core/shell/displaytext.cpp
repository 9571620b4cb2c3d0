/*
 * Formats numbers and labels for display and checks the text typed into number fields. Numbers are
 * rounded with integer arithmetic, so the shown digits do not depend on a locale. The number texts
 * accepted are plain digits with at most one dot and no sign.
 */
#include "shell/displaytext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wc {

QString FormatNumber(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = std::clamp(decimals, 0, 9);
    const bool negative = value < 0;
    const double scale = std::pow(10.0, decimals);
    // A small relative allowance keeps values such as 1.005 (stored as 1.00499999...) rounding up, as
    // the user typed them.
    const double scaled = std::fabs(value) * scale;
    // Example: 1.005 with 2 decimals gives a scaled value of 100.4999…; adding 0.5 and about 1e-10
    // passes 101, so the result is 1.01.
    const double rounded = std::trunc(scaled + 0.5 + scaled * 1e-12);
    // This limit is about 2^53. The integer split below needs whole numbers that are exact and fit
    // a long long.
    if (rounded >= 9.0e15) // beyond exact integers: no decimals worth showing
        return QString::number(value, 'f', 0);
    const auto whole = static_cast<long long>(rounded);
    const long long unit = static_cast<long long>(scale);
    QString text = QString::number(whole / unit);
    long long fraction = whole % unit;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
        // Trailing zeros are dropped, so 2.50 shows as 2.5. An inner zero stays: 3.07 has fraction
        // 7, which is padded to 07.
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    // No sign is shown when the value rounds to zero, so -0.001 with 2 decimals shows as 0.
    if (negative && whole != 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString YarnLetter(int index)
{
    if (index < 0)
        return QStringLiteral("?");
    QString s;
    int n = index;
    do {
        s.prepend(QChar(u'A' + n % 26));
        // Bijective base 26: 0 is A and 25 is Z. For 26, the loop prepends A and sets n to 0, then
        // prepends another A, giving AA.
        n = n / 26 - 1;
    } while (n >= 0);
    return s;
}

QString BarButtonLabel(int n, BarLabelMode mode)
{
    return (mode == BarLabelMode::Layer ? QStringLiteral("Layer %1") : QStringLiteral("GB %1")).arg(n);
}

QString BarShortLabel(int barIndex)
{
    return QStringLiteral("L%1").arg(barIndex + 1);
}

bool IsWholeNumberText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsRealNumberText(const QString &text)
{
    int dots = 0;
    int digits = 0;
    for (QChar c : text) {
        if (c == u'.')
            ++dots;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return false;
    }
    return digits > 0 && dots <= 1;
}

bool AcceptsNumberKey(QChar c, bool real)
{
    // Control characters such as backspace and return pass, so the field can still be edited.
    if (c.unicode() < 0x20)
        return true;
    if (c >= u'0' && c <= u'9')
        return true;
    return real && c == u'.';
}

bool ParseWholeNumber(const QString &text, int *out)
{
    if (!IsWholeNumberText(text))
        return false;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // Only digits are accepted, so there is no sign. 2147483648 parses as a long long but is
    // rejected.
    if (!ok || v > std::numeric_limits<int>::max())
        return false;
    *out = static_cast<int>(v);
    return true;
}

bool ParseRealNumber(const QString &text, double *out)
{
    if (!IsRealNumberText(text))
        return false;
    QString t = text;
    // A bare leading or trailing dot is filled out before converting: .5 becomes 0.5 and 3.
    // becomes 3.
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

} // namespace wc
