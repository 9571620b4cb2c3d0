#pragma once

#include "document/tex.h"
#include "lapping/notationfault.h"

#include <QString>

#include <vector>

namespace wc {

// The three ways of typing the lapping of a bar.
enum class LappingForm { Line, Compact, Repeat };

// Which form a text is written in: a "*" makes it a repeat form; a "-", a "/" or a line break a line
// form; otherwise a "(" a line form when the text reads as one (a single course with its number, as
// the editor writes it), else a (broken) repeat form; anything else the compact form.
LappingForm DetectLappingForm(const QString &text);

// A whole chain read from a text, one course per course of the text, with the exits computed.
struct LappingChain
{
    std::vector<ChainLink> chain;
    NotationFault fault; // when not Ok, `chain` is empty
    LappingForm form = LappingForm::Line;
    int32_t replacedCounts = 0; // repeat groups whose count became 2500 (see kRepeatCountNotice)

    bool Ok() const { return fault.Ok(); }
};

// Reads a line-form text (usually the joined form "1-0/1-2//") into a chain; every course must give
// both positions, and there may be at most kMaxCourses courses.
LappingChain ChainFromLineForm(const QString &text);

// Reads a text in any of the three forms (see DetectLappingForm) into a chain. A compact code or a
// repeat-form code is one course; a repeat form is expanded first.
LappingChain ChainFromText(const QString &text);

} // namespace wc
