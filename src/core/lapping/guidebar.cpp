/*
 * Saves and loads the guide-bar settings as one versioned section. Write always stores the current
 * version and every slot, while Read accepts older versions, whose sections hold fewer fields and
 * fewer slots.
 */
#include "lapping/guidebar.h"

#include "shell/binaryio.h"

namespace wc {

namespace {

// Descriptions are free texts; their length is bounded by the bytes that remain.
constexpr int64_t kMaxDescription = 1 << 20;

} // namespace

bool GuideBarData::Write(BinaryWriter &out) const
{
    out.I32(SectionVersion);
    out.F64(reservedReal);
    out.I32(reservedCount);
    for (int32_t type : formulaType)
        out.I32(type);
    for (bool flag : noTension)
        out.Flag(flag);
    for (bool flag : brightnessByRunIn)
        out.Flag(flag);
    for (const std::string &text : inOutDescription)
        out.TerminatedText(text);
    return out.Ok();
}

bool GuideBarData::Read(BinaryReader &in)
{
    // Reset first, so every field an older version lacks keeps its default.
    Reset();
    const int32_t version = in.I32();
    if (version >= 1) {
        reservedReal = in.F64();
        reservedCount = in.I32();
    }
    // Versions up to 5 stored 4 slots, version 6 stored 5, and later ones all of them.
    const int slots = version <= 5 ? 4 : (version == 6 ? 5 : kMaxBars);
    if (version >= 2)
        for (int i = 0; i < slots; ++i)
            formulaType[i] = in.I32();
    if (version >= 4)
        for (int i = 0; i < slots; ++i)
            noTension[i] = in.Flag();
    if (version >= 5)
        for (int i = 0; i < slots; ++i)
            brightnessByRunIn[i] = in.Flag();
    // Descriptions are read last, matching the order Write uses. The loop stops as soon as the
    // reader fails.
    if (version >= 3)
        for (int i = 0; i < slots && in.Ok(); ++i)
            inOutDescription[i] = in.TerminatedText(kMaxDescription);
    return in.Ok();
}

} // namespace wc
