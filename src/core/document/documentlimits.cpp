/*
 * Checks a design's values against fixed ranges for the main data, the meta data, each yarn and
 * the whole document layer, and reports any value outside its range to a LimitChecker under a key
 * path such as "yarns"/index or "bars"/index. The loops over yarns, yarn uses, bars and threading
 * runs stop as soon as the checker reports a failure. The document check goes through its parts in
 * a fixed order and only then checks the complete-needle count the bar threadings give.
 * DocumentLimitFault runs the document check with a checker rooted at "document" and returns what
 * that checker wrote into its optional fault.
 */
#include "document/documentlimits.h"

#include "document/metadata.h"

namespace wc {

namespace {

// A single threading run may hold no needles at all, but no more needles than the widest repeat.
constexpr WholeRange kNeedleCount {0, kMaxCompleteNeedles};
// A typed complete-needle count must be at least 1.
constexpr WholeRange kCompleteNeedles {1, kMaxCompleteNeedles};
// Integer fields that act as on/off switches may only be 0 or 1.
constexpr WholeRange kFlag {0, 1};

void CheckBar(const Tex &bar, const LimitChecker &at)
{
    // As many runs as the widest repeat has needles, as the threading grid allows.
    if (static_cast<int64_t>(bar.threading.size()) > kMaxCompleteNeedles)
        at.Fail("threading", QStringLiteral("more than %1 runs").arg(kMaxCompleteNeedles));
    // Summed in 64 bits so that adding many int32 needle counts cannot wrap before the comparison
    // below.
    int64_t length = 0;
    for (size_t i = 0; i < bar.threading.size() && !at.Failed(); ++i) {
        const int32_t needles = bar.threading[i].needleCount;
        at.Item("threading", static_cast<int64_t>(i)).Whole("needleCount", needles, kNeedleCount);
        length += needles;
    }
    // The runs are laid side by side, so their needle counts add up: runs of 3 and 5 needles need
    // a repeat of 8.
    if (length > kMaxCompleteNeedles)
        at.Fail("threading",
                QStringLiteral("%1 needles are wider than the widest repeat (%2)")
                    .arg(length)
                    .arg(kMaxCompleteNeedles));
}

} // namespace

void CheckLimits(const MainData &m, const LimitChecker &at)
{
    at.Whole("bars", m.bars, MachineLimits::bars);
    at.Whole("courses", m.courses, MachineLimits::courses);
    at.Whole("gauge", m.gauge, MachineLimits::gauge);
    at.Real("coursesPerCm", m.coursesPerCm, MachineLimits::coursesPerCm);
    at.Real("width", m.width, MachineLimits::width);
}

// Apart from the logo, the meta data only need finite numbers. An empty logo passes IsLogoPicture.
void CheckLimits(const MetaData &m, const LimitChecker &at)
{
    at.Finite("coursesPerCm", m.coursesPerCm);
    at.Finite("hours", m.hours);
    at.Finite("testWidth", m.testWidth);
    at.Finite("testHeight", m.testHeight);
    at.Finite("testWeight", m.testWeight);
    if (!MetaData::IsLogoPicture(m.logo))
        at.Fail("logo", QStringLiteral("not a Windows bitmap file"));
}

void CheckLimits(const Yarn &y, const LimitChecker &at)
{
    at.Finite("extraValue", y.extraValue);
    at.Real("count", y.count, YarnLimits::count);
    at.Whole("filaments", y.filaments, YarnLimits::filaments);
    at.Finite("extraWeight", y.extraWeight);
    at.Real("shadeA", y.shadeA, YarnLimits::shade);
    at.Real("shadeB", y.shadeB, YarnLimits::shade);
    at.Whole("hasImage", y.hasImage, kFlag);
    // The image must split evenly into ImageRows rows of 3 bytes per pixel. An empty image has
    // size 0 and passes.
    if (y.ImageSize() % (3 * Yarn::ImageRows) != 0)
        at.Fail("image", QStringLiteral("a yarn image is 100 rows of 3 x width bytes"));
    at.Finite("designDiameter", y.designDiameter);
}

void CheckLimits(const TexLayer &d, const LimitChecker &at)
{
    at.Whole("completeNeedles", d.completeNeedles, kCompleteNeedles);
    at.Whole("completeNeedlesAuto", d.completeNeedlesAuto, kFlag);
    for (size_t i = 0; i < d.yarns.size() && !at.Failed(); ++i)
        CheckLimits(d.yarns[i], at.Item("yarns", static_cast<int64_t>(i)));
    for (size_t i = 0; i < d.yarnUses.size() && !at.Failed(); ++i) {
        const YarnUse &u = d.yarnUses[i];
        const LimitChecker use = at.Item("yarnUses", static_cast<int64_t>(i));
        use.Finite("metersPerYard", u.metersPerYard);
        use.Finite("gramsPerYard", u.gramsPerYard);
        use.Finite("ratio", u.ratio);
    }
    if (d.BarCount() > kMaxBars)
        at.Fail("bars", QStringLiteral("more than %1 bars").arg(kMaxBars));
    for (size_t i = 0; i < d.bars.size() && !at.Failed(); ++i)
        CheckBar(d.bars[i], at.Item("bars", static_cast<int64_t>(i)));
    // The common multiple is only computed when everything before it passed. nullopt means the
    // multiple went past the int32 range. For example, threadings of 4 and 6 needles give 12.
    const std::optional<int32_t> common = at.Failed() ? std::nullopt : d.AutomaticCompleteNeedles();
    if (!at.Failed() && (!common || *common > kMaxCompleteNeedles))
        at.Fail("bars",
                QStringLiteral("the threading repeats of the bars give a complete-needle count "
                               "beyond %1")
                    .arg(kMaxCompleteNeedles));
}

std::optional<LimitFault> DocumentLimitFault(const TexLayer &document)
{
    std::optional<LimitFault> fault;
    CheckLimits(document, LimitChecker(&fault, QStringLiteral("document")));
    return fault;
}

} // namespace wc
