#include "shell/textcut.h"

namespace wc {

std::string CutText(const std::string &bytes, size_t maxBytes, const CodePage &codePage)
{
    if (bytes.size() <= maxBytes)
        return bytes;
    const std::string name = codePage.Name();
    if (name != "CP949" && name != "CP936")
        return bytes.substr(0, maxBytes);
    // In both double-byte code pages a byte from 0x81 on starts a two-byte character.
    size_t end = 0;
    while (end < bytes.size()) {
        const size_t length = static_cast<unsigned char>(bytes[end]) >= 0x81 ? 2 : 1;
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return bytes.substr(0, end);
}

} // namespace wc
