/*
 * Builds the texts that several sheets print in the same form: the daily quota line, a bar's chain
 * in lapping notation and a bar's run-in as course ranges. QuotaLine takes its number from
 * DailyQuota, which works on a copy of the meta data carrying the machine's courses per
 * centimetre.
 */
#include "printing/sheetformat.h"

#include "lapping/lineform.h"
#include "production/yarncompositiondata.h"
#include "shell/displaytext.h"

#include <cmath>
#include <limits>

namespace wc {

double DailyQuota(const MetaData &meta, const MainData &machine)
{
    // The negated test also catches NaN as well as zero and negative values, and the NaN result is
    // what QuotaLine prints as "-".
    if (!(machine.coursesPerCm > 0))
        return std::numeric_limits<double>::quiet_NaN();
    // A copy is used so that the caller's meta data keeps its own courses per centimetre, while
    // the quota is computed with the machine's value.
    MetaData shown = meta;
    shown.coursesPerCm = machine.coursesPerCm;
    return shown.ComputeQuota();
}

QString QuotaLine(const MetaData &meta, const MainData &machine)
{
    const double quota = DailyQuota(meta, machine);
    return QStringLiteral("QUOTA/DAY : %1 X %2h X 60 X %3 / %4 / 91.44 X %5 = %6")
        .arg(meta.speed)
        .arg(ShownNumber(meta.hours), ShownNumber(meta.efficiency / 100.0), ShownNumber(machine.coursesPerCm))
        .arg(meta.widthCount)
        .arg(std::isfinite(quota) ? QString::number(static_cast<qint64>(quota)) : QStringLiteral("-"));
}

QString ChainNotation(const std::vector<ChainLink> &chain, bool threeSteps)
{
    if (!threeSteps)
        return WriteJoinedLineForm(chain);
    QString text;
    for (const ChainLink &link : chain)
        text += QStringLiteral("%1-%2-%3/").arg(link.from).arg(link.to).arg(link.exit);
    return text + QLatin1Char('/');
}

QStringList RunInRanges(const Tex &bar)
{
    QStringList lines;
    const auto &states = bar.courseStates;
    size_t first = 0;
    // i runs up to size() so the final range is closed at the end. For run-ins 1700, 1700, 1800
    // this gives "1 ~ 2 : 1700" and then "3 ~ 3 : 1800". With no course states the loop never runs
    // and the list is empty.
    for (size_t i = 1; i <= states.size(); ++i) {
        if (i < states.size() && states[i].runIn == states[first].runIn)
            continue;
        lines << QStringLiteral("%1 ~ %2 : %3").arg(first + 1).arg(i).arg(states[first].runIn);
        first = i;
    }
    return lines;
}

} // namespace wc
