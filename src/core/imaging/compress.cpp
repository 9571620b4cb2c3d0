#include "imaging/compress.h"

#include "shell/binaryio.h"

#include <zlib.h>

#include <limits>
#include <memory>
#include <new>

namespace wc {

namespace {

// Deflate never expands data by more than this factor, so a compressed length n can only stand for a
// block of at most n times this many bytes (plus the stream's fixed overhead).
constexpr int64_t kMaxExpansion = 1032;

bool WriteRaw(BinaryWriter &out, const void *data, int64_t size)
{
    out.Bytes(data, size);
    return out.Ok();
}

} // namespace

bool WriteBlock(BinaryWriter &out, const void *data, int64_t size, int mode)
{
    if (size < 0 || (size > 0 && !data) || mode == kBlockNone)
        return false;
    if (mode != kBlockCompressed)
        return WriteRaw(out, data, size);
    if (size > std::numeric_limits<int32_t>::max())
        return false;

    // The compressed stream is the same whatever room it is given, so one attempt with room for any
    // result decides between compressed and raw exactly as trying ever larger targets would.
    uLongf packedLength = compressBound(static_cast<uLong>(size));
    std::unique_ptr<Bytef[]> packed(new (std::nothrow) Bytef[packedLength]);
    const bool compressed = packed
        && compress(packed.get(), &packedLength, static_cast<const Bytef *>(data), static_cast<uLong>(size)) == Z_OK
        && static_cast<int64_t>(packedLength) < size;
    if (!compressed) {
        out.I32(static_cast<int32_t>(size));
        return WriteRaw(out, data, size);
    }
    out.I32(static_cast<int32_t>(packedLength));
    return WriteRaw(out, packed.get(), static_cast<int64_t>(packedLength));
}

bool ReadBlock(BinaryReader &in, void *data, int64_t size, int mode)
{
    if (size < 0 || (size > 0 && !data) || mode == kBlockNone || in.Failed())
        return false;
    if (mode != kBlockCompressed)
        return in.CheckCount(size, 1) && in.Bytes(data, size);

    const int32_t stored = in.I32();
    if (in.Failed())
        return false;
    if (stored < 0 || stored > size) {
        in.Fail();
        return false;
    }
    if (stored == size)
        return in.CheckCount(size, 1) && in.Bytes(data, size);

    if (!in.CheckCount(stored, 1))
        return false;
    const QByteArray packed = in.ByteArray(stored);
    if (in.Failed())
        return false;
    uLongf unpackedLength = static_cast<uLongf>(size);
    const int result = uncompress(static_cast<Bytef *>(data), &unpackedLength,
                                  reinterpret_cast<const Bytef *>(packed.constData()), static_cast<uLong>(stored));
    return result == Z_OK && static_cast<int64_t>(unpackedLength) == size;
}

bool StoredBlockFits(const BinaryReader &in, int64_t size, int mode)
{
    if (size < 0 || mode == kBlockNone || in.Failed())
        return false;
    if (mode != kBlockCompressed)
        return in.Remaining() >= size;
    BinaryReader probe = in;
    const int64_t stored = probe.I32();
    if (probe.Failed() || stored < 0 || stored > size || probe.Remaining() < stored)
        return false;
    return stored == size || size <= (stored + 1) * kMaxExpansion;
}

} // namespace wc
