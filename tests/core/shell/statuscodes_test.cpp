/*
 * Tests the status-code helpers: severity taken from the top two bits of a 32-bit code, a table
 * that maps codes to message numbers and texts, and ReportStatus. ReportStatus picks a message box
 * kind from the severity and shows it through the Messages interface. RecordedMessages records
 * each box instead of showing it and returns a preset answer. Lookup turns a message number into a
 * predictable text, so each expected string shows which table entry was used.
 */
#include "shell/statuscodes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace wc {
namespace {

// Keeps every Show call in order, so tests index shown by call number; each call returns answer,
// which is ButtonOk unless a test changes it.
struct RecordedMessages : Messages
{
    struct Shown
    {
        MessageKind kind;
        QString text;
        int buttons;
    };
    std::vector<Shown> shown;
    int answer = ButtonOk;
    int Show(MessageKind kind, const QString &text, int buttons) override
    {
        shown.push_back({kind, text, buttons});
        return answer;
    }
};

// Message 4, for example, becomes "message 4", so the text ReportStatus builds names the table
// entry it came from.
QString Lookup(int n)
{
    return QStringLiteral("message %1").arg(n);
}

TEST(StatusCodes, SeverityComesFromTheTopTwoBits)
{
    const struct
    {
        StatusCode code;
        Severity severity;
    } cases[] = {
        {0x00000000, Severity::Success},     {0x3FFFFFFF, Severity::Success},     {0x40000000, Severity::Error},
        {0x7FFFFFFF, Severity::Error},       {0x80000000, Severity::Warning},     {0xBFFFFFFF, Severity::Warning},
        {0xC0000000, Severity::Information}, {0xFFFFFFFF, Severity::Information},
    };
    // Each pair checks both ends of one quarter of the 32-bit range: 0x40000000 and 0x7FFFFFFF
    // both start with bits 01 and give Error, so the order is Success, Error, Warning,
    // Information.
    for (const auto &c : cases)
        EXPECT_EQ(SeverityOf(c.code), c.severity) << std::hex << c.code;
}

TEST(StatusCodes, TableGivesMessageNumbers)
{
    EXPECT_EQ(StatusMessageNumber(0x40000101), 25);
    EXPECT_EQ(StatusMessageNumber(0x80000004), 4);
    EXPECT_EQ(StatusMessageNumber(0xC0000014), 71);
    EXPECT_EQ(StatusMessageNumber(0x40000110), 91);
    // A code missing from the table gives -1, and its text is then empty rather than a Lookup of
    // -1.
    EXPECT_EQ(StatusMessageNumber(0xC0000015), -1);
    EXPECT_EQ(StatusMessageText(0xC0000015, Lookup), QString());
    EXPECT_EQ(StatusMessageText(0x80000030, Lookup), QStringLiteral("message 90"));
    // With an errno value the RuntimeError text is built from it; only that it is not empty is
    // checked here.
    EXPECT_FALSE(StatusMessageText(Status::RuntimeError, Lookup, ENOENT).isEmpty());
}

TEST(StatusCodes, ReportShowsTheBoxOfItsSeverity)
{
    RecordedMessages messages;
    // A Success code shows no box at all and the call returns 0.
    EXPECT_EQ(ReportStatus(0x3FFFFFFF, ButtonOk, QString(), Lookup, messages), 0);
    EXPECT_TRUE(messages.shown.empty());

    ReportStatus(0x40000000, ButtonOk, QString(), Lookup, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].kind, MessageKind::Error);
    // 0x40000000 has no table entry and the detail is empty, so the box shows an empty text.
    EXPECT_EQ(messages.shown[0].text, QString());

    ReportStatus(0xFFFFFFFF, ButtonOk, QString(), Lookup, messages);
    EXPECT_EQ(messages.shown[1].kind, MessageKind::Information);
    EXPECT_EQ(messages.shown[1].text, QString());

    // The returned value is the box's answer, not the buttons that were asked for.
    messages.answer = ButtonCancel;
    EXPECT_EQ(ReportStatus(Status::FileExists, ButtonOk | ButtonCancel, QStringLiteral("a.yan"), Lookup, messages),
              ButtonCancel);
    EXPECT_EQ(messages.shown[2].kind, MessageKind::Warning);
    // The table text comes first and the detail follows after a line break.
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("message 4\na.yan"));
    EXPECT_EQ(messages.shown[2].buttons, ButtonOk | ButtonCancel);
}

TEST(StatusCodes, DetailWithoutMessageTextStillStartsWithTheLineBreak)
{
    RecordedMessages messages;
    ReportStatus(0x40000000, ButtonOk, QStringLiteral("detail"), Lookup, messages);
    ASSERT_EQ(messages.shown.size(), 1u);
    // The detail keeps its leading line break even when the code has no message text.
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("\ndetail"));
}

} // namespace
} // namespace wc
