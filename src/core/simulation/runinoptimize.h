#pragma once

#include "document/texlayer.h"

#include <cstdint>
#include <vector>

namespace wc {

struct GuideBarData;

enum class RunInModelStatus : int32_t {
    Ok,
    EmptyRepeat, // no wale or no course
    TooLarge, // the repeat is too wide for the loop model (or its needle count is out of bound)
    NoMachine, // gauge or courses per centimetre of 0 or less
};

// Proposed run-in of every bar (bar index, then course), millimetres per rack.
struct RunInProposal
{
    RunInModelStatus status = RunInModelStatus::Ok;
    std::vector<std::vector<int32_t>> perBar;
};

// Run-in measured on the relaxed loop model: the grid of the whole design in millimetres, relaxed
// across only, and for every bar and course the integer mean of the bar's non-zero yarn lengths over
// the wales (0 when there is none).
RunInProposal RunInByLoopModel(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars);

// The proposal of "Set Default With Optimization": the loop-model run-in, with the courses at which
// the bar lays in (this course or the next one has no overlap) taken from the run-in formula instead.
RunInProposal OptimizedRunIn(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars);

} // namespace wc
