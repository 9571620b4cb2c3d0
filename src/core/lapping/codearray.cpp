/*
 * Reads and writes the codes of a repeat group. Parse walks the text once with a three-state
 * scanner, turns two-digit tokens and comma-joined number pairs into UnitCodes and drops
 * everything else. Text writes the codes back through CompactCodeText, the same per-code writer
 * the compact form uses.
 */
#include "lapping/codearray.h"

#include "lapping/notationscan.h"

#include <QStringList>

namespace wc {

namespace {

// Reading state of the codes text.
enum class CodeState { Between, First, Second };

} // namespace

CodeArray CodeArray::Parse(const QString &text)
{
    std::vector<UnitCode> codes;
    CodeState state = CodeState::Between;
    qsizetype tokenStart = 0;
    // The number before the last comma read; it is replaced at every comma, so a failed read there
    // cannot pair with a later second number.
    std::optional<int32_t> first;

    // A token that ends in the first state is a code only when it is exactly two digits; one that ends
    // after a comma needs at least one digit after it.
    auto endFirst = [&](qsizetype end) {
        // Each digit is taken as its code offset from '0': "10" gives 1-0, while "1" or "123" add
        // nothing.
        if (end - tokenStart == 2)
            codes.push_back({text[tokenStart].unicode() - u'0', text[tokenStart + 1].unicode() - u'0'});
    };
    auto endSecond = [&](qsizetype end) {
        // An empty second number ("5," followed by a blank) or a first number that NotationNumber
        // rejected drops the whole token.
        if (end == tokenStart || !first)
            return;
        if (const auto second = NotationNumber(text, tokenStart, end))
            codes.push_back({*first, *second});
    };

    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        switch (state) {
        case CodeState::Between:
            if (IsNotationDigit(c)) {
                tokenStart = k;
                state = CodeState::First;
            }
            break;
        case CodeState::First:
            if (IsNotationDigit(c))
                break;
            if (c == QLatin1Char(',')) {
                // A later comma in Second state ends the token, so "1,2,3" keeps 1-2 and skips the
                // rest: the comma is not a digit, and "3" alone is too short.
                first = NotationNumber(text, tokenStart, k);
                tokenStart = k + 1;
                state = CodeState::Second;
            } else {
                endFirst(k);
                state = CodeState::Between;
            }
            break;
        case CodeState::Second:
            if (!IsNotationDigit(c)) {
                endSecond(k);
                state = CodeState::Between;
            }
            break;
        }
    }
    // A token is closed only by the character after it, so one running to the end of the text is
    // closed here; "10 5,12" adds its 5-12 at this point.
    if (state == CodeState::First)
        endFirst(text.size());
    else if (state == CodeState::Second)
        endSecond(text.size());
    return CodeArray(std::move(codes));
}

QString CompactCodeText(const UnitCode &code)
{
    // Both positions from 0 to 9 are written together, so 1-0 gives "10"; 12-3 or a negative -1-2
    // give "12,3" and "-1,2".
    const bool singleDigits = code.from >= 0 && code.from <= 9 && code.to >= 0 && code.to <= 9;
    if (singleDigits)
        return QString::number(code.from) + QString::number(code.to);
    return QStringLiteral("%1,%2").arg(code.from).arg(code.to);
}

QString CodeArray::Text() const
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(codes_.size()));
    for (const UnitCode &code : codes_)
        parts << CompactCodeText(code);
    // Unlike WriteCompactForm, no space follows the last code; no codes give an empty text.
    return parts.join(QLatin1Char(' '));
}

} // namespace wc
