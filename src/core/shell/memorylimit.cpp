/*
 * Works out how many bytes new work may still allocate. MemAvailable from /proc/meminfo, VmSize
 * and VmData from /proc/self/status, and the RLIMIT_AS and RLIMIT_DATA soft limits go into
 * MemoryFacts, and RoomFrom takes the smallest room they leave. MemoryRoom uses a given probe
 * instead of these facts when one is set.
 */
#include "shell/memorylimit.h"

#include <QFile>

#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>

namespace wc {

namespace {

QByteArray ReadProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    // Files under /proc report a size of 0: read until the end instead.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

int64_t Limit(int resource)
{
    rlimit limit {};
    // -1 stands for no limit: the call failed, the soft limit is infinite, or it does not fit in
    // int64_t.
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    return limit.rlim_cur > static_cast<rlim_t>(std::numeric_limits<int64_t>::max())
        ? -1
        : static_cast<int64_t>(limit.rlim_cur);
}

} // namespace

int64_t RoomFrom(const MemoryFacts &facts)
{
    int64_t room = std::numeric_limits<int64_t>::max();
    if (facts.available >= 0)
        room = std::min(room, facts.available);
    if (facts.addressSpaceLimit >= 0)
        room = std::min(room, std::max<int64_t>(facts.addressSpaceLimit - facts.addressSpaceUsed, 0));
    if (facts.dataLimit >= 0)
        room = std::min(room, std::max<int64_t>(facts.dataLimit - facts.dataUsed, 0));
    return room;
}

int64_t KilobyteField(const QByteArray &text, const QByteArray &name)
{
    for (const QByteArray &line : text.split('\n')) {
        // The name must be followed directly by a colon, so a longer field name that merely starts
        // with it is skipped.
        if (!line.startsWith(name) || line.size() <= name.size() || line[name.size()] != ':')
            continue;
        QByteArray value = line.mid(name.size() + 1).trimmed();
        int64_t scale = 1;
        if (value.endsWith(" kB")) {
            value.chop(3);
            scale = 1024;
        }
        bool ok = false;
        const qlonglong number = value.trimmed().toLongLong(&ok);
        // "MemAvailable:  2048 kB" gives 2048 × 1024 = 2097152; a negative value, or one that
        // would overflow when scaled, gives -1.
        if (!ok || number < 0 || number > std::numeric_limits<int64_t>::max() / scale)
            return -1;
        return number * scale;
    }
    return -1;
}

MemoryFacts MachineMemoryFacts()
{
    MemoryFacts facts;
    facts.available = KilobyteField(ReadProcFile("/proc/meminfo"), "MemAvailable");
    const QByteArray status = ReadProcFile("/proc/self/status");
    facts.addressSpaceLimit = Limit(RLIMIT_AS);
    // A missing usage line counts as 0, so the limit alone bounds the room.
    facts.addressSpaceUsed = std::max<int64_t>(KilobyteField(status, "VmSize"), 0);
    facts.dataLimit = Limit(RLIMIT_DATA);
    facts.dataUsed = std::max<int64_t>(KilobyteField(status, "VmData"), 0);
    return facts;
}

int64_t AvailableMemoryBytes()
{
    return RoomFrom(MachineMemoryFacts());
}

int64_t MemoryRoom(const MemoryProbe &probe)
{
    return probe ? probe() : AvailableMemoryBytes();
}

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace wc
