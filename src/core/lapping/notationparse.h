#pragma once

#include "lapping/notationfault.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// One course as read from a line-form or compact-form text.
struct ParsedCourse
{
    int32_t from = 0;
    std::optional<int32_t> to; // missing when a line gives only the first position
    int32_t index = 0; // character index where the course starts in the text

    friend bool operator==(const ParsedCourse &, const ParsedCourse &) = default;
};

// The courses read from a text, or the first fault (then `courses` is empty).
struct NotationParse
{
    std::vector<ParsedCourse> courses;
    NotationFault fault;

    bool Ok() const { return fault.Ok(); }
};

} // namespace wc
