#pragma once

#include "lapping/chartview.h"
#include "document/tex.h"

#include <cstdint>
#include <vector>

namespace wc {

class TexLayer;

// Editing of the lapping with the mouse and the coordinate boxes of the chart window. The window turns
// pointer positions into cells (CellAt) and keys into modifiers; these rules decide what changes.

struct ChartModifiers
{
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    // Alt or Ctrl snap the pointer to needles.
    bool HalfStep() const { return ctrl || alt; }
};

enum class ChartPressAction {
    None, // nothing happens (no bar, an invisible bar, a toggle that cannot be made)
    StartSelection, // Shift: a rectangle selection starts at the cell
    EditLink, // the link of the clicked course is set from the column
    PickOnly, // the cursor moves to the cell; the course lies beyond the chain
    ToggleThreading, // repeat view: the needle under the pointer changes between In and Out
};

// What a left press on the chart does to the current bar; nothing is changed. The window stores an
// undo snapshot first when ChangesDesign says so.
ChartPressAction PlanChartPress(const TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods);
bool ChangesDesign(ChartPressAction action);

// Carries out a left press (as planned) and returns what was done. Sets halfStepPick from the keys.
ChartPressAction ApplyChartPress(TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods);

// The pointer moved over the chart: over a visible current bar the cursor cell follows it (pick mode
// 1, or 2 when the bar is repeated), with Shift the second corner of the selection (pick mode 0).
// True when the chart needs a redraw.
bool ApplyChartMove(TexLayer &doc, int32_t bar, ChartCell cell, ChartModifiers mods);

// A click on course `row` at needle position a: with Ctrl from := a, with Alt to := a (both with both
// keys); with neither the link turns round at a: a link going down or laid in becomes (a, a + 1), a
// link going up (a + 1, a). Exits are recomputed. False (nothing changed) for a row beyond the chain.
bool ClickLink(Tex &bar, int64_t row, int64_t a, ChartModifiers mods);

// Repeat view: toggles the threading of the needle under column `column` of course `row`
// (needle = column - shift - min(from, to), wrapped by the threading length). False when the
// threading has fewer than two needles or the row lies beyond the chain.
bool ToggleThreadingAt(Tex &bar, int64_t column, int64_t row);
// Toggles needle o (0 <= o < threading length) between In and Out, splitting its run so that the
// needle becomes a run of its own, then merges equal neighbours.
bool ToggleThreadingNeedle(std::vector<WaleState> &threading, int64_t needle);
// Merges adjacent runs of equal yarn, In/Out and mark and removes empty runs.
void MergeThreadingRuns(std::vector<WaleState> &threading);

// The coordinate boxes: "Y" is 1-based and kept within 1..courses; "X1" and "X2" are never negative.
int32_t ClampCourseEntry(int64_t value, int32_t courses);
int32_t ClampNeedleEntry(int64_t value);
// The course after y, back to 1 after the last.
int32_t NextCourseEntry(int32_t y, int32_t courses);
// Sets link y - 1 of the bar to (x1, x2), recomputes exits and moves the cursor to the link's lower
// needle (shift included) in that row. False when the course lies beyond the chain.
bool ApplyCourseEntry(TexLayer &doc, int32_t bar, int32_t y, int32_t x1, int32_t x2);

// The chart's row commands and whether the current pick lets them act (pick mode 0 for Repeat;
// 0 or 1 for Invert and Left Shift; never in pick mode 2).
enum class ChartRowCommand { Repeat, Invert, LeftShift };
bool RowCommandApplies(const TexLayer &doc, int32_t bar, ChartRowCommand command);

} // namespace wc
