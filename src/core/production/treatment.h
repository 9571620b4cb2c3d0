#pragma once

#include "document/texlayer.h"
#include "simulation/progress.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;
class Random;
class Tricot;
struct Octopus;
struct SimulationHooks;

// One course of treatment marks: true where the treatment acts on that bar.
using TreatmentMarks = std::array<bool, kMaxBars>;

enum class TreatmentMethod : int32_t { None = 0, Shearing = 1, Raising = 2 };

// The finishing of a design: the method and, per course and bar, where it acts.
struct TTreatment
{
    static constexpr int32_t SectionVersion = 4;

    int32_t method = 0;
    std::vector<TreatmentMarks> courseMarks;

    void Reset() { *this = TTreatment {}; }
    // Cuts the list at the end or extends it with all-false records.
    void FitTo(int32_t courses);

    // The treatment section; fileVersion is the version of the whole design file.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in, int32_t fileVersion);

    friend bool operator==(const TTreatment &, const TTreatment &) = default;
};

// The bar whose marks decide whether the finishing acts on a loop: the highest bar among the loop's
// outgoing links (bar 0 counts, so a one-bar design can be finished); -1 for a loop without links.
int32_t TreatedBar(const Octopus &node);

// Before the relaxation: shearing cuts the underlaps of the marked bars out of every treated loop (they
// pull no more and are not drawn). Nothing for another method, the back view or an empty mark list.
void CutLinks(Tricot &grid, const TTreatment &treatment, bool backView);

enum class RetextureResult {
    Done, // the picture is finished (or nothing was to be done)
    Cancelled, // the progress receiver asked to stop; the picture is as it was
    Failed, // the repeat tile could not be made: the picture is left as rendered (message 68)
};

// After the drawing: re-textures the repeat tile (the top-left tileWidth x tileHeight of the picture)
// loop cell by loop cell from the relaxed grid, then repeats it over the picture. Shearing turns the
// treated cells into a random pile of the sheared yarns' colours; loop raising shades them with a lit,
// roughened height field. Nothing for the back view, method 0, a grid of fewer than 2 wales or courses,
// or when no loop is treated anywhere. Progress goes per wale.
RetextureResult Retexture(QImage &picture, int32_t tileWidth, int32_t tileHeight, const Tricot &grid,
                          const TTreatment &treatment, bool backView, Random &random,
                          const ProgressFn &progress = {});

// What the finishing of a run reports besides cancelling.
struct TreatmentOutcome
{
    bool failed = false; // the re-texture could not be made (message 68); the picture stays as rendered
};

// The finishing of a design as hooks of a simulation run (a copy of the treatment is taken). The hooks
// keep the run's grid between the cut and the re-texture: use them for one run only.
SimulationHooks TreatmentHooks(const TTreatment &treatment, bool backView,
                               std::shared_ptr<TreatmentOutcome> outcome = {});

} // namespace wc
