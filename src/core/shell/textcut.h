#pragma once

#include "shell/codepage.h"

#include <cstddef>
#include <string>

namespace wc {

// The longest start of `bytes` (a text in the code page) of at most maxBytes bytes that ends on a
// character boundary: a double-byte character of the Korean and Chinese code pages is never cut in two.
std::string CutText(const std::string &bytes, size_t maxBytes, const CodePage &codePage);

} // namespace wc
