/*
 * Checks the helpers behind the file list: which names count as plain file names, how sizes, dates
 * and free space are shown, the percentage reported while a long listing loads, and how each
 * column sorts in both directions.
 */
#include "shell/filelisting.h"
#include "shell/filenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace wc {
namespace {

TEST(FileListing, OnlyPlainNamesAreAccepted)
{
    const struct
    {
        const char *name;
        bool plain;
    } cases[] = {
        {"Knit01", true}, {"Knit01.bak", true}, {"knit 01.trc", true}, {".hidden", true},     {"a..b", true},
        {"", false},      {"   ", false},       {".", false},          {"..", false},         {"/", false},
        {"\\", false},    {"../up.trc", false}, {"sub/x.trc", false},  {"sub\\x.trc", false}, {"/tmp/x.trc", false},
    };
    // A plain name is not blank, not "." or "..", and holds no slash, backslash or NUL; inner
    // blanks, repeated dots and a leading dot are allowed.
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainName(QString::fromUtf8(c.name)), c.plain) << c.name;
    EXPECT_FALSE(IsPlainName(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
}

TEST(FileListing, SizeInWholeKilobytes)
{
    // Sizes are cut down to whole kilobytes: 1023 bytes still shows 0KB, and 152 MiB plus 5 bytes
    // shows 152*1024 = 155648KB.
    EXPECT_EQ(SizeText(0), "0KB");
    EXPECT_EQ(SizeText(900), "0KB");
    EXPECT_EQ(SizeText(1023), "0KB");
    EXPECT_EQ(SizeText(2048), "2KB");
    EXPECT_EQ(SizeText(152LL * 1024 * 1024 + 5), "155648KB");
}

TEST(FileListing, DateWithoutZeroPaddingSortsByItsNumber)
{
    const QDateTime nineOhFive(QDate(2005, 3, 7), QTime(9, 5));
    const QDateTime nineTen(QDate(2005, 3, 7), QTime(9, 10));
    // The text has no zero padding and no seconds, with two blanks between date and time.
    EXPECT_EQ(DateText(nineOhFive), "2005-3-7  9:5");
    EXPECT_EQ(DateText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))), "2024-12-31  23:59");
    // The key packs year, month, day, hour and minute as fixed-width digits, so it orders by time
    // even where the unpadded text would not.
    EXPECT_EQ(DateKey(nineOhFive), 200503070905);
    EXPECT_LT(DateKey(nineOhFive), DateKey(nineTen));
    // A later month with a one-digit day still sorts after an earlier month with two digits.
    EXPECT_LT(DateKey(QDateTime(QDate(2005, 3, 17), QTime(0, 0))),
              DateKey(QDateTime(QDate(2005, 4, 1), QTime(0, 0))));
}

TEST(FileListing, FreeSpaceInWholeMegabytes)
{
    // Both figures are whole megabytes rounded down: 5 MiB plus one byte shows 5, and 3 GiB shows
    // 3072.
    EXPECT_EQ(FreeSpaceText((5LL << 20) + 1, 3LL << 30),
              "Current Free Spaces :  5 M Bytes, Total Disk Spaces :  3072 M Bytes");
}

TEST(FileListing, ProgressOfLargeListingsCounts)
{
    // The percent is count*100/total truncated: 1 of 500 gives 0, 1 of 3 gives 33, and a zero
    // total gives 0 instead of a division by zero.
    EXPECT_EQ(ListingPercent(1, 500), 0);
    EXPECT_EQ(ListingPercent(5, 500), 1);
    EXPECT_EQ(ListingPercent(250, 500), 50);
    EXPECT_EQ(ListingPercent(500, 500), 100);
    EXPECT_EQ(ListingPercent(1, 3), 33);
    EXPECT_EQ(ListingPercent(0, 0), 0);
}

TEST(FileListing, ColumnsSortBothWays)
{
    std::vector<FileSortKeys> files = {
        {"b.trc", "lace", 4096, 200503070910},
        {"B.trc", "Lace", 900, 200503070905},
        {"a.trc", "", 2048, 201001010000},
    };
    // Sorts a copy with stable_sort so that ties keep their input order, then returns the names in
    // the new order.
    const auto names = [&](int column, bool ascending) {
        std::vector<FileSortKeys> sorted = files;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const FileSortKeys &x, const FileSortKeys &y) {
            return SortsBefore(x, y, column, ascending);
        });
        QStringList out;
        for (const FileSortKeys &f : sorted)
            out << f.name;
        return out;
    };
    // Ordinal and case-sensitive: capitals first.
    EXPECT_EQ(names(0, true), (QStringList {"B.trc", "a.trc", "b.trc"}));
    EXPECT_EQ(names(0, false), (QStringList {"b.trc", "a.trc", "B.trc"}));
    // Column 1 compares the second key: the empty one comes first, then "Lace" before "lace" by
    // the same ordinal rule.
    EXPECT_EQ(names(1, true), (QStringList {"a.trc", "B.trc", "b.trc"}));
    // Column 2 orders by size (900, 2048, 4096) and column 3 by date key.
    EXPECT_EQ(names(2, true), (QStringList {"B.trc", "a.trc", "b.trc"}));
    EXPECT_EQ(names(2, false), (QStringList {"b.trc", "a.trc", "B.trc"}));
    EXPECT_EQ(names(3, true), (QStringList {"B.trc", "b.trc", "a.trc"}));
}

} // namespace
} // namespace wc
