#include "simulation/runinoptimize.h"

#include "lapping/guidebar.h"
#include "lapping/runin.h"
#include "simulation/simulation.h"
#include "simulation/tricot.h"

#include <algorithm>
#include <cmath>

namespace wc {

RunInProposal RunInByLoopModel(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars)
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
    if (mainData.gauge <= 0 || !(mainData.coursesPerCm > 0)) {
        proposal.status = RunInModelStatus::NoMachine;
        return proposal;
    }
    Tricot grid(*wales, courses, 25.4 / mainData.gauge, 10.0 / mainData.coursesPerCm);
    if (!grid.Valid()) {
        proposal.status = RunInModelStatus::TooLarge;
        return proposal;
    }
    grid.Build(document, guideBars.brightnessByRunIn);
    grid.Relax(true, false, {}, guideBars.noTension);
    grid.SetLegVectors();

    proposal.perBar.assign(static_cast<size_t>(bars), std::vector<int32_t>(static_cast<size_t>(courses), 0));
    for (int32_t b = 0; b < bars; ++b) {
        const int32_t formula = guideBars.formulaType[static_cast<size_t>(b)];
        for (int32_t c = 0; c < courses; ++c) {
            int64_t sum = 0, count = 0;
            for (int32_t w = 0; w < *wales; ++w) {
                const Octopus &node = grid.Node(w, c);
                if (!node.active)
                    continue;
                const int32_t length = grid.YarnLength(node, w, formula, b, c);
                if (length != 0) {
                    sum += length;
                    ++count;
                }
            }
            proposal.perBar[static_cast<size_t>(b)][static_cast<size_t>(c)]
                = count ? static_cast<int32_t>(sum / count) : 0;
        }
    }
    return proposal;
}

RunInProposal OptimizedRunIn(const TexLayer &document, const MainData &mainData, const GuideBarData &guideBars)
{
    RunInProposal proposal = RunInByLoopModel(document, mainData, guideBars);
    if (proposal.status != RunInModelStatus::Ok)
        return proposal;
    for (size_t b = 0; b < proposal.perBar.size(); ++b) {
        const Tex &bar = document.bars[b];
        const size_t links = bar.chain.size();
        if (links == 0)
            continue;
        double denier = 0, filament = 0;
        MeanYarnOfThreading(bar, document.yarns, &denier, &filament);
        std::vector<int32_t> &runIn = proposal.perBar[b];
        for (size_t c = 0; c < runIn.size(); ++c) {
            const ChainLink &here = bar.chain[c % links];
            const ChainLink &next = bar.chain[(c + 1) % links];
            if (here.from != here.to && next.from != next.to)
                continue;
            const double mm
                = RunInPerCourse(bar, static_cast<int32_t>(c), static_cast<int32_t>(std::trunc(filament)),
                                 guideBars.formulaType[b], mainData.gauge, mainData.coursesPerCm, denier);
            runIn[c]
                = static_cast<int32_t>(std::trunc(std::clamp(mm * kCoursesPerRack, -2147483648.0, 2147483647.0)));
        }
    }
    return proposal;
}

} // namespace wc
