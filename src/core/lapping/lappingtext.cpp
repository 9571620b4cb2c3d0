/*
 * Turns a lapping text into a chain. The form is detected from the characters the text holds. Line
 * and compact texts are parsed directly, while a repeat form is checked, counted, expanded into
 * compact form and then parsed like a compact text. Every path ends in ChainFromParse, which
 * limits the course count, fills in missing second positions and computes the exits.
 */
#include "lapping/lappingtext.h"

#include "document/texlayer.h"
#include "lapping/compactform.h"
#include "lapping/lineform.h"
#include "lapping/tricoteldata.h"

namespace wc {

namespace {

LappingChain ChainFromParse(const QString &text, const NotationParse &parse, LappingForm form)
{
    LappingChain result;
    result.form = form;
    if (!parse.Ok()) {
        result.fault = parse.fault;
        return result;
    }
    // A text of more than kMaxCourses courses is refused, and the fault is placed at the first
    // course beyond the limit.
    if (parse.courses.size() > static_cast<size_t>(kMaxCourses)) {
        result.fault = NotationFault::At(NotationFaultKind::TooManyCourses, text,
                                         parse.courses[static_cast<size_t>(kMaxCourses)].index);
        return result;
    }
    Tex bar;
    bar.chain.reserve(parse.courses.size());
    for (const ParsedCourse &course : parse.courses)
        bar.chain.push_back({course.from, course.to.value_or(course.from), 0});
    bar.RecomputeExits();
    result.chain = std::move(bar.chain);
    return result;
}

LappingChain ChainFromRepeatForm(const QString &text)
{
    LappingChain result;
    result.form = LappingForm::Repeat;
    if (NotationFault fault = CheckRepeatForm(text); !fault.Ok()) {
        result.fault = std::move(fault);
        return result;
    }
    const TricotELData data = ParseRepeatForm(text);
    // The expansion of a text with too many courses is never built: it could be very large.
    if (TotalCourses(data) > kMaxCourses) {
        // The fault points at the group holding course kMaxCourses + 1, or at the start of the
        // text when no group is found.
        const int32_t start = GroupStartOfCourse(data, kMaxCourses + 1).value_or(0);
        result.fault = NotationFault::At(NotationFaultKind::TooManyCourses, text, start);
        return result;
    }
    const QString compact = ExpandToCompact(data);
    result = ChainFromParse(compact, ParseCompactForm(compact), LappingForm::Repeat);
    // Set after the assignment, because the assignment replaces the whole result.
    result.replacedCounts = data.replacedCounts;
    return result;
}

} // namespace

LappingForm DetectLappingForm(const QString &text)
{
    // Checked first, so "1-0*2" counts as a repeat form despite its "-".
    if (text.contains(QLatin1Char('*')))
        return LappingForm::Repeat;
    // Trimmed first, so a line break at the end alone does not make a line form.
    if (text.contains(QLatin1Char('-')) || text.contains(QLatin1Char('/'))
        || text.trimmed().contains(QLatin1Char('\n')))
        return LappingForm::Line;
    // A single course as the editor writes it, "1 0   (  1  )", carries its course number in parentheses.
    if (text.contains(QLatin1Char('(')))
        return ParseLineForm(text, SecondPosition::Required).Ok() ? LappingForm::Line : LappingForm::Repeat;
    return LappingForm::Compact;
}

LappingChain ChainFromLineForm(const QString &text)
{
    return ChainFromParse(text, ParseLineForm(text, SecondPosition::Required), LappingForm::Line);
}

LappingChain ChainFromText(const QString &text)
{
    switch (DetectLappingForm(text)) {
    case LappingForm::Line:
        return ChainFromLineForm(text);
    case LappingForm::Compact:
        return ChainFromParse(text, ParseCompactForm(text), LappingForm::Compact);
    case LappingForm::Repeat:
        return ChainFromRepeatForm(text);
    }
    return {};
}

} // namespace wc
