/*
 * Edits the threading runs of one guide bar: needle counts, yarns, marks, the threaded flag, and
 * inserting, deleting and repeating runs. An edit that may change a bar's width first works out
 * the new width and run count. It then asks Allowed whether the least common multiple of all bar
 * widths stays within kMaxCompleteNeedles. Only then does it change the runs and call Done, which
 * refreshes the stored complete needles when the count follows the threading. Mark and threaded
 * toggles change no width and skip both steps.
 */
#include "lapping/threadingedit.h"

#include <algorithm>
#include <numeric>

namespace wc {

namespace {

// More runs than the widest repeat has needles cannot be meant; the bound also keeps a repeat of runs
// without needles from filling the memory.
constexpr int64_t kMaxThreadingRuns = kMaxCompleteNeedles;

// Null for a bar number outside the document, which every edit turns into Unchanged.
Tex *BarOf(TexLayer &document, int32_t bar)
{
    if (bar < 0 || bar >= document.BarCount())
        return nullptr;
    return &document.bars[static_cast<size_t>(bar)];
}

int64_t LengthOf(const Tex &bar)
{
    int64_t sum = 0;
    for (const WaleState &run : bar.threading)
        sum += std::max(run.needleCount, 0);
    return sum;
}

int32_t RunCount(const Tex &bar)
{
    return static_cast<int32_t>(std::min<size_t>(bar.threading.size(), INT32_MAX));
}

// Whether the threading of `bar` may become `newLength` needles wide in `newRuns` runs. An edit may
// neither take the design out of bound nor make a bar of a design that is already out of bound (read
// from a file so) wider, so that such a design can still be mended by narrowing it.
bool Allowed(const TexLayer &document, int32_t bar, int64_t newLength, int64_t newRuns)
{
    const Tex &t = document.bars[static_cast<size_t>(bar)];
    // The run bound only stops growth: a threading already above it may keep or lower its run
    // count.
    if (newRuns > kMaxThreadingRuns && newRuns > static_cast<int64_t>(t.threading.size()))
        return false;
    if (CompleteNeedlesWithLength(document, bar, newLength))
        return true;
    // Example: in a design already out of bound, narrowing a bar from 7 to 5 needles passes here
    // even when the new multiple is still too large.
    return !DesignCompleteNeedles(document) && newLength <= LengthOf(t);
}

// While the count follows the threading, keeps the stored count up to date.
void SyncCompleteNeedles(TexLayer &document)
{
    // Only the value 1 means the count follows the threading; a design over the bound keeps its
    // last stored count.
    if (document.completeNeedlesAuto != 1)
        return;
    if (const auto count = DesignCompleteNeedles(document))
        document.completeNeedles = *count;
}

ThreadingEdit Done(TexLayer &document)
{
    SyncCompleteNeedles(document);
    return ThreadingEdit::Changed;
}

// A new run: yarn 0, one needle, threaded and not marked.
const WaleState kDefaultRun {0, 1, true, false};

} // namespace

int64_t GuideGridRowCount(int64_t entries)
{
    // Up to 20 entries show 30 rows; more entries show 10 spare rows, e.g. 25 entries give 35.
    return entries <= 20 ? 30 : entries + 10;
}

std::optional<int32_t> BoundedCompleteNeedles(const std::array<int64_t, kMaxBars> &lengths)
{
    int64_t l = 1;
    for (int64_t length : lengths) {
        // A width of 0 or less counts as 1, so an empty or missing bar does not change the
        // multiple.
        const int64_t x = std::max<int64_t>(length, 1);
        // A single length above the bound puts the multiple above it too, and keeps the product below
        // from overflowing.
        if (x > kMaxCompleteNeedles)
            return std::nullopt;
        // Dividing before multiplying keeps the step small: widths 4 and 6 give 4 / 2 x 6 = 12.
        l = l / std::gcd(l, x) * x;
        if (l > kMaxCompleteNeedles)
            return std::nullopt;
    }
    return static_cast<int32_t>(l);
}

std::array<int64_t, kMaxBars> ThreadingLengths(const TexLayer &document)
{
    std::array<int64_t, kMaxBars> lengths {};
    for (int32_t i = 0; i < kMaxBars && i < document.BarCount(); ++i)
        lengths[static_cast<size_t>(i)] = LengthOf(document.bars[static_cast<size_t>(i)]);
    return lengths;
}

std::optional<int32_t> DesignCompleteNeedles(const TexLayer &document)
{
    return BoundedCompleteNeedles(ThreadingLengths(document));
}

std::optional<int32_t> CompleteNeedlesWithLength(const TexLayer &document, int32_t bar, int64_t length)
{
    std::array<int64_t, kMaxBars> lengths = ThreadingLengths(document);
    // A bar number outside 0..kMaxBars-1 leaves the widths as they are.
    if (bar >= 0 && bar < kMaxBars)
        lengths[static_cast<size_t>(bar)] = length;
    return BoundedCompleteNeedles(lengths);
}

int32_t YarnIndexOfText(const QString &text, int32_t yarnCount)
{
    if (text.isEmpty() || yarnCount <= 0)
        return 0;
    const char16_t c = text.front().unicode();
    // Capital letters give 0..25 and any other character its distance from 'a', so 'c' gives 2,
    // and a digit gives a negative index that the clamp turns into 0.
    const int32_t index = (c >= u'A' && c <= u'Z') ? c - u'A' : int32_t(c) - int32_t(u'a');
    return std::clamp(index, 0, yarnCount - 1);
}

bool IsMarkSetText(const QString &text)
{
    return text == QLatin1String("0") || text == QLatin1String("O") || text == QLatin1String("o");
}

ThreadingEdit EnterNeedleCount(TexLayer &document, int32_t bar, int32_t first, int32_t last, int64_t needles)
{
    Tex *t = BarOf(document, bar);
    first = std::max(first, 0);
    if (!t || last < first)
        return ThreadingEdit::Unchanged;
    // Zero needles has its own result so the caller can tell it apart from an out-of-bound count.
    if (needles == 0)
        return ThreadingEdit::NoNeedles;
    if (needles < 0 || needles > INT32_MAX)
        return ThreadingEdit::OutOfBound;
    const int32_t runs = RunCount(*t);
    const int64_t lastExisting = std::min<int64_t>(last, int64_t(runs) - 1);
    int64_t length = LengthOf(*t);
    // For each existing run in the range, the new count takes the place of its old one, and a
    // negative old count counts as 0.
    for (int64_t i = first; i <= lastExisting; ++i)
        length += needles - std::max(t->threading[static_cast<size_t>(i)].needleCount, 0);
    // Rows from the end of the threading up to last are appended: with 3 runs, first 1 and last 4,
    // runs 1 and 2 change and 2 runs are added.
    const int64_t appended = int64_t(last) - std::max<int64_t>(first, runs) + 1;
    if (appended > 0)
        length += appended * needles;
    const int64_t newRuns = int64_t(runs) + std::max<int64_t>(appended, 0);
    if (!Allowed(document, bar, length, newRuns))
        return ThreadingEdit::OutOfBound;
    for (int64_t i = first; i <= lastExisting; ++i)
        t->threading[static_cast<size_t>(i)].needleCount = static_cast<int32_t>(needles);
    for (int64_t k = 0; k < appended; ++k)
        t->threading.push_back({0, static_cast<int32_t>(needles), true, false});
    return Done(document);
}

ThreadingEdit EnterYarn(TexLayer &document, int32_t bar, int32_t first, int32_t last, int32_t yarnIndex)
{
    Tex *t = BarOf(document, bar);
    first = std::max(first, 0);
    if (!t || last < first)
        return ThreadingEdit::Unchanged;
    const int32_t runs = RunCount(*t);
    const int64_t appended = int64_t(last) - std::max<int64_t>(first, runs) + 1;
    // Each appended run has one needle, so the width grows by the number appended; changing only
    // existing runs needs no check.
    if (appended > 0 && !Allowed(document, bar, LengthOf(*t) + appended, int64_t(runs) + appended))
        return ThreadingEdit::OutOfBound;
    for (int64_t i = first; i <= std::min<int64_t>(last, int64_t(runs) - 1); ++i)
        t->threading[static_cast<size_t>(i)].yarnIndex = yarnIndex;
    for (int64_t k = 0; k < appended; ++k)
        t->threading.push_back({yarnIndex, 1, true, false});
    return Done(document);
}

ThreadingEdit EnterMark(TexLayer &document, int32_t bar, int32_t first, int32_t last, bool mark)
{
    Tex *t = BarOf(document, bar);
    first = std::max(first, 0);
    if (!t)
        return ThreadingEdit::Unchanged;
    // Marks are set only on existing runs; a range past the end adds none.
    const int64_t lastExisting = std::min<int64_t>(last, int64_t(RunCount(*t)) - 1);
    if (lastExisting < first)
        return ThreadingEdit::Unchanged;
    for (int64_t i = first; i <= lastExisting; ++i)
        t->threading[static_cast<size_t>(i)].mark = mark;
    return ThreadingEdit::Changed;
}

ThreadingEdit ToggleThreaded(TexLayer &document, int32_t bar, int32_t run)
{
    Tex *t = BarOf(document, bar);
    if (!t || run < 0 || run >= RunCount(*t))
        return ThreadingEdit::Unchanged;
    WaleState &state = t->threading[static_cast<size_t>(run)];
    state.threaded = !state.threaded;
    return ThreadingEdit::Changed;
}

ThreadingEdit ClickMark(TexLayer &document, int32_t bar, int32_t run)
{
    Tex *t = BarOf(document, bar);
    if (!t || run < 0)
        return ThreadingEdit::Unchanged;
    const int32_t runs = RunCount(*t);
    if (run < runs) {
        WaleState &state = t->threading[static_cast<size_t>(run)];
        state.mark = !state.mark;
        return ThreadingEdit::Changed;
    }
    // The row just past the last run adds a run there; rows further out do nothing.
    if (run > runs)
        return ThreadingEdit::Unchanged;
    return AddRun(document, bar, runs);
}

ThreadingEdit AddRun(TexLayer &document, int32_t bar, int32_t before)
{
    Tex *t = BarOf(document, bar);
    if (!t || before < 0 || before > RunCount(*t))
        return ThreadingEdit::Unchanged;
    if (!Allowed(document, bar, LengthOf(*t) + 1, int64_t(RunCount(*t)) + 1))
        return ThreadingEdit::OutOfBound;
    t->threading.insert(t->threading.begin() + before, kDefaultRun);
    return Done(document);
}

ThreadingEdit DeleteRuns(TexLayer &document, int32_t bar, int32_t first, int32_t last)
{
    Tex *t = BarOf(document, bar);
    first = std::max(first, 0);
    // The whole range must lie within the existing runs.
    if (!t || last < first || last >= RunCount(*t))
        return ThreadingEdit::Unchanged;
    int64_t length = LengthOf(*t);
    for (int32_t i = first; i <= last; ++i)
        length -= std::max(t->threading[static_cast<size_t>(i)].needleCount, 0);
    // A narrower bar can still give a larger common multiple (4 and 6 give 12, 4 and 5 give 20).
    if (!Allowed(document, bar, length, int64_t(RunCount(*t)) - (last - first + 1)))
        return ThreadingEdit::OutOfBound;
    t->threading.erase(t->threading.begin() + first, t->threading.begin() + last + 1);
    return Done(document);
}

ThreadingEdit RepeatRuns(TexLayer &document, int32_t bar, int32_t first, int32_t last, int64_t count)
{
    if (count <= 0)
        return ThreadingEdit::BadCount;
    Tex *t = BarOf(document, bar);
    first = std::max(first, 0);
    if (!t)
        return ThreadingEdit::Unchanged;
    const int32_t runs = RunCount(*t);
    const int64_t lastExisting = std::min<int64_t>(last, int64_t(runs) - 1);
    const int64_t selected = lastExisting - first + 1;
    if (selected <= 0 || count == 1)
        return ThreadingEdit::Unchanged;
    int64_t needles = 0;
    for (int64_t i = first; i <= lastExisting; ++i)
        needles += std::max(t->threading[static_cast<size_t>(i)].needleCount, 0);
    const int64_t copies = count - 1;
    const int64_t length = LengthOf(*t);
    // Work out the result without overflowing: any bar wider than the bound is out of bound.
    if (copies > (kMaxThreadingRuns - runs) / selected)
        return ThreadingEdit::OutOfBound;
    // Tested only when the selection has needles, since the division needs a nonzero count; a
    // width already past the bound fails at once.
    if (needles > 0 && (length > kMaxCompleteNeedles || copies > (kMaxCompleteNeedles - length) / needles))
        return ThreadingEdit::OutOfBound;
    if (!Allowed(document, bar, length + copies * needles, runs + copies * selected))
        return ThreadingEdit::OutOfBound;
    // Reserving the final size first means the appends below do not reallocate while they copy
    // from the same vector.
    t->threading.reserve(static_cast<size_t>(runs + copies * selected));
    // Copies go after the last run, not after the selection: repeating runs 0..1 of 3 runs three
    // times adds two copies of runs 0 and 1 at the end.
    for (int64_t k = 0; k < copies; ++k)
        for (int64_t i = first; i <= lastExisting; ++i)
            t->threading.push_back(t->threading[static_cast<size_t>(i)]);
    return Done(document);
}

ThreadingEdit EnterManualCompleteNeedles(TexLayer &document, int64_t typed, int32_t *stored)
{
    if (typed > kMaxCompleteNeedles)
        return ThreadingEdit::OutOfBound;
    // A typed count below 1 is stored as 1; completeNeedlesAuto is left as it is.
    document.completeNeedles = static_cast<int32_t>(std::max<int64_t>(typed, 1));
    if (stored)
        *stored = document.completeNeedles;
    return ThreadingEdit::Changed;
}

} // namespace wc
