#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace wc {

// Texts and order of the file manager's listing. The names it accepts are the plain names of
// shell/filenames.h.

// The size column: whole kilobytes, rounded down, followed by "KB" (900 bytes "0KB", 2048 "2KB").
QString SizeText(int64_t bytes);

// The date column: year, month, day, two blanks, hour and minute of the local time, without zero
// padding ("2005-3-7  9:5").
QString DateText(const QDateTime &time);

// The number yyyymmddhhmm of a time in local time: the date column in sortable form.
int64_t DateKey(const QDateTime &time);

// The status bar: free and total space of a drive in whole megabytes (2^20 bytes, rounded down).
QString FreeSpaceText(int64_t bytesAvailable, int64_t bytesTotal);

// Progress of a listing after `done` of `total` files, 0..100 (0 for an empty listing).
int ListingPercent(int64_t done, int64_t total);

// What the listing sorts by, one value per column: name, remark, size, modification time.
struct FileSortKeys
{
    QString name;
    QString remark;
    int64_t size = 0;
    int64_t dateKey = 0;
};

// The order of two entries by one column (0 name, 1 remark, 2 size, 3 date): texts compare ordinally
// and case-sensitively, size and date by their numbers. Descending reverses it.
bool SortsBefore(const FileSortKeys &a, const FileSortKeys &b, int column, bool ascending);

} // namespace wc
