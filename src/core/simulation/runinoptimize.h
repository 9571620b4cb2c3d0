#pragma once

#include "document/texlayer.h"
#include "shell/memorylimit.h"
#include "simulation/tricot.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

struct GuideBarData;

enum class RunInModelStatus : int32_t {
    Ok,
    EmptyRepeat, // no wale or no course
    TooLarge, // the repeat is too wide for the loop model (or its needle count is out of bound)
    NoMachine, // gauge or courses per centimetre of 0 or less, or spacings that are not finite
    OutOfMemory, // the loop model needs more memory than there is (message 68)
    TooWide, // a course's overlaps attach more loops than the model can relax (fault names it)
};

// Proposed run-in of every bar (bar index, then course), millimetres per rack; nothing for a course
// whose length is not a finite number.
struct RunInProposal
{
    RunInModelStatus status = RunInModelStatus::Ok;
    std::vector<std::vector<std::optional<int32_t>>> perBar;
    BarCourse fault; // TooWide: the bar and course, loops attached per guide
};

// Run-in measured on the relaxed loop model: the grid of the whole design in millimetres, relaxed
// across only, and for every bar and course the integer mean of the bar's non-zero yarn lengths over
// the wales (0 when there is none).
// The model is estimated first and refused (OutOfMemory, TooWide) when it does not fit what `memory`
// says is free; an allocation that fails during the run gives OutOfMemory too.
RunInProposal RunInByLoopModel(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                               const MemoryProbe &memory = {});

// The proposal of "Set Default With Optimization": the loop-model run-in, with the courses at which
// the bar lays in (this course or the next one has no overlap) taken from the run-in formula instead.
RunInProposal OptimizedRunIn(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                             const MemoryProbe &memory = {});

} // namespace wc
