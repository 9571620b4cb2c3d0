#pragma once

#include "document/texlayer.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace wc {

// Edits of a bar's threading as the threading grid of the guide-bar window makes them. Runs are
// addressed by index (run 0 is the first grid row under the header); a selection may reach past the
// last run, where entries append new runs.
//
// Every edit that changes the threading lengths first works out the complete-needle count the design
// would have afterwards (in 64 bits); when that is out of bound the edit is refused and the threading
// stays exactly as it was.

// What an edit did.
enum class ThreadingEdit {
    Changed,
    Unchanged, // nothing to do (no existing run selected, an index out of range)
    OutOfBound, // refused: the complete-needle count would exceed kMaxCompleteNeedles
    BadCount, // refused: a repeat count of 0 or less
    NoNeedles, // refused: a needle count of 0 (a run has at least one needle)
};

// Rows of the threading and course grids: 30 (the header row included) while there are at most 20
// entries, else entries + 10.
int64_t GuideGridRowCount(int64_t entries);

// Least common multiple of the seven threading lengths (values <= 0 count as 1) computed in 64 bits;
// nothing when it exceeds kMaxCompleteNeedles.
std::optional<int32_t> BoundedCompleteNeedles(const std::array<int64_t, kMaxBars> &lengths);

// The threading lengths of bars 0..6 (0 for absent bars) in 64 bits.
std::array<int64_t, kMaxBars> ThreadingLengths(const TexLayer &document);

// The complete-needle count of the design's threading now; nothing when it is out of bound.
std::optional<int32_t> DesignCompleteNeedles(const TexLayer &document);

// The complete-needle count the design would have with bar `bar` threaded `length` needles wide.
std::optional<int32_t> CompleteNeedlesWithLength(const TexLayer &document, int32_t bar, int64_t length);

// The yarn index a typed text names: its first character, "A".."Z" upper case, anything else counted
// from "a"; clamped into the design's yarn list (0 for an empty list).
int32_t YarnIndexOfText(const QString &text, int32_t yarnCount);

// Whether a typed mark text sets the mark: "0", "O" or "o".
bool IsMarkSetText(const QString &text);

// Needle count `needles` for runs first..last: existing runs take it, every selected row past the last
// run appends a run {yarn 0, needles, In, no mark}. `needles` is what was typed (it may not fit into 32
// bits, which is out of bound); 0 is refused (NoNeedles): no run is ever left without needles.
ThreadingEdit EnterNeedleCount(TexLayer &document, int32_t bar, int32_t first, int32_t last, int64_t needles);

// Yarn `yarnIndex` for runs first..last; rows past the last run append {yarn, 1 needle, In, no mark}.
ThreadingEdit EnterYarn(TexLayer &document, int32_t bar, int32_t first, int32_t last, int32_t yarnIndex);

// Mark for the existing runs among first..last.
ThreadingEdit EnterMark(TexLayer &document, int32_t bar, int32_t first, int32_t last, bool mark);

// "In" <-> "Out" of an existing run.
ThreadingEdit ToggleThreaded(TexLayer &document, int32_t bar, int32_t run);

// A click in the mark column: toggles the mark of an existing run; on the row right after the last run
// appends a default run {yarn 0, 1 needle, In, no mark}.
ThreadingEdit ClickMark(TexLayer &document, int32_t bar, int32_t run);

// "&Add": a default run inserted before run `before` (0..runs; runs appends).
ThreadingEdit AddRun(TexLayer &document, int32_t bar, int32_t before);

// "&Delete": runs first..last, from the bottom up; nothing when last lies past the last run.
ThreadingEdit DeleteRuns(TexLayer &document, int32_t bar, int32_t first, int32_t last);

// "&Repeat": the selected runs (first..last, stopping at the last run) are appended count - 1 more
// times. A count of 0 or less is BadCount; a result out of bound is refused.
ThreadingEdit RepeatRuns(TexLayer &document, int32_t bar, int32_t first, int32_t last, int64_t count);

// The manual complete-needle count typed in "Manual" mode: 0 or less becomes 1; above
// kMaxCompleteNeedles it is refused (OutOfBound) and nothing changes. *stored receives the value kept.
ThreadingEdit EnterManualCompleteNeedles(TexLayer &document, int64_t typed, int32_t *stored);

} // namespace wc
