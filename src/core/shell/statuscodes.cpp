/*
 * Maps status codes to severities and to the numbers of their texts in the message section, and
 * shows a code's text in a box of its severity through Messages. ReportStatus chains SeverityOf,
 * StatusMessageText and the supplied lookup. The run-time and system codes take their text from
 * strerror of the given errno value instead.
 */
#include "shell/statuscodes.h"

#include <cstring>
#include <unordered_map>

namespace wc {

namespace {

const std::unordered_map<StatusCode, int> &CodeTable()
{
    // Codes absent from this table have no numbered text, and StatusMessageNumber returns -1 for
    // them.
    static const std::unordered_map<StatusCode, int> table = {
        {0x40000010, 21}, {0x40000011, 22}, {0x40000012, 23}, {0x40000020, 24}, {0x40000100, 34}, {0x40000101, 25},
        {0x40000102, 40}, {0x40000103, 26}, {0x40000104, 29}, {0x40000105, 30}, {0x40000110, 91}, {0x40000180, 50},
        {0x40000181, 51}, {0x40000200, 31}, {0x40000300, 32}, {0x40000400, 35}, {0x40000401, 36}, {0x40000402, 37},
        {0x40000500, 53}, {0x40000600, 52}, {0x40000601, 61}, {0x80000001, 27}, {0x80000002, 41}, {0x80000003, 42},
        {0x80000004, 4},  {0x80000005, 43}, {0x80000006, 44}, {0x80000007, 46}, {0x80000008, 47}, {0x80000009, 49},
        {0x80000010, 54}, {0x80000011, 55}, {0x80000012, 57}, {0x80000013, 59}, {0x80000014, 62}, {0x80000015, 63},
        {0x80000016, 64}, {0x80000017, 66}, {0x80000018, 83}, {0x80000019, 84}, {0x80000020, 85}, {0x80000030, 90},
        {0xC0000001, 28}, {0xC0000002, 9},  {0xC0000003, 65}, {0xC0000010, 33}, {0xC0000011, 45}, {0xC0000012, 56},
        {0xC0000013, 60}, {0xC0000014, 71}, {0xC0000016, 92},
    };
    return table;
}

} // namespace

Severity SeverityOf(StatusCode code)
{
    // The top two bits choose the case: 0x80000004 shifted right by 30 is 2, a Warning.
    switch (code >> 30) {
    case 0:
        return Severity::Success;
    case 1:
        return Severity::Error;
    case 2:
        return Severity::Warning;
    default:
        return Severity::Information;
    }
}

int StatusMessageNumber(StatusCode code)
{
    const auto &table = CodeTable();
    const auto it = table.find(code);
    return it == table.end() ? -1 : it->second;
}

QString StatusMessageText(StatusCode code, const MessageLookup &lookup, int errnoValue)
{
    // These two codes have no numbered text; their wording comes from the C library for
    // errnoValue.
    if (code == Status::RuntimeError || code == Status::SystemError)
        return QString::fromLocal8Bit(std::strerror(errnoValue));
    const int number = StatusMessageNumber(code);
    // An unknown code or a missing lookup gives an empty text.
    if (number < 0 || !lookup)
        return {};
    return lookup(number);
}

int ReportStatus(StatusCode code, int buttons, const QString &detail, const MessageLookup &lookup,
                 Messages &messages, int errnoValue)
{
    MessageKind kind = MessageKind::Information;
    switch (SeverityOf(code)) {
    case Severity::Success:
        return 0;
    case Severity::Error:
        kind = MessageKind::Error;
        break;
    case Severity::Warning:
        kind = MessageKind::Warning;
        break;
    case Severity::Information:
        kind = MessageKind::Information;
        break;
    }
    QString text = StatusMessageText(code, lookup, errnoValue);
    // The detail goes on its own line under the message, even when the message text is empty.
    if (!detail.isEmpty())
        text += QLatin1Char('\n') + detail;
    return messages.Show(kind, text, buttons);
}

} // namespace wc
