/*
 * Turns presses, pointer moves and coordinate-box values on the lapping chart into changes of a
 * TexLayer and its bars. PlanChartPress classifies a press and ApplyChartPress carries it out,
 * either editing a chain link through ClickLink or toggling a needle through ToggleThreadingAt,
 * ToggleThreadingNeedle and MergeThreadingRuns. The layer's pickMode, cursor, selection corners
 * and halfStepPick are shared by presses, moves and RowCommandApplies: mode 0 goes with a
 * selection, 1 and 2 with the cursor, and 2 only over a repeated bar.
 */
#include "lapping/chartedit.h"

#include "document/texlayer.h"
#include "shell/valuerange.h"

#include <algorithm>
#include <limits>

namespace wc {

namespace {

// Null for any index outside 0..BarCount() - 1, so one call both tests and fetches the bar.
const Tex *BarOf(const TexLayer &doc, int32_t bar)
{
    if (bar < 0 || bar >= doc.BarCount())
        return nullptr;
    return &doc.bars[static_cast<size_t>(bar)];
}

// Rows are 0-based chain indices; a negative row (a press below the chart) or one at or past
// chain.size() is outside.
bool RowInChain(const Tex &bar, int64_t row)
{
    return row >= 0 && row < static_cast<int64_t>(bar.chain.size());
}

} // namespace

// The checks run in this order: a missing or hidden bar gives None; a repeated bar without Shift
// can only toggle, or gives None; Shift starts a selection even in the repeat view; otherwise a
// row inside the chain edits its link and a row above it only moves the cursor.
ChartPressAction PlanChartPress(const TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods)
{
    const Tex *t = BarOf(doc, bar);
    if (!t || !t->visibleInChart)
        return ChartPressAction::None;
    if (t->repeatInChart && !mods.shift) {
        if (t->ThreadingLength() < 2 || !RowInChain(*t, cell.row))
            return ChartPressAction::None;
        return ChartPressAction::ToggleThreading;
    }
    if (mods.shift)
        return ChartPressAction::StartSelection;
    return RowInChain(*t, cell.row) ? ChartPressAction::EditLink : ChartPressAction::PickOnly;
}

bool ChangesDesign(ChartPressAction action)
{
    return action == ChartPressAction::EditLink || action == ChartPressAction::ToggleThreading;
}

ChartPressAction ApplyChartPress(TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods)
{
    // Stored before planning, so the half-step state follows the keys even when the press does
    // nothing.
    doc.halfStepPick = mods.HalfStep();
    const ChartPressAction action = PlanChartPress(doc, bar, cell, mods);
    // The cursor and selection fields take saturated 32-bit cells, while ClickLink and
    // ToggleThreadingAt below get the full 64-bit cell.
    const int32_t x = SaturateToInt32(cell.column);
    const int32_t y = SaturateToInt32(cell.row);
    switch (action) {
    case ChartPressAction::None:
        break;
    case ChartPressAction::StartSelection:
        doc.pickMode = 0;
        doc.selStartX = doc.selEndX = x;
        doc.selStartY = doc.selEndY = y;
        break;
    case ChartPressAction::EditLink:
    case ChartPressAction::PickOnly: {
        Tex &t = doc.bars[static_cast<size_t>(bar)];
        doc.pickMode = 1;
        doc.SetCursor(x, y);
        if (action == ChartPressAction::EditLink)
            ClickLink(t, cell.row, cell.column - t.shift, mods);
        break;
    }
    case ChartPressAction::ToggleThreading: {
        Tex &t = doc.bars[static_cast<size_t>(bar)];
        ToggleThreadingAt(t, cell.column, cell.row);
        t.ExpandThreading();
        doc.UpdateCompleteNeedles();
        break;
    }
    }
    return action;
}

bool ApplyChartMove(TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods)
{
    const bool halfStep = mods.HalfStep();
    // A change of Ctrl or Alt alone already needs a redraw, even over a missing or hidden bar.
    bool changed = doc.halfStepPick != halfStep;
    doc.halfStepPick = halfStep;
    const Tex *t = BarOf(doc, bar);
    if (!t || !t->visibleInChart)
        return changed;
    const int32_t x = SaturateToInt32(cell.column);
    const int32_t y = SaturateToInt32(cell.row);
    if (mods.shift) {
        changed = changed || doc.pickMode != 0 || doc.selEndX != x || doc.selEndY != y;
        doc.pickMode = 0;
        doc.selEndX = x;
        doc.selEndY = y;
        return changed;
    }
    // Mode 2 marks a cursor over a repeated bar; RowCommandApplies rejects every row command in
    // it.
    const int32_t mode = t->repeatInChart ? 2 : 1;
    changed = changed || doc.pickMode != mode || doc.cursorX != x || doc.cursorY != y;
    doc.pickMode = mode;
    doc.SetCursor(x, y);
    return changed;
}

// Example: clicking a = 7 on link (5, 3) gives (7, 8), on link (2, 4) gives (8, 7), and with Ctrl
// and Alt together gives (7, 7).
bool ClickLink(Tex &bar, int64_t row, int64_t a, ChartModifiers mods)
{
    if (!RowInChain(bar, row))
        return false;
    ChainLink &link = bar.chain[static_cast<size_t>(row)];
    const int32_t at = SaturateToInt32(a);
    const int32_t next = SaturateToInt32(a + 1);
    if (mods.ctrl || mods.alt) {
        if (mods.ctrl)
            link.from = at;
        if (mods.alt)
            link.to = at;
    } else if (link.from < link.to) {
        link.from = next;
        link.to = at;
    } else {
        link.from = at;
        link.to = next;
    }
    bar.RecomputeExits();
    return true;
}

bool ToggleThreadingAt(Tex &bar, int64_t column, int64_t row)
{
    const int64_t length = bar.ThreadingLength();
    if (length < 2 || !RowInChain(bar, row))
        return false;
    const ChainLink &link = bar.chain[static_cast<size_t>(row)];
    // C++ % keeps the sign of the dividend, hence the correction below. Example: shift 2, link (3,
    // 5), length 4: column 12 gives 7 % 4 = 3; column 0 gives -5 % 4 = -1, corrected to 3.
    int64_t needle = (column - bar.shift - std::min(link.from, link.to)) % length;
    if (needle < 0)
        needle += length;
    return ToggleThreadingNeedle(bar.threading, needle);
}

// Runs are found by their cumulative start, negative counts counting as zero. Example: [In 5] with
// needle 2 becomes [In 2][Out 1][In 2]; [In 2][Out 1][In 3] with needle 2 becomes [In 2][In 1][In
// 3], merged to [In 6]. A needle past the total returns false.
bool ToggleThreadingNeedle(std::vector<WaleState> &threading, int64_t needle)
{
    int64_t start = 0;
    for (size_t i = 0; i < threading.size(); ++i) {
        const int64_t count = std::max(threading[i].needleCount, 0);
        if (needle < start || needle >= start + count) {
            start += count;
            continue;
        }
        WaleState run = threading[i];
        WaleState single = run;
        single.needleCount = 1;
        single.threaded = !run.threaded;
        WaleState before = run;
        before.needleCount = static_cast<int32_t>(needle - start);
        WaleState after = run;
        after.needleCount = static_cast<int32_t>(start + count - needle - 1);
        std::vector<WaleState> pieces;
        if (before.needleCount > 0)
            pieces.push_back(before);
        pieces.push_back(single);
        if (after.needleCount > 0)
            pieces.push_back(after);
        threading.erase(threading.begin() + static_cast<std::ptrdiff_t>(i));
        threading.insert(threading.begin() + static_cast<std::ptrdiff_t>(i), pieces.begin(), pieces.end());
        MergeThreadingRuns(threading);
        return true;
    }
    return false;
}

void MergeThreadingRuns(std::vector<WaleState> &threading)
{
    std::vector<WaleState> merged;
    merged.reserve(threading.size());
    for (const WaleState &run : threading) {
        if (run.needleCount <= 0)
            continue;
        if (!merged.empty()) {
            WaleState &last = merged.back();
            // Runs whose sum would pass the int32 maximum stay separate.
            if (last.yarnIndex == run.yarnIndex && last.threaded == run.threaded && last.mark == run.mark
                && int64_t(last.needleCount) + run.needleCount <= std::numeric_limits<int32_t>::max()) {
                last.needleCount += run.needleCount;
                continue;
            }
        }
        merged.push_back(run);
    }
    threading = std::move(merged);
}

// A course count below 1 acts as 1. Example with 40 courses: 0 becomes 1, 99 becomes 40.
int32_t ClampCourseEntry(int64_t value, int32_t courses)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 1, std::max(courses, 1)));
}

int32_t ClampNeedleEntry(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

// Any y at or above courses wraps to 1, so with no courses every non-negative y gives 1.
int32_t NextCourseEntry(int32_t y, int32_t courses)
{
    return y >= courses ? 1 : y + 1;
}

bool ApplyCourseEntry(TexLayer &doc, int32_t bar, int32_t y, int32_t x1, int32_t x2)
{
    if (bar < 0 || bar >= doc.BarCount())
        return false;
    Tex &t = doc.bars[static_cast<size_t>(bar)];
    const int64_t row = int64_t(y) - 1;
    if (!RowInChain(t, row))
        return false;
    ChainLink &link = t.chain[static_cast<size_t>(row)];
    link.from = x1;
    link.to = x2;
    t.RecomputeExits();
    doc.SetCursor(SaturateToInt32(int64_t(std::min(x1, x2)) + t.shift), static_cast<int32_t>(row));
    return true;
}

bool RowCommandApplies(const TexLayer &doc, int32_t bar, ChartRowCommand command)
{
    if (!BarOf(doc, bar))
        return false;
    // Repeat needs a selection (mode 0); Invert and LeftShift also accept mode 1; any other mode
    // rejects all three.
    if (command == ChartRowCommand::Repeat)
        return doc.pickMode == 0;
    return doc.pickMode == 0 || doc.pickMode == 1;
}

} // namespace wc
