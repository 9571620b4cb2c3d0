#pragma once

#include "document/texlayer.h"
#include "lapping/guidebar.h"
#include "simulation/simulationsettings.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace wc {

// Yarn composition and fabric weight: which yarn runs on which bar, how much of it one yard of fabric
// takes and what share of the fabric weight each pair carries. The composition window, the cost sheet,
// the printed sheets and the command line all work from these functions; the rows themselves are the
// document's `yarnUses`.

// Brings the composition rows of a document up to date with its threading, in five steps:
// 1. drops rows whose yarn or bar does not exist (negative indices included) or whose bar has no
//    threading run naming the yarn (threaded or not), and every later duplicate of a kept pair;
// 2. appends a zeroed row for every threaded run whose yarn/bar pair has none yet (bars in order, runs
//    in order; a run naming no yarn of the design gets none);
// 3. computes mmRack (truncated mean stored run-in of the bar, or the truncated formula run-in when the
//    bar has no course states), metersPerYard and gramsPerYard (x (1 + extraWeight) of the yarn);
// 4. sets every ratio to the row's share of the summed gramsPerYard in percent (divisor 1 when the sum
//    is 0, so then every ratio is gramsPerYard x 100);
// 5. orders the rows by ascending bar, keeping the order of rows of one bar.
// Typed counts (use, beam, total) of kept rows stay. Running it twice changes nothing the second time.
// Results that are not finite (damaged yarn values) count as 0; mmRack is clamped to 32 bits.
void UpdateComposition(TexLayer &document, const MainData &machine, const GuideBarData &guideBars);

// use x beam in 64 bits, clamped into the 32-bit range of `total`.
int32_t TotalEnds(int32_t use, int32_t beam);

// Sum of gramsPerYard over the rows: the weight of one yard of the whole fabric width.
double CompositionWeightPerYard(const std::vector<YarnUse> &rows);

// Fabric weight per square metre. The weight per yard covers the whole width; the widths are in inches
// (as the cost sheet prints them). The grey fabric is the machine's (courses per centimetre Cr, width
// W); the finished fabric is the simulation settings' (Cf, Wf), whose yard holds Cf / Cr times the
// courses of a grey yard:
//   grey     = S / (0.9144 m x W x 0.0254 m)
//   finished = S x Cf / Cr / (0.9144 m x Wf x 0.0254 m)
// A value whose width or courses per centimetre are not above 0 is NaN (shown as "-", null in JSON).
struct FabricWeight
{
    double gramsPerYard = 0; // S
    double greyPerSquareMetre = 0;
    double finishedPerSquareMetre = 0;
};
FabricWeight ComputeFabricWeight(const std::vector<YarnUse> &rows, const MainData &machine,
                                 const SimulationSettings &finished);

// A number with `decimals` decimals in the shared display form, or "-" when it is not finite.
QString ShownNumber(double value, int decimals = 2);

// The rows and totals for the command line: {"rows": [{"bar", "yarn", "use", "beam", "total", "mmRack",
// "metersPerYard", "gramsPerYard", "ratio"}], "gramsPerYard", "gramsPerSquareMetre": {"grey",
// "finished"}} with reals in their shortest exact form (null when undefined), and a readable table.
QString CompositionJson(const std::vector<YarnUse> &rows, const FabricWeight &weight);
QString CompositionText(const std::vector<YarnUse> &rows, const std::vector<Yarn> &yarns,
                        const FabricWeight &weight);

} // namespace wc
