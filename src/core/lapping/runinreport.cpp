/*
 * Gathers the formula run-in of each bar of a document into BarRunIn entries and writes them as
 * JSON or as a tab-separated table. For each bar, RunInByFormula fills the rack value, the stored
 * mean, the length of every course and the integer proposals. Both writers then check perCourse to
 * tell when a proposal came from a length that is not finite.
 */
#include "lapping/runinreport.h"

#include "lapping/runin.h"
#include "shell/displaytext.h"

#include <QLocale>

#include <cmath>

namespace wc {

std::vector<BarRunIn> RunInByFormula(const TexLayer &document, const MainData &machine,
                                     const GuideBarData &guideBars)
{
    std::vector<BarRunIn> result;
    // Bars beyond kMaxBars are left out even when the document holds more.
    for (int32_t b = 0; b < document.BarCount() && b < kMaxBars; ++b) {
        const Tex &bar = document.bars[static_cast<size_t>(b)];
        BarRunIn entry;
        entry.index = b;
        entry.formulaType = guideBars.formulaType[static_cast<size_t>(b)];
        double denier = 0, filament = 0;
        MeanYarnOfThreading(bar, document.yarns, &denier, &filament);
        // Truncated as in DefaultRunInByFormula, so defaultRunIn[i] equals trunc(perCourse[i] x
        // 480) whenever that is finite.
        const auto filaments = static_cast<int32_t>(std::trunc(filament));
        entry.runInPerRack
            = RunInPerRack(bar, filaments, machine.gauge, entry.formulaType, machine.coursesPerCm, denier);
        entry.meanStoredRunIn = MeanStoredRunIn(bar);
        // Both lists get machine.courses entries, none when that count is 0 or less; courses past
        // the chain wrap around it.
        for (int32_t i = 0; i < machine.courses; ++i)
            entry.perCourse.push_back(
                RunInPerCourse(bar, i, filaments, entry.formulaType, machine.gauge, machine.coursesPerCm, denier));
        entry.defaultRunIn = DefaultRunInByFormula(bar, document.yarns, machine.courses, entry.formulaType,
                                                   machine.gauge, machine.coursesPerCm);
        result.push_back(std::move(entry));
    }
    return result;
}

namespace {

// A length the formula could not give as a number (machine values far out of range).
constexpr const char *kNotFinite = "not finite";

QString LengthText(double value, int decimals)
{
    return std::isfinite(value) ? FormatNumber(value, decimals) : QString::fromLatin1(kNotFinite);
}

// The stored proposal of course i, or `notFinite` when the length it comes from is not a number.
QString ProposalText(const BarRunIn &bar, size_t i, const QString &notFinite)
{
    // DefaultRunInByFormula stores 0 for a length that is not finite, so that 0 is shown as
    // notFinite instead; an index past defaultRunIn reads 0.
    if (i < bar.perCourse.size() && !RunInPerRackInteger(bar.perCourse[i]))
        return notFinite;
    return QString::number(i < bar.defaultRunIn.size() ? bar.defaultRunIn[i] : 0);
}

} // namespace

QString JsonReal(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("null");
    // The shortest form gives the fewest digits that read back to the same double.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Whole values get ".0" so they read as reals: 480 gives "480.0", while a value written with
    // 'e' stays as it is.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

QString JsonString(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\') + c;
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + QLatin1Char('"');
}

QString RunInJson(const std::vector<BarRunIn> &bars)
{
    QString text = QStringLiteral("{\"bars\": [");
    for (size_t b = 0; b < bars.size(); ++b) {
        const BarRunIn &bar = bars[b];
        if (b)
            text += QStringLiteral(", ");
        text += QStringLiteral("{\"index\": %1, \"formulaType\": %2, \"runInPerRack\": %3, "
                               "\"meanStoredRunIn\": %4, \"perCourse\": [")
                    .arg(bar.index)
                    .arg(bar.formulaType)
                    .arg(JsonReal(bar.runInPerRack), JsonReal(bar.meanStoredRunIn));
        for (size_t i = 0; i < bar.perCourse.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + JsonReal(bar.perCourse[i]);
        text += QStringLiteral("], \"defaultRunIn\": [");
        // Proposals go through ProposalText so that a course with a length that is not finite
        // writes null rather than the stored 0.
        for (size_t i = 0; i < bar.defaultRunIn.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) + ProposalText(bar, i, QStringLiteral("null"));
        text += QStringLiteral("]}");
    }
    text += QStringLiteral("]}\n");
    return text;
}

QString RunInText(const std::vector<BarRunIn> &bars)
{
    QString text;
    for (const BarRunIn &bar : bars) {
        // Types 0..2 show as d1..d3 and any other type as d1, matching the branch RunInPerCourse
        // takes for it.
        const int type = bar.formulaType >= 0 && bar.formulaType <= 2 ? bar.formulaType + 1 : 1;
        text += QStringLiteral("%1: formula d%2, run-in per rack by formula %3 mm, mean stored run-in %4 mm\n")
                    .arg(BarShortLabel(bar.index))
                    .arg(type)
                    .arg(LengthText(bar.runInPerRack, 2), LengthText(bar.meanStoredRunIn, 2));
        text += QStringLiteral("course\tmm/course\tproposed mm/rack\n");
        // Course numbers count from 1 here, while perCourse is indexed from 0.
        for (size_t i = 0; i < bar.perCourse.size(); ++i)
            text
                += QStringLiteral("%1\t%2\t%3\n")
                       .arg(i + 1)
                       .arg(LengthText(bar.perCourse[i], 4), ProposalText(bar, i, QString::fromLatin1(kNotFinite)));
    }
    return text;
}

} // namespace wc
