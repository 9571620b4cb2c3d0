/*
 * Builds a plain-text summary of a design: the file path and fabric code decoded through the
 * default code page, the machine basics, the complete-needle count, one chain line and one
 * threading line per bar, and one line per yarn with its colour. ChainText and ThreadingText give
 * the per-bar texts that DesignSummary joins.
 */
#include "design/designsummary.h"

#include "document/texlayer.h"
#include "lapping/lineform.h"
#include "shell/codepage.h"
#include "shell/displaytext.h"

#include <QStringList>

namespace wc {

QString ChainText(const Tex &bar)
{
    return WriteJoinedLineForm(bar);
}

QString ThreadingText(const Tex &bar)
{
    QStringList runs;
    for (const WaleState &run : bar.threading)
        runs << QStringLiteral("%1%2 %3%4")
                    .arg(YarnLetter(run.yarnIndex))
                    .arg(run.needleCount)
                    .arg(run.threaded ? QStringLiteral("In") : QStringLiteral("Out"))
                    .arg(run.threaded && run.mark ? QStringLiteral(" O") : QString());
    // Each run reads as yarn letter and needle count, then In or Out, with O added only for a
    // marked threaded run; no runs gives (empty).
    return runs.isEmpty() ? QStringLiteral("(empty)") : runs.join(QStringLiteral(", "));
}

QString DesignSummary(const MainData &m, const TexLayer &doc)
{
    QString s;
    const QString path = m.filePath.empty() ? QStringLiteral("(new design)") : CodePage().Decode(m.filePath);
    s += QStringLiteral("Design: %1\n").arg(path);
    if (!m.fabricCode.empty())
        s += QStringLiteral("Fabric code: %1\n").arg(CodePage().Decode(m.fabricCode));
    s += QStringLiteral("Guide bars: %1\nCourses: %2\nGauge: %3 wales/inch\nCourses per cm: %4\nWidth: %5\n")
             .arg(m.bars)
             .arg(m.courses)
             .arg(m.gauge)
             .arg(FormatNumber(m.coursesPerCm), FormatNumber(m.width));
    const auto automatic = doc.AutomaticCompleteNeedles();
    // The automatic count is shown only when the flag is 1 and AutomaticCompleteNeedles yields a
    // value; otherwise the stored count is shown.
    const int32_t needles = doc.completeNeedlesAuto == 1 && automatic ? *automatic : doc.completeNeedles;
    s += QStringLiteral("Complete needles: %1 (%2)\n")
             .arg(needles)
             .arg(doc.completeNeedlesAuto == 1 ? QStringLiteral("automatic") : QStringLiteral("manual"));
    for (int32_t i = 0; i < doc.BarCount(); ++i) {
        const Tex &bar = doc.bars[static_cast<size_t>(i)];
        // Bars are numbered both ways: with 3 bars, index 0 prints as GB 3 (L1).
        s += QStringLiteral("GB %1 (L%2): chain %3\n").arg(doc.BarCount() - i).arg(i + 1).arg(ChainText(bar));
        s += QStringLiteral("  threading: %1\n").arg(ThreadingText(bar));
    }
    for (size_t i = 0; i < doc.yarns.size(); ++i) {
        const Yarn &yarn = doc.yarns[i];
        // The low byte of color comes first in the hex, so 0x0000FF prints as FF0000.
        s += QStringLiteral("Yarn %1: %2, colour #%3\n")
                 .arg(YarnLetter(static_cast<int>(i)), CodePage().Decode(YarnSpecText(yarn)).trimmed())
                 .arg(QStringLiteral("%1%2%3")
                          .arg(yarn.color & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg((yarn.color >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                          .arg((yarn.color >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                          .toUpper());
    }
    return s;
}

} // namespace wc
