/*
 * Stores and restores the simulation settings as a versioned section of the design file and
 * derives the values a run needs from what was typed. ApplyMachine must come before
 * UpdatePixelSizes, which works from the wales per inch it sets, and UpdateRepeats in turn reads
 * those pixel sizes.
 */
#include "simulation/simulationsettings.h"

#include "document/texlayer.h"
#include "shell/binaryio.h"

#include <algorithm>
#include <cmath>

namespace wc {

bool SimulationSettings::Write(BinaryWriter &out) const
{
    // The version comes first so that Read can tell which of the fields that follow were stored.
    out.I32(RecordVersion);
    out.F64(cpc);
    out.F64(wpi);
    out.F64(fabricWidth);
    out.F64(pw);
    out.F64(pc);
    out.I32(verticalRepeats);
    out.I32(horizontalRepeats);
    out.U8(backView);
    out.U8(colourOnColour);
    out.I32(fuzz);
    out.I32(background);
    out.I32(zoom);
    out.I32(tenths);
    out.I32(effect);
    out.I32(intensity);
    out.U8(invert);
    out.U8(optimise);
    out.U8(randomness);
    return out.Ok();
}

bool SimulationSettings::Read(BinaryReader &in)
{
    // Reset would otherwise clear randomness, so a section without it (versions below 6) keeps the
    // value the settings held before reading.
    const uint8_t keptRandomness = randomness;
    Reset();
    randomness = keptRandomness;

    // Each value is taken only when it was read completely, so a short section keeps the defaults of
    // everything from the point where it ends.
    auto take = [&in](auto &field, auto value) {
        if (in.Ok())
            field = value;
    };
    const int32_t v = in.I32();
    if (v >= 1) {
        take(cpc, in.F64());
        take(wpi, in.F64());
        take(fabricWidth, in.F64());
        take(pw, in.F64());
        take(pc, in.F64());
        take(verticalRepeats, in.I32());
        take(horizontalRepeats, in.I32());
        take(backView, in.U8());
        // colourOnColour sits between backView and fuzz, so in versions 1 to 4 fuzz directly
        // follows backView.
        if (v >= 5)
            take(colourOnColour, in.U8());
        take(fuzz, in.I32());
        take(background, in.I32());
        take(zoom, in.I32());
    }
    if (v >= 2)
        take(tenths, in.I32());
    if (v >= 3) {
        take(effect, in.I32());
        take(intensity, in.I32());
    }
    if (v >= 4) {
        take(invert, in.U8());
        take(optimise, in.U8());
    }
    if (v >= 6)
        take(randomness, in.U8());
    // Whatever version was read, the settings now carry the current one, so the next Write stores
    // version 6.
    version = RecordVersion;
    return in.Ok();
}

void CheckLimits(const SimulationSettings &s, const LimitChecker &at)
{
    using namespace SimulationLimits;
    at.Real("cpc", s.cpc, cpc);
    at.Real("wpi", s.wpi, derived);
    at.Real("fabricWidth", s.fabricWidth, fabricWidth);
    at.Real("pw", s.pw, derived);
    at.Real("pc", s.pc, derived);
    at.Whole("zoom", s.zoom, zoom);
    at.Whole("tenths", s.tenths, tenths);
    at.Whole("fuzz", s.fuzz, fuzz);
    at.Whole("effect", s.effect, effect);
    at.Whole("intensity", s.intensity, intensity);
}

void SimulationSettings::SetZoom(double z)
{
    // Catches 101 and above as well as NaN; for NaN both comparisons are false, so the zoom falls
    // to 1.
    if (!(z < 101)) { // also not a number
        zoom = z > 0 ? 100 : 1;
        tenths = 0;
        return;
    }
    const double whole = std::trunc(z);
    if (!(whole > 0)) {
        zoom = 1;
        tenths = 0;
        return;
    }
    if (whole > 100) {
        zoom = 100;
        tenths = 0;
        return;
    }
    zoom = static_cast<int32_t>(whole);
    // Example: 4.37 gives zoom 4 and trunc(43.7) - 40 = 3 tenths; the clamp keeps the tenths
    // within 0 ... 9.
    tenths = std::clamp(static_cast<int32_t>(std::trunc(z * 10)) - 10 * zoom, 0, 9);
}

void SimulationSettings::ApplyMachine(const MainData &mainData)
{
    fabricWidth = std::max(fabricWidth, 1.0);
    wpi = mainData.gauge * mainData.width / fabricWidth;
}

void SimulationSettings::UpdatePixelSizes()
{
    // A wpi or cpc that is not above 0 (NaN included) gives 0. Example at zoom 4: 28 wales per
    // inch give 4 x 104.14 / 28 ≈ 14.88 pixels per wale, and 20 courses per centimetre give 8.2
    // pixels per course.
    pw = wpi > 0 ? Zoom() * PixelsPerInch / wpi : 0;
    pc = cpc > 0 ? Zoom() * PixelsPerCm / cpc : 0;
}

void SimulationSettings::UpdateRepeats(int32_t wales, int32_t courses, int32_t viewWidth, int32_t viewHeight)
{
    // The picture is made of whole-pixel tiles: count with the truncated tile size, or a narrow repeat
    // would leave part of the view empty.
    auto repeats = [](double view, double exactTile) {
        const double tile = std::trunc(exactTile);
        if (!(tile >= 1))
            return 1;
        // Example: 10 wales at 14.88 pixels make a 148-pixel tile; an 800-pixel view gives
        // trunc(800 / 148 + 1) = 6 repeats.
        return static_cast<int32_t>(std::clamp(std::trunc(view / tile + 1), 1.0, 2147483647.0));
    };
    verticalRepeats = repeats(viewHeight, courses * pc);
    horizontalRepeats = repeats(viewWidth, wales * pw);
}

} // namespace wc
