#pragma once

#include <cstdint>
#include <functional>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Pixel data inside the system's own files (the design-file preview, the simulated picture of a design,
// layer files) is kept as stored blocks. The mode says how a block is laid out:
//   0 (and any mode other than 1 and 2): the raw bytes, no prefix;
//   1: nothing is stored (writing and reading fail);
//   2: an int32 length n, then n bytes. n below the expected size means zlib-compressed bytes;
//      n equal to it means raw bytes (compression did not pay off). n is never larger.
inline constexpr int kBlockPlain = 0;
inline constexpr int kBlockNone = 1;
inline constexpr int kBlockCompressed = 2;

// Writes size bytes from data as one stored block. Mode 2 compresses when that makes the block smaller
// and stores the raw bytes behind the length otherwise, so every picture can be written.
bool WriteBlock(BinaryWriter &out, const void *data, int64_t size, int mode);

// Gives the bytes of one row of a picture, top row first.
using BlockRowSource = std::function<const void *(int64_t row)>;
// Receives the share (0..100) of a block written so far; returning false stops the writing, which
// then fails.
using BlockProgress = std::function<bool(int percent)>;

// Writes `rows` rows as one stored block: each row is `dataBytes` bytes from `row`, followed by zero
// bytes up to `rowBytes`. The result is the block `WriteBlock` makes of the same bytes; mode 2
// compresses row by row, so no copy of the whole block is made and progress can be told as it goes.
bool WriteRowsBlock(BinaryWriter &out, int64_t rows, int64_t dataBytes, int64_t rowBytes, const BlockRowSource &row,
                    int mode, const BlockProgress &progress = {});

// Reads one stored block of exactly size bytes into data. Fails without reading beyond the block when
// the stored length is negative or larger than size (the reader is then marked failed, since the
// position of whatever follows is unknown), when fewer bytes remain than the block needs, or when the
// compressed bytes do not expand to exactly size bytes (the block is skipped; the reader stays usable).
bool ReadBlock(BinaryReader &in, void *data, int64_t size, int mode);

// True when a block of size bytes in the given mode can be present at the reader's position: checked
// before a caller allocates a picture from a width and height read from a file. Reads nothing.
bool StoredBlockFits(const BinaryReader &in, int64_t size, int mode);

} // namespace wc
