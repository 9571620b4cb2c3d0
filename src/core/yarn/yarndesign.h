#pragma once

#include "yarn/yarn.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// The arithmetic of the yarn design window: lengths in the length unit, the total count, the fancy
// measure and the names of yarn design files.

// The longest repeat a yarn keeps: its length is a 16-bit number of dots.
inline constexpr int32_t kMaxYarnLengthDots = 32767;
// The length box takes 0.1 to 1000 in the length unit, and never more than the longest repeat.
inline constexpr double kMinYarnLengthValue = 0.1;
inline constexpr double kMaxYarnLengthValue = 1000.0;

// Dots of a length typed in inches (x 160) or centimetres (x 160 x 0.3937...), truncated.
int32_t LengthDots(double value, bool cm);
// A length in dots shown in inches (x 0.00625) or centimetres (x 2.54 x 0.00625).
double LengthValue(int32_t dots, bool cm);
// The largest value with two decimals the length box takes in that unit: its dots still fit 16 bits
// (204.79 inches, 520.19 cm).
double MaxLengthValue(bool cm);

// "Total Count": every ply takes the total, converted into its own unit when that differs from the
// yarn's, unless all plies already have one count in one unit (then they all take it as it is).
void SetPlyCountsFromTotal(std::vector<TInfor> &plies, uint8_t yarnUnit, int32_t total);
// What the total count field shows after a change: after one step of the spin buttons the larger (up) or
// smaller (down) of the value and the resultant count, right after a change of the yarn's unit the
// resultant, otherwise the value as it is. The resultant is rounded to a whole count.
int32_t ShownTotalCount(int32_t value, double resultant, int step, bool unitChanged);

// The units the "Unit" button offers for the yarn: Tex and the units the plies use (by unit index).
std::array<bool, 6> OfferedYarnUnits(const std::vector<TInfor> &plies);

// A measured fancy length (pixels of the image drawn s times larger) in the length unit, "%.2f".
QString FancyMeasureText(double pixels, double scale, bool cm);

// The yarn design file of a typed name: one plain file name (no folder, not "." or ".."), with ".yan"
// appended unless it already ends so. Nothing for anything else.
std::optional<QString> YarnDesignFileName(const QString &typed);

} // namespace wc
