#include "imaging/compress.h"

#include "shell/binaryio.h"

#include <zlib.h>

#include <cstring>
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

namespace {

// Tells the share of rows written when it changed; false once the receiver asked to stop.
class RowProgress
{
public:
    RowProgress(const BlockProgress &progress, int64_t rows) : m_progress(progress), m_rows(rows) { }
    bool Report(int64_t done)
    {
        if (!m_progress || m_rows <= 0)
            return true;
        const int percent = static_cast<int>(done * 100 / m_rows);
        if (percent == m_last)
            return true;
        m_last = percent;
        return m_progress(percent);
    }

private:
    const BlockProgress &m_progress;
    int64_t m_rows;
    int m_last = -1;
};

bool WriteRawRows(BinaryWriter &out, int64_t rows, int64_t dataBytes, int64_t rowBytes, const BlockRowSource &row,
                  RowProgress &progress)
{
    for (int64_t y = 0; y < rows; ++y) {
        out.Bytes(row(y), dataBytes);
        out.Zeros(rowBytes - dataBytes);
        if (!progress.Report(y + 1))
            return false;
    }
    return out.Ok();
}

// Deflates the rows into `packed`. False when compression cannot make the block smaller than size
// (or fails), or when the receiver of the progress asked to stop (*stopped is then set).
bool DeflateRows(int64_t rows, int64_t dataBytes, int64_t rowBytes, const BlockRowSource &row, int64_t size,
                 RowProgress &progress, QByteArray *packed, bool *stopped)
{
    z_stream stream {};
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK)
        return false;
    // A row with its padding, when it has any.
    QByteArray padded(rowBytes > dataBytes ? static_cast<qsizetype>(rowBytes) : 0, '\0');
    constexpr qsizetype kChunk = 1 << 16;
    bool ok = true;
    // Feeds one piece of input (or finishes the stream) and collects the output.
    auto pump = [&](const void *data, int64_t length, int flush) {
        stream.next_in = static_cast<Bytef *>(const_cast<void *>(data));
        stream.avail_in = static_cast<uInt>(length);
        do {
            const qsizetype used = packed->size();
            // The block is stored raw unless its compressed form is smaller.
            if (used >= size) {
                ok = false;
                return;
            }
            packed->resize(used + kChunk);
            stream.next_out = reinterpret_cast<Bytef *>(packed->data() + used);
            stream.avail_out = static_cast<uInt>(kChunk);
            const int result = deflate(&stream, flush);
            packed->resize(used + kChunk - static_cast<qsizetype>(stream.avail_out));
            if (result == Z_STREAM_ERROR) {
                ok = false;
                return;
            }
            if (flush == Z_FINISH && result == Z_STREAM_END)
                return;
        } while (stream.avail_out == 0 || stream.avail_in > 0 || flush == Z_FINISH);
    };
    for (int64_t y = 0; ok && y < rows; ++y) {
        if (padded.isEmpty()) {
            pump(row(y), dataBytes, Z_NO_FLUSH);
        } else {
            std::memcpy(padded.data(), row(y), static_cast<size_t>(dataBytes));
            pump(padded.constData(), rowBytes, Z_NO_FLUSH);
        }
        if (ok && !progress.Report(y + 1)) {
            *stopped = true;
            ok = false;
        }
    }
    if (ok)
        pump(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return ok && packed->size() < size;
}

} // namespace

bool WriteRowsBlock(BinaryWriter &out, int64_t rows, int64_t dataBytes, int64_t rowBytes, const BlockRowSource &row,
                    int mode, const BlockProgress &progress)
{
    if (rows < 0 || dataBytes < 0 || rowBytes < dataBytes || (rows > 0 && !row) || mode == kBlockNone)
        return false;
    if (rowBytes > 0 && rows > std::numeric_limits<int64_t>::max() / rowBytes)
        return false;
    const int64_t size = rows * rowBytes;
    RowProgress told(progress, rows);
    if (mode != kBlockCompressed)
        return WriteRawRows(out, rows, dataBytes, rowBytes, row, told);
    if (size > std::numeric_limits<int32_t>::max())
        return false;

    QByteArray packed;
    bool stopped = false;
    if (DeflateRows(rows, dataBytes, rowBytes, row, size, told, &packed, &stopped)) {
        out.I32(static_cast<int32_t>(packed.size()));
        out.Bytes(packed.constData(), packed.size());
        return out.Ok();
    }
    if (stopped)
        return false;
    // Compression did not pay off: the raw rows behind the length.
    packed = QByteArray();
    out.I32(static_cast<int32_t>(size));
    RowProgress again(progress, rows);
    return WriteRawRows(out, rows, dataBytes, rowBytes, row, again);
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
