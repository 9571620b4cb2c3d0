#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace wc {

// The unit a ruler counts in (`AUnit`).
enum class RulerUnit { uDot, uInch, uCm };
// Where a single ruler strip lies and which way it counts: vertical downward, horizontal rightward,
// vertical upward from the bottom.
enum class RulerOrientation { soRVert, soRHori, soBVert };
// Where the two strips of an L-shaped ruler lie and where their counting starts.
enum class RulerCoordinateSystem { csTopLeft, csBottomLeft, csBottomRight };

// The scale of a ruler: how many pixels one tick is apart and what value one tick stands for.
struct RulerScale
{
    int subdivisions = 10; // ticks per labelled tick
    double pixelsPerUnit = 0;
    int tickDivisor = 4; // a tick of level k ends k × (thickness / divisor) from the outer edge
    double pixelsPerTick = 0;
    // Value of one tick as a fraction (kept exact so inch labels come out in lowest terms).
    int64_t valueNumerator = 1;
    int64_t valueDenominator = 10;

    // False when the resolution or zoom leave no drawable scale (nothing is drawn then).
    bool Valid() const { return pixelsPerTick > 0; }
};

// The scale of a unit at a resolution (dots per inch) and zoom (screen pixels per dot). Ticks are made
// finer while there is room for them (zoom of 1 and more) or coarser while they crowd (zoom below 1).
RulerScale ComputeRulerScale(RulerUnit unit, int dpi, double zoom);

// One tick of a strip: its index from the origin of the counting, its distance in whole pixels from
// the strip's origin edge, its level (0 longest .. 3 shortest) and whether it carries a label.
struct RulerTick
{
    int64_t index = 0;
    int offset = 0;
    int level = 0;
    bool labelled = false;
};

// The tick level of tick index i: inch rulers 1 at every labelled tick, else 2; other units 0 at every
// labelled tick, 2 halfway between, else 3.
int RulerTickLevel(RulerUnit unit, int64_t index, int subdivisions);

// The ticks of a strip length pixels long whose origin shows the dot start (at the given zoom), in
// order from the origin edge.
std::vector<RulerTick> RulerTicks(const RulerScale &scale, RulerUnit unit, int start, double zoom, int length);

// The label of a labelled tick: inches as a fraction in lowest terms ("9/8", "2"), other units with two
// decimals ("0.10").
QString RulerLabel(const RulerScale &scale, RulerUnit unit, int64_t index);

} // namespace wc
