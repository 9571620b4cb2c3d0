/*
 * Converts between a bar's chain and the compact one-line text. ParseCompactForm scans the text
 * character by character and gathers the digits and commas of each code into a buffer. It hands
 * each finished code to ReadCode, which splits it into from and to. WriteCompactForm walks the
 * chain the other way through CompactCodeText, and ApplyCompactForm parses, then copies the parsed
 * positions into the chain. Any fault ends parsing with no courses kept, so only a text that reads
 * without fault changes a bar.
 */
#include "lapping/compactform.h"

#include "lapping/codearray.h"
#include "lapping/notationscan.h"
#include "document/tex.h"

#include <cstdlib>

namespace wc {

namespace {

using K = NotationFaultKind;

// Reads one code: the digits and commas of text[begin, end) with any blanks before a comma removed
// (`code`), starting at `begin` in the text.
NotationFault ReadCode(const QString &text, qsizetype begin, const QString &code, ParsedCourse *course)
{
    // The course remembers where its code starts in the whole text; `code` itself has no blanks,
    // so its indexes differ from the text's.
    course->index = static_cast<int32_t>(begin);
    auto number = [&](qsizetype from, qsizetype to, int32_t *value) {
        const auto n = NotationNumber(code, from, to);
        if (!n)
            return NotationFault::At(K::PositionTooLarge, text, begin, code.mid(from, to - from));
        *value = *n;
        return NotationFault {};
    };

    const qsizetype comma = code.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        if (code.indexOf(QLatin1Char(','), comma + 1) >= 0)
            return NotationFault::At(K::TooManyCommas, text, begin, code);
        int32_t to = 0;
        if (NotationFault f = number(0, comma, &course->from); !f.Ok())
            return f;
        if (NotationFault f = number(comma + 1, code.size(), &to); !f.Ok())
            return f;
        course->to = to;
        return {};
    }

    const qsizetype length = code.size();
    int32_t to = 0;
    // Even lengths split in the middle: "1012" gives 10-12.
    if (length % 2 == 0) {
        if (NotationFault f = number(0, length / 2, &course->from); !f.Ok())
            return f;
        if (NotationFault f = number(length / 2, length, &to); !f.Ok())
            return f;
        course->to = to;
        return {};
    }
    // Odd length: the shorter first number (A) unless the longer one (B) gives a smaller difference.
    const qsizetype shortHalf = (length - 1) / 2;
    const auto a1 = NotationNumber(code, 0, shortHalf);
    const auto a2 = NotationNumber(code, shortHalf, length);
    const auto b1 = NotationNumber(code, 0, shortHalf + 1);
    const auto b2 = NotationNumber(code, shortHalf + 1, length);
    if (!a1 || !a2 || !b1 || !b2)
        return NotationFault::At(K::PositionTooLarge, text, begin, code);
    // Differences are taken in 64 bits so two large int32 positions cannot overflow. Strict less
    // means a tie keeps A. For "110", A is 1-10 (difference 9) and B is 11-0 (difference 11), so A
    // wins.
    if (std::llabs(int64_t {*b1} - *b2) < std::llabs(int64_t {*a1} - *a2)) {
        course->from = *b1;
        course->to = *b2;
    } else {
        course->from = *a1;
        course->to = *a2;
    }
    return {};
}

} // namespace

NotationParse ParseCompactForm(const QString &text)
{
    NotationParse result;
    // Any fault drops the courses read so far, so a failed parse never hands back a partial list.
    auto fail = [&](NotationFault fault) {
        result.courses.clear();
        result.fault = std::move(fault);
        return result;
    };

    QString code;
    qsizetype codeStart = -1;
    auto finishCode = [&]() -> NotationFault {
        // No pending code, for example blanks at the start or two blank runs in a row, is not a
        // fault.
        if (codeStart < 0)
            return {};
        ParsedCourse course;
        NotationFault fault = ReadCode(text, codeStart, code, &course);
        if (fault.Ok())
            result.courses.push_back(course);
        // The buffer is reset even after a fault, though a fault ends parsing anyway.
        code.clear();
        codeStart = -1;
        return fault;
    };

    qsizetype k = 0;
    while (k < text.size()) {
        const QChar c = text[k];
        if (IsNotationBlank(c)) {
            // Blanks before a digit separate codes; blanks before a comma or at the end vanish.
            qsizetype next = k;
            while (next < text.size() && IsNotationBlank(text[next]))
                ++next;
            // Only a digit after the blanks ends the current code. A comma continues it ("12 ,3"
            // is 12,3), and the end of the text or another character leaves it for the final
            // finishCode or the character fault.
            if (next < text.size() && IsNotationDigit(text[next]))
                if (NotationFault fault = finishCode(); !fault.Ok())
                    return fail(std::move(fault));
            k = next;
            continue;
        }
        if (IsNotationDigit(c) || c == QLatin1Char(',')) {
            if (codeStart < 0)
                codeStart = k;
            code += c;
            ++k;
            continue;
        }
        // A minus sign gets its own fault because the form cannot hold negative positions.
        if (c == QLatin1Char('-'))
            return fail(NotationFault::At(K::NegativePosition, text, k));
        return fail(NotationFault::At(K::UnexpectedCharacter, text, k, c));
    }
    if (NotationFault fault = finishCode(); !fault.Ok())
        return fail(std::move(fault));
    // A text of only blanks reads without fault but yields nothing, which counts as a fault too.
    if (result.courses.empty())
        return fail(NotationFault::At(K::EmptyText, text, 0));
    return result;
}

std::optional<QString> WriteCompactForm(const Tex &bar, int32_t *negativeCourse)
{
    QString text;
    for (size_t i = 0; i < bar.chain.size(); ++i) {
        const ChainLink &link = bar.chain[i];
        // Only from and to are written, so a negative exit does not block the form.
        if (link.from < 0 || link.to < 0) {
            if (negativeCourse)
                *negativeCourse = static_cast<int32_t>(i);
            return std::nullopt;
        }
        text += CompactCodeText({link.from, link.to});
        // Every code, the last included, is followed by a space: 1-0 and 1-2 give "10 12 ".
        text += QLatin1Char(' ');
    }
    return text;
}

NotationFault ApplyCompactForm(Tex *bar, const QString &text)
{
    NotationParse parse = ParseCompactForm(text);
    if (!parse.Ok())
        return parse.fault;
    const size_t n = bar->chain.size();
    // A successful parse always has at least one course, so `used` is 0 only for an empty chain,
    // and then the loop never runs and no modulo by 0 happens.
    const size_t used = std::min(parse.courses.size(), n);
    for (size_t i = 0; i < n; ++i) {
        // With 2 codes and 5 courses the courses take codes 0,1,0,1,0. With 7 codes and 5 courses,
        // used is 5 and codes 5 and 6 go unused.
        const ParsedCourse &course = parse.courses[i % used];
        bar->chain[i].from = course.from;
        bar->chain[i].to = course.to.value_or(course.from);
    }
    return {};
}

} // namespace wc
