/*
 * Works out a ruler's tick spacing and tick value from unit, resolution and zoom, then lays out
 * one strip's ticks and the labels of its labelled ticks. ComputeRulerScale comes first:
 * RulerTicks places ticks pixelsPerTick apart and classes them by subdivisions, and RulerLabel
 * turns an index into a value through the exact fraction valueNumerator ÷ valueDenominator.
 */
#include "imaging/rulerscale.h"

#include <cmath>
#include <numeric>

namespace wc {

namespace {

// No ruler needs more refinements than this; a resolution or zoom that would is not drawn.
constexpr int kMaxRefinements = 12;
// A strip never draws more ticks than this, whatever its length.
constexpr int64_t kMaxTicks = 1000000;

// Remainder in 0 .. divisor − 1 for a positive divisor, so negative indices repeat the same
// pattern: FloorMod(−3, 10) = 7.
int64_t FloorMod(int64_t value, int64_t divisor)
{
    const int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

void Reduce(int64_t &numerator, int64_t &denominator)
{
    const int64_t divisor = std::gcd(numerator, denominator);
    if (divisor > 1) {
        numerator /= divisor;
        denominator /= divisor;
    }
}

} // namespace

RulerScale ComputeRulerScale(RulerUnit unit, int dpi, double zoom)
{
    RulerScale scale;
    switch (unit) {
    case RulerUnit::uInch:
        scale.subdivisions = 8;
        scale.pixelsPerUnit = dpi * zoom;
        scale.tickDivisor = 3;
        break;
    case RulerUnit::uCm:
        scale.subdivisions = 10;
        scale.pixelsPerUnit = dpi * zoom / 2.54;
        scale.tickDivisor = 4;
        break;
    case RulerUnit::uDot:
        scale.subdivisions = 10;
        scale.pixelsPerUnit = zoom * 100;
        scale.tickDivisor = 4;
        break;
    }
    const int b = scale.subdivisions;
    scale.valueNumerator = 1;
    scale.valueDenominator = b;
    // One tick per 1/b unit to start; dot rulers count 100 dots per unit, as pixelsPerUnit is zoom
    // × 100.
    double g = scale.pixelsPerUnit / b;
    if (!std::isfinite(g) || g <= 0 || (unit != RulerUnit::uDot && dpi <= 0)) {
        scale.pixelsPerTick = 0;
        return scale;
    }
    int refinements = 0;
    if (zoom >= 1) {
        // Each pass makes ticks b times finer while they would stay at least 3b pixels apart. Inch
        // at 96 dpi, zoom 4: g = 48 ≥ 24, so g = 6 and a tick is 1/64 inch.
        while (g >= 3.0 * b && refinements++ < kMaxRefinements) {
            g /= b;
            scale.valueDenominator *= b;
        }
    } else {
        // Cm at 300 dpi, zoom 0.1: g ≈ 1.18, one pass gives g ≈ 11.8 with value 10/10, reduced
        // below to 1/1.
        while (g <= b && refinements++ < kMaxRefinements) {
            g *= b;
            scale.valueNumerator *= b;
        }
    }
    // The post-increment reaches 13 only when a 13th pass was still wanted; stopping after exactly
    // 12 passes keeps the scale.
    if (refinements > kMaxRefinements) {
        scale.pixelsPerTick = 0;
        return scale;
    }
    Reduce(scale.valueNumerator, scale.valueDenominator);
    scale.pixelsPerTick = g;
    return scale;
}

int RulerTickLevel(RulerUnit unit, int64_t index, int subdivisions)
{
    const int64_t step = FloorMod(index, subdivisions);
    if (unit == RulerUnit::uInch)
        return step == 0 ? 1 : 2;
    return step == 0 ? 0 : step == 5 ? 2 : 3;
}

std::vector<RulerTick> RulerTicks(const RulerScale &scale, RulerUnit unit, int start, double zoom, int length)
{
    std::vector<RulerTick> ticks;
    const double g = scale.pixelsPerTick;
    if (!scale.Valid() || length <= 0)
        return ticks;
    // Origin in tick units; when it falls between ticks (f > 0), tick k0 lies before the edge and
    // is skipped. s = 2.25, g = 6: first tick index 3 at offset int(4.5) = 4.
    const double s = start * zoom / g;
    if (!std::isfinite(s) || std::fabs(s) > 1e15)
        return ticks;
    const double k0 = std::floor(s);
    const double f = s - k0;
    for (int64_t count = f > 0 ? 1 : 0; count < kMaxTicks; ++count) {
        const double d = (double(count) - f) * g;
        if (d >= length)
            break;
        RulerTick tick;
        tick.index = int64_t(k0) + count;
        tick.offset = int(d);
        tick.level = RulerTickLevel(unit, tick.index, scale.subdivisions);
        tick.labelled = FloorMod(tick.index, scale.subdivisions) == 0;
        ticks.push_back(tick);
    }
    return ticks;
}

QString RulerLabel(const RulerScale &scale, RulerUnit unit, int64_t index)
{
    if (unit == RulerUnit::uInch) {
        int64_t numerator = index * scale.valueNumerator;
        int64_t denominator = scale.valueDenominator;
        // std::gcd works on magnitudes, so index −2 at 1/8 gives −1/4, and index 0 gives the
        // denominator as divisor and the label "0".
        const int64_t divisor = std::gcd(numerator, denominator);
        if (divisor > 1) {
            numerator /= divisor;
            denominator /= divisor;
        }
        return denominator == 1 ? QString::number(numerator)
                                : QStringLiteral("%1/%2").arg(numerator).arg(denominator);
    }
    const double value = double(index) * double(scale.valueNumerator) / double(scale.valueDenominator);
    return QString::asprintf("%.2f", value);
}

} // namespace wc
