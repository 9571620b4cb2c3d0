#pragma once

#include "shell/messages.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace wc {

// 32-bit status codes of the long editing operations. The two top bits give the severity; the low
// bits number the condition within its class.
using StatusCode = uint32_t;

enum class Severity { Success, Error, Warning, Information };

namespace Status {
inline constexpr StatusCode Ok = 0x00000000;
inline constexpr StatusCode RuntimeError = 0x40000001; // text of the C run-time error number
inline constexpr StatusCode NoMemory = 0x40000010;
inline constexpr StatusCode CannotOpenFile = 0x40000101;
inline constexpr StatusCode FileNotFound = 0x40000102;
inline constexpr StatusCode ReadFailed = 0x40000104;
inline constexpr StatusCode WriteFailed = 0x40000105;
inline constexpr StatusCode NewerVersion = 0x40000110;
inline constexpr StatusCode SystemError = 0x40000700; // the operating system's text for the last error
inline constexpr StatusCode FileExists = 0x80000004;
} // namespace Status

Severity SeverityOf(StatusCode code);
inline bool IsSuccess(StatusCode code)
{
    return SeverityOf(code) == Severity::Success;
}

// Number of the code's text in the "Message" language section, or -1 when the code has no numbered
// text (unknown codes, and the two codes whose texts come from the system).
int StatusMessageNumber(StatusCode code);

// Looks up the numbered entries of the "Message" section.
using MessageLookup = std::function<QString(int number)>;

// The message text of a code; empty for an unknown code. errnoValue is the C run-time error number
// used by RuntimeError and SystemError.
QString StatusMessageText(StatusCode code, const MessageLookup &lookup, int errnoValue = 0);

// Shows the code's message (followed by a line break and the detail when one is given) in a box of
// the code's severity and returns the button pressed; success codes show nothing and return 0.
int ReportStatus(StatusCode code, int buttons, const QString &detail, const MessageLookup &lookup,
                 Messages &messages, int errnoValue = 0);

} // namespace wc
