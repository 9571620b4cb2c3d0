#pragma once

#include "yarn/yarn.h"

#include <cstdint>
#include <vector>

namespace wc {

// Rows of every yarn image: the yarn body lies in the middle of a band of this height.
inline constexpr int32_t kYarnBandRows = 100;
// Resolution of every length of a yarn design: dots per inch.
inline constexpr int32_t kYarnDotsPerInch = 160;
// Yarns thinner than this many dots are drawn larger, so that the body is this many pixels thick.
inline constexpr int32_t kMinYarnThickness = 10;

// How the plies of a yarn are laid together in its body.
enum class Plying {
    Single, // one ply
    SideBySide, // an untwisted plied yarn: strips stacked top to bottom
    Diagonal, // twisted plies that fit the thickness: diagonal bands
    Beads, // twisted plies too thick to lie diagonally: segments one after the other
};

// Sizes of one yarn image, computed before every Make from the yarn's counts, twist and length.
struct YarnGeometry
{
    bool hasCount = false; // false when the yarn has no count: no diameter, nothing to draw
    double diameterDots = 0; // c: yarn diameter in dots (1/160 inch)
    double diameterMm = 0;
    int32_t thickness = 0; // T: body thickness in pixels, at least 10
    double plyScale = 1; // s with which ply thicknesses and pitches were computed
    double scale = 1; // s: pixels per dot of the image (after the part image's zoom was chosen)
    double zoom = 0; // 16 / plyScale, the part image's ideal zoom
    int32_t zoomIn = 1; // the part image shows zoomIn / zoomOut screen pixels per image pixel
    int32_t zoomOut = 1;
    int32_t yarnPitch = 0; // pixels per turn of the plied yarn; 0 without yarn twist
    std::vector<int32_t> plyCounts; // each ply's count in the yarn's unit
    std::vector<int32_t> plyThickness; // t_i, at least 1
    std::vector<int32_t> plyPitch; // p_i; 0 for an untwisted ply
    int64_t repeatLength = 0; // least common multiple of all pitches; 0 when one is 0
    int64_t width = 0; // W: image width in pixels
    Plying plying = Plying::Single;

    // D: the plies' thicknesses added.
    int32_t PlyThicknessSum() const;
};

// The yarn's count as the diameter rule takes it: a 16-bit count (larger counts are the largest).
int16_t DiameterCount(int32_t count);

// Each ply's count in the yarn's unit: unchanged when the units agree or plyCountsInYarnUnit (files
// below version 400), else converted.
std::vector<int32_t> PlyCountsInYarnUnit(const TYarnData &yarn, bool plyCountsInYarnUnit);

// The geometry of a yarn: diameter, thickness, scale, part-image zoom, ply thicknesses and pitches,
// repeat length, image width and plying. A yarn without count (0 or less) gives hasCount false and
// nothing else; a ply without count is 1 pixel thick; a twist of 0 gives a pitch of 0.
YarnGeometry ComputeYarnGeometry(const TYarnData &yarn, bool plyCountsInYarnUnit = false);

// Least common multiple of the pitches; 0 when one is 0 or less, saturated at INT32_MAX.
int64_t PitchRepeat(const std::vector<int32_t> &pitches);

// Heights of the strips of an untwisted plied yarn T pixels thick: shared out in proportion to the
// ply thicknesses, each at least 1, adding up to T (as long as T holds one row per ply).
std::vector<int32_t> SideBySideHeights(const std::vector<int32_t> &plyThickness, int32_t thickness);

// Segment lengths of a beaded yarn: round(t_i / D x T), at least 1.
std::vector<int32_t> BeadSegments(const std::vector<int32_t> &plyThickness, int32_t thickness);
// The white cap at either end of a bead segment in the first and last rows.
int32_t BeadCap(int32_t segment);

// Dots in one metre, for pitches from a twist per metre.
inline constexpr double kDotsPerMetre = 6299.212598425197;

// The twist that grooves a strip: the yarn's |TPI| (160 dots per turn unit); when that is 0, a
// single-ply yarn takes its |TPM| (dots of a metre) and a ply of an untwisted plied yarn its own |TPI|.
struct GrooveTwist
{
    double dotsPerUnit = kYarnDotsPerInch;
    int32_t twist = 0;
};
GrooveTwist StripGrooveTwist(const TYarnData &yarn, const TInfor &ply, bool singlePly);

// Groove pitch of a strip: trunc((dots x s - 1) / twist); at least 10 for "Normal" plies and at least 1
// for the others. 0 when the twist is 0: no grooves.
int32_t GroovePitch(double scale, const GrooveTwist &twist, bool normalPly);

} // namespace wc
