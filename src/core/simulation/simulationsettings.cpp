#include "simulation/simulationsettings.h"

#include "shell/binaryio.h"

namespace wc {

bool SimulationSettings::Write(BinaryWriter &out) const
{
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
    const uint8_t keptRandomness = randomness;
    Reset();
    randomness = keptRandomness;
    const int32_t v = in.I32();
    if (v >= 1) {
        cpc = in.F64();
        wpi = in.F64();
        fabricWidth = in.F64();
        pw = in.F64();
        pc = in.F64();
        verticalRepeats = in.I32();
        horizontalRepeats = in.I32();
        backView = in.U8();
        if (v >= 5)
            colourOnColour = in.U8();
        fuzz = in.I32();
        background = in.I32();
        zoom = in.I32();
    }
    if (v >= 2)
        tenths = in.I32();
    if (v >= 3) {
        effect = in.I32();
        intensity = in.I32();
    }
    if (v >= 4) {
        invert = in.U8();
        optimise = in.U8();
    }
    if (v >= 6)
        randomness = in.U8();
    version = RecordVersion;
    return in.Ok();
}

} // namespace wc
