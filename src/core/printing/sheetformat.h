#pragma once

#include "document/metadata.h"
#include "document/texlayer.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace wc {

// Texts that several sheets print in the same form.

// The daily production written out as the formula that gives it:
// "QUOTA/DAY : 1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369" (speed, hours, efficiency / 100, the
// machine's courses per centimetre, widths, quota). The quota is worked out from the values shown; it
// is "-" when the courses per centimetre are 0.
QString QuotaLine(const MetaData &meta, const MainData &machine);
// The daily quota in yards for the values of QuotaLine; NaN when the courses per centimetre are 0.
double DailyQuota(const MetaData &meta, const MainData &machine);

// The chain of a bar in lapping notation: two steps per course ("1-0/1-2//") or three, with the exit
// position where the yarn leaves the loop ("1-0-1/1-2-1//").
QString ChainNotation(const std::vector<ChainLink> &chain, bool threeSteps);

// The run-in of a bar as ranges of consecutive courses with one value, one line per range:
// "1 ~ 8 : 1700". Courses count from 1; a change of value closes the range at the course before.
QStringList RunInRanges(const Tex &bar);

} // namespace wc
