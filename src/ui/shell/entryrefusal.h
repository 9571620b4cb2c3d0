#pragma once

#include <QString>

class QLineEdit;

namespace wc {

class AppContext;

// Why a typed value is refused; entries of the language section "Entry".
enum class EntryFault {
    NotWholeNumber = 0, // "'%1' is not a whole number."
    NotNumber = 1, // "'%1' is not a number."
    NoNeedles = 2, // a threading run of 0 needles
    NoCourses = 3, // a design of 0 courses
    GaugeOutsideLimits = 4, // a gauge outside the machine limits (0 among them)
    CoursesPerCmOutsideLimits = 5, // courses per centimetre outside the machine limits
    TooLarge = 6, // "%1 is too large."
};

// The reason shown for a refused text.
QString EntryFaultText(const AppContext &context, EntryFault fault, const QString &typed);

// A typed value the field refuses: the field shows its last good value again, selected so that the next
// typing replaces it, and the main window's status bar says why.
void RefuseEntry(AppContext &context, QLineEdit *field, const QString &lastGood, EntryFault fault);

// Whether a typed text is a whole number (digits only); *fault tells why not: NotWholeNumber, or
// TooLarge for digits that do not fit `int`.
bool TypedWholeNumber(const QString &text, int *value, EntryFault *fault);

} // namespace wc
