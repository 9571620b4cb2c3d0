/*
 * Proposes a per-course run-in for each guide bar from a relaxed loop model, optionally replacing
 * some courses with the formula run-in. MeasureLoopModel checks the repeat, the machine spacings,
 * the build census and the memory estimate in turn and returns a status at the first refusal;
 * otherwise it builds and relaxes a grid and averages yarn lengths over the wales.
 * RunInByLoopModel turns an allocation failure into OutOfMemory, and OptimizedRunIn starts from
 * that result and rewrites selected courses only when the status is Ok.
 */
#include "simulation/runinoptimize.h"

#include "lapping/guidebar.h"
#include "lapping/runin.h"
#include "simulation/simulation.h"
#include "simulation/tricot.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace wc {

namespace {

RunInProposal MeasureLoopModel(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                               const MemoryProbe &memory)
{
    RunInProposal proposal;
    const int32_t bars = std::min<int32_t>(document.BarCount(), kMaxBars);
    const int32_t courses = mainData.courses;
    const std::optional<int32_t> wales = SimulationWales(document);
    if (!wales) {
        proposal.status = RunInModelStatus::TooLarge;
        return proposal;
    }
    if (*wales <= 0 || courses <= 0) {
        proposal.status = RunInModelStatus::EmptyRepeat;
        return proposal;
    }
    // Spacings in millimetres: 25.4 / gauge per needle and 10 / courses per cm per course, so
    // gauge 28 gives about 0.907 mm.
    const double xSpacing = 25.4 / mainData.gauge, ySpacing = 10.0 / mainData.coursesPerCm;
    if (mainData.gauge <= 0 || !(mainData.coursesPerCm > 0) || !std::isfinite(xSpacing)
        || !std::isfinite(ySpacing)) {
        proposal.status = RunInModelStatus::NoMachine;
        return proposal;
    }
    if (!Tricot::ValidSize(*wales, courses)) {
        proposal.status = RunInModelStatus::TooLarge;
        return proposal;
    }
    const BuildCensus census = CountBuild(document, *wales, courses);
    const int64_t nodes = int64_t(*wales) * courses;
    // Refused only when over both the fixed allowance and the per-node limit, so small repeats
    // always pass.
    if (census.Records() > kRecordsAlwaysAllowed && census.Records() > kMaxRecordsPerNode * nodes) {
        proposal.status = RunInModelStatus::TooWide;
        proposal.fault = census.widest;
        return proposal;
    }
    // The proposal's own table of bars times courses optional values is added to the grid
    // estimate.
    const int64_t results = int64_t(bars) * courses * int64_t(sizeof(std::optional<int32_t>));
    const int64_t needed = Tricot::MemoryBytes(*wales, courses, census, true) + results + kMemoryReserve;
    // Refused only when the probe says the need may not fit and the need also exceeds the room it
    // reports.
    if (MayNotFit(needed, memory) && needed > MemoryRoom(memory)) {
        proposal.status = RunInModelStatus::OutOfMemory;
        return proposal;
    }

    Tricot grid(*wales, courses, xSpacing, ySpacing);
    grid.Build(document, guideBars.brightnessByRunIn);
    grid.Relax(true, false, {}, guideBars.noTension);
    grid.SetLegVectors();

    proposal.perBar.assign(static_cast<size_t>(bars),
                           std::vector<std::optional<int32_t>>(static_cast<size_t>(courses), 0));
    for (int32_t b = 0; b < bars; ++b) {
        const int32_t formula = guideBars.formulaType[static_cast<size_t>(b)];
        for (int32_t c = 0; c < courses; ++c) {
            int64_t sum = 0, count = 0;
            bool finite = true;
            // The wale loop stops at the first non-finite length, and the course's result then
            // becomes nullopt.
            for (int32_t w = 0; w < *wales && finite; ++w) {
                const Octopus &node = grid.Node(w, c);
                if (!node.active)
                    continue;
                const double length = grid.YarnLengthPerRack(node, w, formula, b, c);
                finite = std::isfinite(length);
                const int32_t whole = finite ? Tricot::LengthAsInteger(length) : 0;
                // Zero lengths stay out of the mean: 1200, 1300 and 0 give 2500 / 2 = 1250, with
                // integer division truncating.
                if (whole != 0) {
                    sum += whole;
                    ++count;
                }
            }
            std::optional<int32_t> &result = proposal.perBar[static_cast<size_t>(b)][static_cast<size_t>(c)];
            result = finite ? std::optional<int32_t>(count ? static_cast<int32_t>(sum / count) : 0) : std::nullopt;
        }
    }
    return proposal;
}

} // namespace

RunInProposal RunInByLoopModel(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                               const MemoryProbe &memory)
{
    try {
        return MeasureLoopModel(document, mainData, guideBars, memory);
    } catch (const std::bad_alloc &) {
        // A fresh proposal, so perBar is empty and no partial table reaches the caller.
        RunInProposal failed;
        failed.status = RunInModelStatus::OutOfMemory;
        return failed;
    }
}

RunInProposal OptimizedRunIn(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars,
                             const MemoryProbe &memory)
{
    RunInProposal proposal = RunInByLoopModel(document, mainData, guideBars, memory);
    if (proposal.status != RunInModelStatus::Ok)
        return proposal;
    for (size_t b = 0; b < proposal.perBar.size(); ++b) {
        // perBar holds at most kMaxBars bars, so b only reaches bars that were measured.
        const Tex &bar = document.bars[b];
        const size_t links = bar.chain.size();
        if (links == 0)
            continue;
        double denier = 0, filament = 0;
        MeanYarnOfThreading(bar, document.yarns, &denier, &filament);
        const double filaments
            = std::isfinite(filament) ? std::clamp(std::trunc(filament), -2147483648.0, 2147483647.0) : 0;
        std::vector<std::optional<int32_t>> &runIn = proposal.perBar[b];
        for (size_t c = 0; c < runIn.size(); ++c) {
            // The chain repeats, so course c reads link c % links and the link after it: with 4
            // links, course 5 reads links 1 and 2.
            const ChainLink &here = bar.chain[c % links];
            const ChainLink &next = bar.chain[(c + 1) % links];
            // Only courses where this link or the next has from equal to to are replaced; all
            // others keep the loop-model value.
            if (here.from != here.to && next.from != next.to)
                continue;
            runIn[c] = RunInPerRackInteger(RunInPerCourse(bar, static_cast<int32_t>(c),
                                                          static_cast<int32_t>(filaments), guideBars.formulaType[b],
                                                          mainData.gauge, mainData.coursesPerCm, denier));
        }
    }
    return proposal;
}

} // namespace wc
