/*
 * Turns file sizes, times and disk space into the texts of the file manager's listing and orders
 * its entries. DateKey gives the date column a number that sorts in time order, which the unpadded
 * DateText cannot.
 */
#include "shell/filelisting.h"

#include <algorithm>

namespace wc {

QString SizeText(int64_t bytes)
{
    return QString::number(std::max<int64_t>(bytes, 0) / 1024) + QStringLiteral("KB");
}

QString DateText(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QStringLiteral("%1-%2-%3  %4:%5")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute());
}

int64_t DateKey(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    // Each field takes two decimal places: 2005-03-07 09:05 gives 200503070905.
    return (((int64_t(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 + t.minute();
}

QString FreeSpaceText(int64_t bytesAvailable, int64_t bytesTotal)
{
    return QStringLiteral("Current Free Spaces :  %1 M Bytes, Total Disk Spaces :  %2 M Bytes")
        .arg(std::max<int64_t>(bytesAvailable, 0) >> 20)
        .arg(std::max<int64_t>(bytesTotal, 0) >> 20);
}

int ListingPercent(int64_t done, int64_t total)
{
    if (total <= 0)
        return 0;
    // Clamping done keeps the result within 0..100: 1 of 3 gives 33, 5 of 3 gives 100.
    return static_cast<int>(std::clamp<int64_t>(done, 0, total) * 100 / total);
}

bool SortsBefore(const FileSortKeys &a, const FileSortKeys &b, int column, bool ascending)
{
    int order = 0;
    switch (column) {
    case 0:
        order = a.name.compare(b.name, Qt::CaseSensitive);
        break;
    case 1:
        order = a.remark.compare(b.remark, Qt::CaseSensitive);
        break;
    case 2:
        order = a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
        break;
    case 3:
        order = a.dateKey < b.dateKey ? -1 : (a.dateKey > b.dateKey ? 1 : 0);
        break;
    default:
        break;
    }
    // Equal keys, and any column outside 0..3, give order 0 and so false in both directions, which
    // keeps the comparison strict.
    return ascending ? order < 0 : order > 0;
}

} // namespace wc
