/*
 * Parses line-form lapping text into courses and writes chains back as line form. ParseLineForm
 * splits the text into lines at line feeds and each line into items at "/". It passes over blank
 * items that no course follows and hands every other item to a CourseReader. The reader takes one
 * or two positions and an optional course number in parentheses, then requires the item to end.
 * The first fault clears all courses read so far. The writers produce the editor's padded,
 * numbered lines and the joined "from-to/…//" text, and ReadLineForm copies parsed positions into
 * an existing chain.
 */
#include "lapping/lineform.h"

#include "document/tex.h"
#include "lapping/notationscan.h"

namespace wc {

namespace {

using K = NotationFaultKind;

// Reads the courses of one line or "/" item: text[pos, end).
class CourseReader
{
public:
    CourseReader(const QString &text, qsizetype begin, qsizetype end) : text_(text), pos_(begin), end_(end) { }

    NotationFault Read(SecondPosition second, ParsedCourse *course)
    {
        SkipBlanks();
        // The course's index is where its first position starts, after leading blanks; faults
        // about the whole course point there.
        course->index = static_cast<int32_t>(pos_);
        if (NotationFault fault = ReadPosition(&course->from); !fault.Ok())
            return fault;
        const qsizetype firstEnd = pos_;

        // A "-" straight after the first position, or a "-" standing alone, separates the two positions;
        // a "-" after blanks and before a digit is the sign of the second position.
        bool dash = At(QLatin1Char('-'));
        SkipBlanks();
        // "1 -2" reads as 1 and -2, because the "-" follows blanks and precedes a digit; "1 - 2"
        // and "1-2" both read as 1 and 2.
        if (!dash && At(QLatin1Char('-')) && !(pos_ + 1 < end_ && IsNotationDigit(text_[pos_ + 1])))
            dash = true;
        if (dash) {
            ++pos_;
            SkipBlanks();
        }
        if (dash || AtPosition()) {
            int32_t to = 0;
            if (NotationFault fault = ReadPosition(&to); !fault.Ok())
                return fault;
            course->to = to;
        } else if (second == SecondPosition::Required) {
            // Nothing but blanks or the course number after the first position: one position only.
            const qsizetype after = pos_;
            SkipBlanks();
            if (At(QLatin1Char('(')) && SkipCourseNumber().Ok())
                SkipBlanks();
            // "1" and "1  (  3  )" both give OnePosition, naming the first position "1"; "1 x"
            // falls through to ExpectedPosition at "x".
            if (pos_ >= end_)
                return NotationFault::At(K::OnePosition, text_, course->index,
                                         text_.mid(course->index, firstEnd - course->index));
            // Returns to the place just after the first position and its blanks, so the fault
            // names the character found there.
            pos_ = after;
            return Fault(K::ExpectedPosition);
        }

        SkipBlanks();
        if (At(QLatin1Char('(')))
            if (NotationFault fault = SkipCourseNumber(); !fault.Ok())
                return fault;
        SkipBlanks();
        // Anything left over is refused, for example the "2" of a third position in "1 0 2".
        if (pos_ < end_)
            return Fault(K::UnexpectedCharacter);
        return {};
    }

private:
    bool At(QChar c) const { return pos_ < end_ && text_[pos_] == c; }
    bool AtPosition() const
    {
        if (pos_ >= end_)
            return false;
        if (IsNotationDigit(text_[pos_]))
            return true;
        // A "-" starts a position only when a digit follows it directly, so a lone "-" remains a
        // separator.
        return text_[pos_] == QLatin1Char('-') && pos_ + 1 < end_ && IsNotationDigit(text_[pos_ + 1]);
    }
    void SkipBlanks()
    {
        while (pos_ < end_ && IsNotationBlank(text_[pos_]))
            ++pos_;
    }
    // A fault at the current place, naming the character found there.
    NotationFault Fault(NotationFaultKind kind) const
    {
        return NotationFault::At(kind, text_, pos_, pos_ < end_ ? QString(text_[pos_]) : QString());
    }

    NotationFault ReadPosition(int32_t *value)
    {
        if (!AtPosition())
            return Fault(K::ExpectedPosition);
        const qsizetype start = pos_;
        const bool negative = text_[pos_] == QLatin1Char('-');
        if (negative)
            ++pos_;
        const qsizetype digits = pos_;
        while (pos_ < end_ && IsNotationDigit(text_[pos_]))
            ++pos_;
        const auto number = NotationNumber(text_, digits, pos_, negative);
        // NotationNumber gives no value when the digits do not fit, and the fault then names the
        // whole signed number from its start.
        if (!number)
            return NotationFault::At(K::PositionTooLarge, text_, start, text_.mid(start, pos_ - start));
        *value = *number;
        return {};
    }

    // The course number the editor writes after the positions, "(  12  )"; its value is not checked.
    NotationFault SkipCourseNumber()
    {
        const qsizetype open = pos_;
        ++pos_;
        SkipBlanks();
        while (pos_ < end_ && IsNotationDigit(text_[pos_]))
            ++pos_;
        SkipBlanks();
        // An unclosed "(" at the end of the item is reported at the "(" itself; any other
        // character before the ")" is reported where it stands.
        if (!At(QLatin1Char(')'))) {
            if (pos_ < end_)
                return Fault(K::UnexpectedCharacter);
            return NotationFault::At(K::UnexpectedCharacter, text_, open, QStringLiteral("("));
        }
        ++pos_;
        return {};
    }

    const QString &text_;
    qsizetype pos_;
    qsizetype end_;
};

bool IsBlankRange(const QString &text, qsizetype begin, qsizetype end)
{
    for (qsizetype k = begin; k < end; ++k)
        if (!IsNotationBlank(text[k]))
            return false;
    return true;
}

QString JoinedCourse(const ChainLink &link)
{
    return QStringLiteral("%1-%2").arg(link.from).arg(link.to);
}

} // namespace

NotationParse ParseLineForm(const QString &text, SecondPosition second)
{
    NotationParse result;
    auto fail = [&](NotationFault fault) {
        // Failure returns an empty course list, so callers never see a partial chain.
        result.courses.clear();
        result.fault = std::move(fault);
        return result;
    };

    // A blank line, or a blank item before another course on its line, is a fault only when a course
    // follows it: blanks and "/" at the end of a line or of the text are allowed ("1-0/1-2//").
    qsizetype blankLine = -1;
    qsizetype lineStart = 0;
    // With "<=", a text ending in a line feed, and an empty text, still get one last empty line;
    // "<=" at the item loop does the same for the item after a trailing "/".
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        qsizetype blankItem = -1;
        bool lineHasCourse = false;
        qsizetype itemStart = lineStart;
        while (itemStart <= lineEnd) {
            // Searched within the line only, so that a long text without "/" stays linear.
            const qsizetype slash
                = QStringView(text).sliced(itemStart, lineEnd - itemStart).indexOf(QLatin1Char('/'));
            const qsizetype itemEnd = slash < 0 ? lineEnd : itemStart + slash;
            // In "1-0//1-2", the empty item between the slashes is remembered and reported only
            // because "1-2" follows it on the line.
            if (IsBlankRange(text, itemStart, itemEnd)) {
                if (blankItem < 0)
                    blankItem = itemStart;
            } else {
                // A blank line stays recorded for the rest of the text, so "1-0\n\n1-2" fails at
                // the empty line's start, index 4, while trailing blank lines pass.
                if (blankLine >= 0)
                    return fail(NotationFault::At(K::EmptyCourse, text, blankLine));
                if (blankItem >= 0)
                    return fail(NotationFault::At(K::EmptyCourse, text, blankItem));
                ParsedCourse course;
                NotationFault fault = CourseReader(text, itemStart, itemEnd).Read(second, &course);
                if (!fault.Ok())
                    return fail(std::move(fault));
                result.courses.push_back(course);
                lineHasCourse = true;
            }
            // Steps past the "/" or, at the end of the line, past lineEnd, which ends the item
            // loop.
            itemStart = itemEnd + 1;
        }
        if (!lineHasCourse && blankLine < 0)
            blankLine = lineStart;
        lineStart = lineEnd + 1;
    }
    // Reached for an empty text or one with only blanks, line feeds and slashes.
    if (result.courses.empty())
        return fail(NotationFault::At(K::EmptyText, text, 0));
    return result;
}

QStringList WriteLineForm(const Tex &bar)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(bar.chain.size()));
    for (size_t i = 0; i < bar.chain.size(); ++i) {
        // Positions are separated by a blank, not a "-", and the course number after them counts
        // from 1.
        QString t = QStringLiteral("%1 %2").arg(bar.chain[i].from).arg(bar.chain[i].to);
        // Short texts are padded so that the course numbers line up.
        switch (t.size()) {
        case 3:
            t += QString(16, QLatin1Char(' '));
            break;
        case 4:
            t += QString(14, QLatin1Char(' '));
            break;
        case 5:
            t += QString(12, QLatin1Char(' '));
            break;
        default:
            break;
        }
        lines << t + QStringLiteral("(  %1  )").arg(i + 1);
    }
    return lines;
}

QString WriteJoinedLineForm(const std::vector<ChainLink> &chain)
{
    QString text;
    for (size_t i = 0; i < chain.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('/');
        text += JoinedCourse(chain[i]);
    }
    // The chain 1-0, 1-2 gives "1-0/1-2//"; an empty chain gives "//".
    return text + QStringLiteral("//");
}

QString WriteJoinedLineForm(const Tex &bar)
{
    return WriteJoinedLineForm(bar.chain);
}

NotationFault ReadLineForm(Tex *bar, const QString &text)
{
    NotationParse parse = ParseLineForm(text, SecondPosition::Required);
    if (!parse.Ok())
        return parse.fault;
    // Only links the chain already has are overwritten. Extra courses are ignored, links beyond
    // the text keep their values, and the chain's length and exits are left as they are.
    const size_t n = std::min(parse.courses.size(), bar->chain.size());
    for (size_t i = 0; i < n; ++i) {
        const ParsedCourse &course = parse.courses[i];
        bar->chain[i].from = course.from;
        bar->chain[i].to = course.to.value_or(course.from);
    }
    return {};
}

} // namespace wc
