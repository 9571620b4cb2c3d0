/*
 * Turns a lapping-notation fault into a message in the UI language. ReasonOf maps each fault kind
 * to an entry of the "Notation" texts and the value for that entry's "%1". NotationFaultText loads
 * the entry, falls back to the fault's own Reason() when the entry is missing or empty, and then
 * puts the reason into the TextFaultPlace pattern together with the line and column. When that
 * pattern is empty, it returns the fault's own Message() instead.
 */
#include "lapping/notationtexts.h"

#include "document/texlayer.h"
#include "shell/uitext.h"

namespace wc {

namespace {

using K = NotationFaultKind;

// The entry of a fault's reason and what fills its "%1".
struct ReasonText
{
    int entry;
    QString argument;
};

// Returns entry -1 for None and for any kind not listed, so no text is looked up. ExpectedPosition
// and MissingRepeatCount choose between two entries by whether the fault has a detail.
// TooManyCourses fills in kMaxCourses rather than the detail.
ReasonText ReasonOf(const NotationFault &fault)
{
    switch (fault.kind) {
    case K::None:
        return {-1, {}};
    case K::EmptyText:
        return {TextEmptyText, {}};
    case K::EmptyCourse:
        return {TextEmptyCourse, {}};
    case K::ExpectedPosition:
        return fault.detail.isEmpty() ? ReasonText {TextPositionMissing, {}}
                                      : ReasonText {TextPositionExpected, fault.detail};
    case K::UnexpectedCharacter:
        return {TextUnexpectedCharacter, fault.detail};
    case K::NegativePosition:
        return {TextNegativePosition, {}};
    case K::PositionTooLarge:
        return {TextPositionTooLarge, fault.detail};
    case K::TooManyCommas:
        return {TextTooManyCommas, fault.detail};
    case K::BadCode:
        return {TextBadCode, fault.detail};
    case K::EmptyGroup:
        return {TextEmptyGroup, {}};
    case K::UnclosedGroup:
        return {TextUnclosedGroup, {}};
    case K::MissingRepeatCount:
        return fault.detail.isEmpty() ? ReasonText {TextMissingRepeatCount, {}}
                                      : ReasonText {TextMissingRepeatCountFound, fault.detail};
    case K::ZeroRepeatCount:
        return {TextZeroRepeatCount, {}};
    case K::TooManyCourses:
        return {TextTooManyCourses, QString::number(kMaxCourses)};
    case K::OnePosition:
        return {TextOnePosition, fault.detail};
    }
    return {-1, {}};
}

} // namespace

QString NotationFaultText(const TStringTable &texts, const NotationFault &fault)
{
    const ReasonText reason = ReasonOf(fault);
    QString text = reason.entry >= 0 ? UiText(texts.Get(reason.entry)) : QString();
    if (text.isEmpty())
        text = fault.Reason();
    else if (text.contains(QLatin1String("%1")))
        text = text.arg(reason.argument);
    // A fault that is Ok has no place, so it gets only the reason text.
    if (fault.Ok())
        return text;
    QString place = UiText(texts.Get(TextFaultPlace));
    if (place.isEmpty())
        return fault.Message();
    return place.arg(fault.line).arg(fault.column).arg(text);
}

} // namespace wc
