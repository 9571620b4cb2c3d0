// Feeds arbitrary bytes to the stored-block reader of pictures: the first bytes choose the picture
// (width and height 1..256, depth 1, 8 or 24) and the block mode, the rest is the block.

#include "imaging/compress.h"
#include "imaging/lmmemory.h"
#include "shell/binaryio.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    static constexpr int kDepths[] = {1, 8, 24};
    const int width = data[0] + 1;
    const int height = data[1] + 1;
    const int bits = kDepths[data[2] % 3];
    const int mode = data[3] % 4;
    wc::BinaryReader in(reinterpret_cast<const char *>(data + 4), int64_t(size - 4));

    const bool fits = wc::TLumoraBitmap::StoredBlockFitsPicture(in, width, height, bits, mode);
    wc::TLumoraBitmap picture;
    if (!picture.Create(width, height, {}, bits))
        return 0;
    const bool read = picture.ReadFromFile(in, mode);
    // A block that reads must have been judged present before.
    if (read && !fits)
        __builtin_trap();
    if (read) {
        wc::BinaryWriter out;
        picture.WriteToFile(out, mode);
    }
    return 0;
}
