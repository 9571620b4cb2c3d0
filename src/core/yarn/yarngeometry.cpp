/*
 * Computes the sizes a yarn image is drawn at from a yarn record. ComputeYarnGeometry turns the
 * total count into a diameter in dots, then picks a body thickness and the scale that keeps it at
 * least kMinYarnThickness. At that scale it converts ply counts into ply thicknesses and pitches,
 * and derives their repeat, the part-image zoom, the image width and the plying mode.
 * SideBySideHeights and BeadSegments share the body thickness among the plies for two of those
 * modes, and StripGrooveTwist with GroovePitch give a strip's groove spacing. Every function is
 * pure and keeps no state between calls.
 */
#include "yarn/yarngeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace wc {

namespace {

// Add 0.5 and truncate.
int64_t Round(double v)
{
    // floor rounds halves upwards: 2.5 gives 3 and -2.5 gives -2.
    return static_cast<int64_t>(std::floor(v + 0.5));
}

} // namespace

int32_t YarnGeometry::PlyThicknessSum() const
{
    // Summed in 64 bits so that many thick plies cannot overflow before the clamp to INT32_MAX.
    int64_t sum = 0;
    for (int32_t t : plyThickness)
        sum += t;
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

int16_t DiameterCount(int32_t count)
{
    // Negative counts become 0, and counts above 32767 become 32767.
    return static_cast<int16_t>(std::clamp<int32_t>(count, 0, std::numeric_limits<int16_t>::max()));
}

std::vector<int32_t> PlyCountsInYarnUnit(const TYarnData &yarn, bool plyCountsInYarnUnit)
{
    std::vector<int32_t> counts;
    const int yarnIndex = UnitIndexOfCode(yarn.unit);
    for (const TInfor &ply : yarn.plies) {
        // Units are compared by index, so two codes with the same index pass the count through
        // unconverted.
        if (plyCountsInYarnUnit || UnitIndexOfCode(ply.unit) == yarnIndex)
            counts.push_back(ply.count);
        else
            counts.push_back(ConvertCount(ply.count, ply.unit, yarn.unit));
    }
    return counts;
}

int64_t PitchRepeat(const std::vector<int32_t> &pitches)
{
    if (pitches.empty())
        return 0;
    int64_t repeat = 1;
    for (int32_t p : pitches) {
        if (p <= 0)
            return 0;
        // repeat stays below INT32_MAX and p is at most INT32_MAX, so the lcm fits in 64 bits
        // before the saturation check; pitches 12 and 18 give 36.
        repeat = std::lcm(repeat, int64_t(p));
        if (repeat >= std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return repeat;
}

YarnGeometry ComputeYarnGeometry(const TYarnData &yarn, bool plyCountsInYarnUnit)
{
    YarnGeometry g;
    const double c = YarnDiameter(kYarnDotsPerInch, DiameterCount(yarn.totalCount), yarn.unit);
    // The negated test also rejects NaN.
    if (!(c > 0.0))
        return g;
    g.hasCount = true;
    g.diameterDots = c;
    g.diameterMm = 25.4 / kYarnDotsPerInch * c;
    // A thin yarn is scaled up: c = 4 gives thickness 10 and plyScale 2.5, and the ply thicknesses
    // and pitches below grow by the same factor.
    if (c >= kMinYarnThickness) {
        g.thickness = static_cast<int32_t>(c);
        g.plyScale = 1.0;
    } else {
        g.thickness = kMinYarnThickness;
        g.plyScale = kMinYarnThickness / c;
    }
    const double s = g.plyScale;
    g.yarnPitch = TwistPitch(s, yarn.tpi);

    g.plyCounts = PlyCountsInYarnUnit(yarn, plyCountsInYarnUnit);
    std::vector<int32_t> pitches {g.yarnPitch};
    for (size_t i = 0; i < yarn.plies.size(); ++i) {
        const double d = YarnDiameter(kYarnDotsPerInch, DiameterCount(g.plyCounts[i]), yarn.unit);
        // The min keeps the cast in int32 range, and every ply is at least 1 pixel thick.
        g.plyThickness.push_back(std::max<int32_t>(1, static_cast<int32_t>(std::min(s * d, 1.0e9))));
        g.plyPitch.push_back(TwistPitch(s, yarn.plies[i].tpi));
        pitches.push_back(g.plyPitch.back());
    }
    // The yarn's own pitch is first in the list, so an untwisted yarn or ply gives a repeat of 0.
    g.repeatLength = PitchRepeat(pitches);

    // The part image shows every dot 16 screen pixels wide: at a whole zoom when it is 2 or more (the
    // image is then drawn at the scale that zoom gives), else at a fractional one.
    g.zoom = 16.0 / s;
    g.scale = s;
    // With s = 2.5 the zoom is 6.4, so zoomIn is 6 and scale becomes 16 / 6 (about 2.667); the
    // width below uses this adjusted scale. A zoom under 2 means s > 8, and scale then stays s.
    if (g.zoom >= 2.0) {
        g.zoomIn = static_cast<int32_t>(g.zoom);
        g.zoomOut = 1;
        g.scale = 16.0 / g.zoomIn;
    } else {
        g.zoomIn = std::max<int32_t>(1, static_cast<int32_t>(16.0 * c));
        g.zoomOut = 10;
    }
    // A negative length counts as 0 and gives width 0.
    g.width = Round(std::max<int16_t>(yarn.length, 0) * g.scale);

    // The tests run in order: one ply, then an untwisted plied yarn, then plies whose thicknesses
    // add up to less than the body (diagonal), and otherwise beads.
    if (yarn.plies.size() <= 1)
        g.plying = Plying::Single;
    else if (yarn.tpi == 0)
        g.plying = Plying::SideBySide;
    else if (g.thickness > g.PlyThicknessSum())
        g.plying = Plying::Diagonal;
    else
        g.plying = Plying::Beads;
    return g;
}

std::vector<int32_t> SideBySideHeights(const std::vector<int32_t> &plyThickness, int32_t thickness)
{
    const size_t n = plyThickness.size();
    std::vector<int32_t> heights(n, 1);
    // An empty list, or a thickness of 0 or less, returns all ones.
    if (n == 0 || thickness <= 0)
        return heights;
    double d = 0;
    for (int32_t t : plyThickness)
        d += std::max(t, 1);
    std::vector<double> lost(n, 0.0);
    double previous = 0;
    int64_t sum = 0;
    for (size_t i = 0; i < n; ++i) {
        // q is the running boundary, and the last one is pinned to thickness. For plies 2, 1, 1
        // and thickness 10, the boundaries are 5, 7.5 and 10, giving heights 5, 3 and 3 (sum 11);
        // the last strip then gives up 1, leaving 5, 3, 2.
        const double q = i + 1 == n ? double(thickness) : thickness / d * std::max(plyThickness[i], 1) + previous;
        const double exact = q - previous;
        heights[i] = static_cast<int32_t>(std::max<int64_t>(1, Round(exact)));
        lost[i] = exact - heights[i];
        sum += heights[i];
        previous = q;
    }
    if (sum > thickness) {
        // The last strip gives up the excess; should it not hold that much, the tallest ones give the rest.
        int64_t excess = sum - thickness;
        const int32_t fromLast = static_cast<int32_t>(std::min<int64_t>(excess, heights.back() - 1));
        heights.back() -= fromLast;
        excess -= fromLast;
        while (excess > 0) {
            auto tallest = std::max_element(heights.begin(), heights.end());
            if (*tallest <= 1)
                break; // fewer rows than plies: every strip keeps its one row
            --*tallest;
            --excess;
        }
    } else if (sum < thickness) {
        // The shortfall goes to the strip whose rounding cut the most off its exact share.
        const size_t most = size_t(std::max_element(lost.begin(), lost.end()) - lost.begin());
        heights[most] += static_cast<int32_t>(thickness - sum);
    }
    return heights;
}

std::vector<int32_t> BeadSegments(const std::vector<int32_t> &plyThickness, int32_t thickness)
{
    double d = 0;
    for (int32_t t : plyThickness)
        d += std::max(t, 1);
    std::vector<int32_t> segments;
    for (int32_t t : plyThickness)
        segments.push_back(
            static_cast<int32_t>(std::clamp<int64_t>(Round(std::max(t, 1) / d * thickness), 1, 1 << 20)));
    return segments;
}

int32_t BeadCap(int32_t segment)
{
    // A segment of 20 gives 2, one of 7 gives 7 / 4 = 1, and one of 3 gives 0.
    const int32_t cap = segment / 8;
    return cap != 0 ? cap : segment / 4;
}

GrooveTwist StripGrooveTwist(const TYarnData &yarn, const TInfor &ply, bool singlePly)
{
    GrooveTwist g;
    // When the yarn itself is twisted, dotsPerUnit keeps its per-inch default.
    g.twist = yarn.TpiMagnitude();
    if (g.twist != 0)
        return g;
    if (singlePly) {
        g.dotsPerUnit = kDotsPerMetre;
        g.twist = yarn.TpmMagnitude();
    } else {
        g.twist = ply.TpiMagnitude();
    }
    return g;
}

int32_t GroovePitch(double scale, const GrooveTwist &twist, bool normalPly)
{
    if (twist.twist == 0)
        return 0;
    // Scale 1, 160 dots and twist 4 give 159 / 4 = 39.75, truncated to 39; the 1e9 cap keeps the
    // cast in range.
    const double p = (twist.dotsPerUnit * scale - 1.0) / twist.twist;
    const int32_t pitch = p >= 1.0e9 ? 1000000000 : std::max(1, static_cast<int32_t>(p));
    return normalPly ? std::max(pitch, 10) : pitch;
}

} // namespace wc
