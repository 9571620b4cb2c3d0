#pragma once

#include <cstdint>

namespace wc {

// One course of the repeat form: the two positions of a chain link.
struct UnitCode
{
    int32_t from = 0;
    int32_t to = 0;

    friend bool operator==(const UnitCode &, const UnitCode &) = default;
};

} // namespace wc
