/*
 * Turns a NotationFault into text and builds one from a character index. At clamps the index into
 * the text and works out line and column by counting line feeds. Reason picks a sentence by kind
 * and fills in the detail, and Message puts the place in front of that reason.
 */
#include "lapping/notationfault.h"

#include "document/texlayer.h"

#include <algorithm>

namespace wc {

// A kind outside the listed values falls through the switch and gives an empty text.
QString NotationFault::Reason() const
{
    switch (kind) {
    case NotationFaultKind::None:
        return QStringLiteral("no fault");
    case NotationFaultKind::EmptyText:
        return QStringLiteral("the text holds no course");
    case NotationFaultKind::EmptyCourse:
        return QStringLiteral("a course without positions");
    case NotationFaultKind::ExpectedPosition:
        // Without a detail there is no character to quote, so the sentence only says that a
        // position is missing.
        return detail.isEmpty() ? QStringLiteral("a position is missing")
                                : QStringLiteral("a position is expected instead of '%1'").arg(detail);
    case NotationFaultKind::UnexpectedCharacter:
        return QStringLiteral("unexpected character '%1'").arg(detail);
    case NotationFaultKind::NegativePosition:
        return QStringLiteral("this form cannot hold negative positions");
    case NotationFaultKind::PositionTooLarge:
        return QStringLiteral("position %1 is too large").arg(detail);
    case NotationFaultKind::TooManyCommas:
        return QStringLiteral("code '%1' has more than one comma").arg(detail);
    case NotationFaultKind::BadCode:
        return QStringLiteral("'%1' is not a code (two digits such as 10, or two numbers with a comma "
                              "such as 12,3)")
            .arg(detail);
    case NotationFaultKind::EmptyGroup:
        return QStringLiteral("the group holds no code");
    case NotationFaultKind::UnclosedGroup:
        return QStringLiteral("the group is not closed with ')'");
    case NotationFaultKind::MissingRepeatCount:
        return detail.isEmpty() ? QStringLiteral("the group needs '*' and a repeat count")
                                : QStringLiteral("the group needs '*' and a repeat count, found '%1'").arg(detail);
    case NotationFaultKind::ZeroRepeatCount:
        return QStringLiteral("a repeat count of 0: a group repeats at least once");
    case NotationFaultKind::TooManyCourses:
        return QStringLiteral("more than %1 courses").arg(kMaxCourses);
    }
    return QString();
}

QString NotationFault::Message() const
{
    // A result without a fault has no place to name, so it reads just "no fault".
    if (Ok())
        return Reason();
    return QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(Reason());
}

NotationFault NotationFault::At(NotationFaultKind kind, const QString &text, qsizetype index, const QString &detail)
{
    NotationFault fault;
    fault.kind = kind;
    // Clamping keeps the index usable for lastIndexOf and left. An index equal to text.size() is
    // kept, so a fault can point just past the last character.
    index = std::clamp<qsizetype>(index, 0, text.size());
    fault.index = static_cast<int32_t>(index);
    // Example: in "1 0", line feed, "1 x", index 6 finds the line feed at 3, so lineStart is 4,
    // line is 1 + 1 = 2 and column is 6 - 4 + 1 = 3.
    const qsizetype lineStart = index == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), index - 1) + 1;
    fault.line = static_cast<int32_t>(text.left(lineStart).count(QLatin1Char('\n')) + 1);
    fault.column = static_cast<int32_t>(index - lineStart + 1);
    fault.detail = detail;
    return fault;
}

} // namespace wc
