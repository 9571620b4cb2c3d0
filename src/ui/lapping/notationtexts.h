#pragma once

#include "lapping/notationfault.h"
#include "shell/stringtable.h"

#include <QString>

namespace wc {

// Entries of the language section "Notation": the place of a fault in a lapping text, then one reason
// per kind of fault.
enum NotationText {
    TextFaultPlace = 0, // "line %1, column %2: %3"
    TextEmptyText = 1,
    TextEmptyCourse = 2,
    TextPositionMissing = 3,
    TextPositionExpected = 4, // '%1': what stands where a position belongs
    TextUnexpectedCharacter = 5,
    TextNegativePosition = 6,
    TextPositionTooLarge = 7,
    TextTooManyCommas = 8,
    TextBadCode = 9,
    TextEmptyGroup = 10,
    TextUnclosedGroup = 11,
    TextMissingRepeatCount = 12,
    TextMissingRepeatCountFound = 13,
    TextTooManyCourses = 14,
    TextOnePosition = 15,
    TextZeroRepeatCount = 16,
};

// Where and why a lapping text could not be read, in the UI language: "line 2, column 3: unexpected
// character 'x'". Falls back to the system's English wording for an entry the files lack.
QString NotationFaultText(const TStringTable &texts, const NotationFault &fault);

} // namespace wc
