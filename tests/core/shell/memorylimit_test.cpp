/*
 * Checks how the memory room is worked out: kilobyte fields are read from proc-style text, the
 * room is the smallest of what is available and what each limit leaves, and a probe function can
 * replace the machine's own figure.
 */
#include "shell/memorylimit.h"

#include <gtest/gtest.h>

#include <limits>

namespace wc {
namespace {

TEST(MemoryLimit, ReadsKilobyteFieldsOfTheProcFiles)
{
    const QByteArray meminfo = "MemTotal:       24000000 kB\nMemFree:  100 kB\nMemAvailable:    2048 kB\n";
    // The kB value comes back in bytes. The name must match whole up to the colon, and a missing,
    // non-numeric or overflowing field gives -1.
    EXPECT_EQ(KilobyteField(meminfo, "MemAvailable"), 2048 * 1024);
    EXPECT_EQ(KilobyteField(meminfo, "MemFree"), 100 * 1024);
    EXPECT_EQ(KilobyteField(meminfo, "Mem"), -1) << "names match whole";
    EXPECT_EQ(KilobyteField(meminfo, "SwapTotal"), -1);
    EXPECT_EQ(KilobyteField("VmSize:\tabc kB\n", "VmSize"), -1);
    EXPECT_EQ(KilobyteField("VmSize:\t99999999999999999 kB\n", "VmSize"), -1) << "too large to be bytes";
}

TEST(MemoryLimit, RoomIsTheSmallestOfWhatIsAvailableAndWhatTheLimitsLeave)
{
    const int64_t unlimited = std::numeric_limits<int64_t>::max();
    struct Case
    {
        MemoryFacts facts;
        int64_t room;
    };
    // A field of -1 is unknown and limits nothing, and each limit leaves its limit minus the
    // matching use, never below zero. With 800 and 500 the room is 300; with 350 and 300 it drops
    // to 50, and a limit of 400 against 500 used leaves 0.
    const Case cases[] = {
        {{-1, -1, 500, -1, 300}, unlimited},
        {{1000, -1, 500, -1, 300}, 1000},
        {{1000, 800, 500, -1, 300}, 300},
        {{1000, 800, 500, 350, 300}, 50},
        {{1000, 400, 500, -1, 300}, 0}, // already beyond the address-space limit
        {{0, -1, 0, -1, 0}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoomFrom(c.facts), c.room);
}

TEST(MemoryLimit, TheMachineGivesSomeRoomAndAProbeReplacesIt)
{
    EXPECT_GT(AvailableMemoryBytes(), 0);
    EXPECT_GT(MachineMemoryFacts().addressSpaceUsed, 0);
    // A probe, when given, supplies the room; an empty one falls back to measuring the machine.
    EXPECT_EQ(MemoryRoom([] { return int64_t(42); }), 42);
    EXPECT_EQ(MemoryRoom({}) > 0, true);
}

} // namespace
} // namespace wc
