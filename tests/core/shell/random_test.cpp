/*
 * Checks that the seeded generator repeats its sequence for one seed, changes it for another, and
 * keeps values in range.
 */
#include "shell/random.h"

#include <gtest/gtest.h>

namespace wc {
namespace {

TEST(Random, SameSeedSameSequenceAndValuesInRange)
{
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int32_t x = a.Below(10);
        EXPECT_EQ(x, b.Below(10));
        differs |= x != c.Below(10);
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 10);
        const double u = a.Unit();
        EXPECT_EQ(u, b.Unit());
        // c draws too, so all three generators stay in step for the next Below comparison.
        c.Unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
    EXPECT_TRUE(differs);
    // A bound of zero or below yields 0.
    EXPECT_EQ(a.Below(0), 0);
    EXPECT_EQ(a.Below(-3), 0);
}

} // namespace
} // namespace wc
