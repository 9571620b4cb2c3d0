/*
 * Maps editor pages to bars and back for both numbering modes, checks the repeat-group input and
 * builds repeat-form text by plain joining of strings.
 */
#include "lapping/lappingeditor.h"

#include "document/texlayer.h"
#include "lapping/notationscan.h"

namespace wc {

int32_t EditorPageBar(int32_t page, int32_t bars, BarLabelMode mode)
{
    if (page < 1 || page > kMaxBars || page > bars)
        return -1;
    // With 4 bars and guide-bar numbering, page 1 edits bar 3 and page 4 edits bar 0.
    return mode == BarLabelMode::Layer ? page - 1 : bars - page;
}

int32_t EditorPageOfBar(int32_t bar, int32_t bars, BarLabelMode mode)
{
    if (bar < 0 || bar >= bars || bars > kMaxBars)
        return 0;
    // Inverse of EditorPageBar: with 4 bars and guide-bar numbering, bar 3 is page 1.
    return mode == BarLabelMode::Layer ? bar + 1 : bars - bar;
}

QString EditorPageLabel(int32_t page, BarLabelMode mode)
{
    return (mode == BarLabelMode::Layer ? QStringLiteral("L") : QStringLiteral("G")) + QString::number(page);
}

bool IsRepeatInputData(const QString &data)
{
    QString token; // the characters since the last blank
    bool anyDigit = false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const QChar c = data[i];
        const QChar previous = i > 0 ? data[i - 1] : QChar();
        if (IsNotationDigit(c)) {
            anyDigit = true;
            token += c;
        } else if (c == QLatin1Char(',')) {
            if (i == 0 || previous == QLatin1Char(' '))
                return false;
            token += c;
        } else if (c == QLatin1Char(' ')) {
            if (previous == QLatin1Char(','))
                return false;
            // At each blank the finished code is judged: "12,3" (one comma) and "10" (two digits)
            // pass, while "1" or "123" fails.
            const qsizetype commas = token.count(QLatin1Char(','));
            const bool ok
                = token.isEmpty() || (commas == 1 && token.size() >= 2) || (commas == 0 && token.size() == 2);
            if (!ok)
                return false;
            token.clear();
        } else {
            return false;
        }
    }
    // Blanks alone pass every check, so only this rejects a text of nothing but blanks.
    return anyDigit;
}

QString AppendRepeatGroup(const QString &text, const QString &data, const QString &repeat)
{
    // For example, text "" with data "10 12" and repeat "3" gives "(10 12) * 3"; adding "21" with
    // repeat "2" then gives "(10 12) * 3 + (21) * 2".
    return text + (text.isEmpty() ? QStringLiteral("(") : QStringLiteral(" + (")) + data + QStringLiteral(") * ")
        + repeat;
}

QString RepeatSelectionText(const QString &selection, int32_t n)
{
    return QStringLiteral("(  ") + selection + QStringLiteral("  )  *  ") + QString::number(n);
}

} // namespace wc
