/*
 * Supplies the helpers for a yarn's fixed-size text fields and its equality, the spec text shown
 * for a yarn, and the least common multiple of bar threading lengths that gives the automatic
 * complete-needle count. TexLayer keeps the yarns, yarn uses and bars. It adds, removes and
 * resizes bars, and edits chain rows of one bar. pickMode selects the rows: 0 means the selected
 * rows between selStartY and selEndY, and 1 means the whole chain. RepeatRows works only in mode
 * 0, and any other mode makes the row edits do nothing.
 */
#include "document/texlayer.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace wc {

void MainData::Reset(const MachineDefaults &defaults)
{
    *this = MainData {};
    // Starts from the struct defaults and then takes the machine values from defaults.
    bars = defaults.bars;
    courses = defaults.courses;
    gauge = defaults.gauge;
    coursesPerCm = defaults.coursesPerCm;
    width = defaults.width;
}

void Yarn::ClearTexts()
{
    std::memset(spec, 0, sizeof spec);
    std::memset(code, 0, sizeof code);
    std::memset(extraText1, 0, sizeof extraText1);
    std::memset(maker, 0, sizeof maker);
    std::memset(extraText2, 0, sizeof extraText2);
}

bool operator==(const Yarn &a, const Yarn &b)
{
    // Texts are compared only up to TextSize bytes and the first NUL, so bytes after the
    // terminator do not count.
    auto sameText = [](const char *x, const char *y) { return std::strncmp(x, y, Yarn::TextSize) == 0; };
    return sameText(a.spec, b.spec) && sameText(a.code, b.code) && sameText(a.extraText1, b.extraText1)
        && sameText(a.maker, b.maker) && sameText(a.extraText2, b.extraText2) && a.reserved == b.reserved
        && a.extraValue == b.extraValue && a.count == b.count && a.filaments == b.filaments
        && a.designDiameter == b.designDiameter && a.designDpi == b.designDpi && a.designUnit == b.designUnit
        && a.material == b.material && a.property == b.property && a.materialText == b.materialText
        && a.propertyText == b.propertyText && a.extraWeight == b.extraWeight && a.shadeA == b.shadeA
        && a.shadeB == b.shadeB && a.color == b.color && a.plainYarn == b.plainYarn && a.hasImage == b.hasImage
        && a.image == b.image;
}

void SetYarnText(char (&field)[Yarn::TextSize], const std::string &text)
{
    std::memset(field, 0, Yarn::TextSize);
    // Copies up to the first NUL in text and at most TextSize - 1 bytes, so the zeroed last byte
    // always ends the field.
    const size_t n = std::min<size_t>(strnlen(text.c_str(), text.size()), Yarn::TextSize - 1);
    std::memcpy(field, text.data(), n);
}

std::string YarnText(const char (&field)[Yarn::TextSize])
{
    // Reads up to the first NUL, or the whole field when there is none.
    return std::string(field, strnlen(field, Yarn::TextSize));
}

// A typed spec is used as it is. Otherwise the text is built from material, count, filaments and
// property. Example: material 0, count 75.6, filaments 36, property 0 gives "P/F 75/36 SD".
// Material 2 adds no prefix.
std::string YarnSpecText(const Yarn &yarn)
{
    const std::string spec = YarnText(yarn.spec);
    if (!spec.empty())
        return spec;
    std::string text;
    switch (yarn.material) {
    case 0:
        text = "P/F ";
        break;
    case 1:
        text = "N/F ";
        break;
    case 3:
        text = "SPANDEX ";
        break;
    case 4:
        text = "COTTON ";
        break;
    case 5:
        text = yarn.materialText + " ";
        break;
    default:
        break;
    }
    // The count is truncated toward zero; values beyond the integer range are clamped.
    const double count = std::clamp(yarn.count, -2147483648.0, 2147483647.0);
    text += std::to_string(static_cast<long long>(count)) + "/" + std::to_string(yarn.filaments) + " ";
    static const char *const properties[] = {"SD", "FD", "CD", "SPK", "BRT", "PDD", "", "SDY", "AMT"};
    if (yarn.property < 9)
        text += properties[yarn.property];
    else if (yarn.property == 9)
        text += yarn.propertyText;
    return text;
}

// The least common multiple of the lengths, each raised to at least 1, so missing bars and empty
// threadings do not affect it. Example: 4, 6 and 0 give 12.
std::optional<int32_t> CompleteNeedleCount(const std::array<int32_t, kMaxBars> &lengths)
{
    int64_t l = std::max(lengths[0], 1);
    for (size_t i = 1; i < lengths.size(); ++i) {
        const int64_t x = std::max(lengths[i], 1);
        // Dividing before multiplying keeps the intermediate value small. l is at most INT32_MAX
        // before each step, so the product fits in int64.
        l = l / std::gcd(l, x) * x;
        if (l > INT32_MAX)
            return std::nullopt;
    }
    return static_cast<int32_t>(l);
}

TexLayer::TexLayer()
{
    // A new layer starts with one default yarn.
    yarns.emplace_back();
}

Tex *TexLayer::BarAt(int32_t i)
{
    if (i < 0 || i >= BarCount())
        return nullptr;
    return &bars[static_cast<size_t>(i)];
}

void TexLayer::SetCourses(int32_t n)
{
    for (Tex &bar : bars)
        bar.Resize(n);
}

void TexLayer::AddBar()
{
    bars.emplace_back();
}

void TexLayer::RemoveBar(int32_t i)
{
    if (i >= 0 && i < BarCount())
        bars.erase(bars.begin() + i);
}

void TexLayer::SetBarVisible(int32_t i, bool v)
{
    if (Tex *bar = BarAt(i))
        bar->visibleInChart = v;
}

void TexLayer::SetBarRepeat(int32_t i, bool v)
{
    if (Tex *bar = BarAt(i))
        bar->repeatInChart = v;
}

int32_t TexLayer::FirstBarLinkCount() const
{
    return bars.empty() ? 0 : static_cast<int32_t>(bars.front().chain.size());
}

void TexLayer::SetCursor(int32_t x, int32_t y)
{
    cursorX = x;
    cursorY = y;
}

void TexLayer::SetBarCount(int32_t n, int32_t courses)
{
    // The count is kept between 1 and kMaxBars. When bars are added, every bar is resized to
    // courses. Resize keeps existing entries, so the old bars only gain or lose entries at the
    // end. Bars are removed from the end.
    n = std::clamp(n, 1, kMaxBars);
    if (BarCount() < n) {
        while (BarCount() < n)
            AddBar();
        SetCourses(courses);
    }
    while (BarCount() > n)
        RemoveBar(BarCount() - 1);
}

std::optional<int32_t> TexLayer::AutomaticCompleteNeedles() const
{
    // Bars beyond kMaxBars are ignored. Unused entries stay 0 and count as 1 in the multiple.
    std::array<int32_t, kMaxBars> lengths {};
    for (int32_t i = 0; i < kMaxBars && i < BarCount(); ++i)
        lengths[static_cast<size_t>(i)] = bars[static_cast<size_t>(i)].ThreadingLength();
    return CompleteNeedleCount(lengths);
}

// Only when automatic mode is on (1). Returns false and leaves completeNeedles unchanged when the
// multiple overflows int32.
bool TexLayer::UpdateCompleteNeedles()
{
    if (completeNeedlesAuto != 1)
        return true;
    const auto count = AutomaticCompleteNeedles();
    if (!count)
        return false;
    completeNeedles = *count;
    return true;
}

// lo and hi are written whenever the bar exists, even if the range then falls outside the chain
// and the result is false.
bool TexLayer::SelectedRange(int32_t bar, int32_t *lo, int32_t *hi)
{
    const Tex *t = BarAt(bar);
    if (!t)
        return false;
    *lo = std::min(selStartY, selEndY);
    *hi = std::max(selStartY, selEndY);
    return *lo >= 0 && *hi < static_cast<int32_t>(t->chain.size());
}

void TexLayer::RepeatRows(int32_t bar, int32_t times)
{
    int32_t lo = 0, hi = 0;
    if (pickMode != 0 || !SelectedRange(bar, &lo, &hi))
        return;
    std::vector<ChainLink> &chain = bars[static_cast<size_t>(bar)].chain;
    const int64_t n = static_cast<int64_t>(chain.size());
    const int64_t len = int64_t(hi) - lo + 1;
    // Rows after the selection are overwritten with copies of it, cycling through it. A times of 0
    // or less fills to the end of the chain. Example: rows 2–3 with times 1 in a 10-row chain
    // overwrite rows 4 and 5 with rows 2 and 3.
    const int64_t end = times <= 0 ? n : std::min<int64_t>(n, hi + 1 + int64_t(times) * len);
    for (int64_t c = hi + 1; c < end; ++c)
        chain[static_cast<size_t>(c)] = chain[static_cast<size_t>(lo + (c - lo) % len)];
}

void TexLayer::ShiftRows(int32_t amount, int32_t bar)
{
    Tex *t = BarAt(bar);
    if (!t)
        return;
    // Moves the start, end and exit of a link by the same amount, so the lapping shape is kept.
    auto shift = [amount](ChainLink &link) {
        link.from += amount;
        link.to += amount;
        link.exit += amount;
    };
    if (pickMode == 0) {
        int32_t lo = 0, hi = 0;
        if (!SelectedRange(bar, &lo, &hi))
            return;
        for (int32_t c = lo; c <= hi; ++c)
            shift(t->chain[static_cast<size_t>(c)]);
    } else if (pickMode == 1) {
        for (ChainLink &link : t->chain)
            shift(link);
    }
}

void TexLayer::MirrorRows(int32_t bar)
{
    Tex *t = BarAt(bar);
    if (!t)
        return;
    int32_t lo = 0, hi = 0;
    if (pickMode == 0) {
        if (!SelectedRange(bar, &lo, &hi))
            return;
    } else if (pickMode == 1) {
        if (t->chain.empty())
            return;
        lo = 0;
        hi = static_cast<int32_t>(t->chain.size()) - 1;
    } else {
        return;
    }
    // m is the largest position among the rows and never below 0. Each position p becomes m - p.
    // Example: 1-0 (exit 1) and 2-3 (exit 2) give m = 3, so they become 2-3 (exit 2) and 1-0 (exit
    // 1).
    int32_t m = 0;
    for (int32_t c = lo; c <= hi; ++c) {
        const ChainLink &link = t->chain[static_cast<size_t>(c)];
        m = std::max({m, link.from, link.to, link.exit});
    }
    for (int32_t c = lo; c <= hi; ++c) {
        ChainLink &link = t->chain[static_cast<size_t>(c)];
        link = ChainLink {m - link.from, m - link.to, m - link.exit};
    }
}

// Leaves the layer with no yarns at all, unlike a new layer, which holds one.
void TexLayer::ClearLists()
{
    yarns.clear();
    yarnUses.clear();
    bars.clear();
}

} // namespace wc
