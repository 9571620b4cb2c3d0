// The small files: a yarn file (one yarn entry, also read as a whole yarn file), a cost file and a bar record,
// chosen by the first byte.
#include "document/texlayer.h"
#include "document/yarnlist.h"
#include "production/cost.h"
#include "shell/binaryio.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    wc::BinaryReader in(reinterpret_cast<const char *>(data) + 1, static_cast<int64_t>(size) - 1);
    switch (data[0] % 4) {
    case 0: {
        wc::Yarn yarn;
        wc::ReadYarnEntry(in, yarn);
        // The yarn file reader, with the texts cut on double-byte character boundaries.
        wc::ReadYarnBytes(QByteArray(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size) - 1),
                          yarn, wc::CodePage("CP949"));
        break;
    }
    case 1: {
        wc::CostData cost;
        cost.Read(in);
        break;
    }
    case 2: {
        wc::Tex bar;
        bar.Read(in, 102);
        break;
    }
    default: {
        wc::Tex bar;
        bar.Read(in, 1 + data[0] % 99);
        break;
    }
    }
    return 0;
}
