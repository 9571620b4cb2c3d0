#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace wc {

// Bytes a new piece of work may still allocate. Big work (simulation, run-in optimisation) asks it
// before it allocates and refuses what does not fit; tests pass their own.
using MemoryProbe = std::function<int64_t()>;

// What the process can see of the machine's memory.
struct MemoryFacts
{
    int64_t available = -1; // MemAvailable of /proc/meminfo; -1 when unknown
    int64_t addressSpaceLimit = -1; // RLIMIT_AS; -1 when unlimited
    int64_t addressSpaceUsed = 0; // VmSize of /proc/self/status
    int64_t dataLimit = -1; // RLIMIT_DATA; -1 when unlimited
    int64_t dataUsed = 0; // VmData of /proc/self/status
};

// The room left: the smallest of the memory the system has available and what remains under the
// address-space and data limits of the process. Unknown and unlimited values do not restrict it; with
// nothing known at all the room is taken as unlimited (INT64_MAX).
int64_t RoomFrom(const MemoryFacts &facts);

// The value in bytes of a "Name:   1234 kB" line of /proc/meminfo or /proc/self/status; -1 when the
// text has no such line.
int64_t KilobyteField(const QByteArray &text, const QByteArray &name);

// The facts of this process and machine, read now.
MemoryFacts MachineMemoryFacts();

// RoomFrom(MachineMemoryFacts()): the probe every run uses unless it is given another.
int64_t AvailableMemoryBytes();

// The probe to use: `probe` when it is set, else the machine's.
int64_t MemoryRoom(const MemoryProbe &probe);

// Hands the memory freed by a large piece of work back to the system. The allocator keeps freed
// blocks for reuse; after a run of many small records a picture-sized share of them would stay with
// the process until it ends.
void ReturnFreedMemory();

} // namespace wc
