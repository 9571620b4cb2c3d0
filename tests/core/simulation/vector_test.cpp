/*
 * Tests that Vector operations respect its dimension: writes past it are dropped, reads past it
 * give 0, a dot product of vectors with different dimensions gives 0, and a cross product needs a
 * three-dimensional target. It then checks the cross product, normalising and scaling with actual
 * numbers.
 */
#include "simulation/vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

TEST(Vector, DimensionGuardsEveryOperation)
{
    Vector v;
    EXPECT_EQ(v.Dimension(), 0);
    EXPECT_EQ(v.Length(), 0);
    v.Set(0, 5); // ignored: no component in use
    EXPECT_EQ(v.Get(0), 0);
    v.SetDimension(2);
    v.Set(0, 3);
    v.Set(1, 4);
    v.Set(2, 99); // beyond the dimension
    EXPECT_EQ(v.Get(2), 0);
    // Only components 0 and 3, 1 and 4 count, so the length is sqrt(9 + 16) = 5; the write at
    // index 2 left nothing behind.
    EXPECT_EQ(v.Length(), 5);
    Vector w;
    w.Set3(1, 1, 1);
    EXPECT_EQ(v.Dot(w), 0) << "dimensions differ";
    Vector a, b, c;
    a.Set3(1, 0, 0);
    b.Set3(0, 1, 0);
    c.Cross(a, b); // c has dimension 0: nothing happens
    EXPECT_EQ(c.Length(), 0);
    c.SetDimension(3);
    c.Cross(a, b);
    EXPECT_EQ(c.Get(2), 1);
    EXPECT_EQ(c.Dot(c), 1);
}

TEST(Vector, CrossScaleAndNormalise)
{
    Vector across, along, n;
    across.Set3(1, 0, 0.5);
    along.Set3(0, 1, -0.25);
    n.SetDimension(3);
    n.Cross(across, along);
    // (1, 0, 0.5) x (0, 1, -0.25): x = 0 x -0.25 - 0.5 x 1 = -0.5, y = 0.5 x 0 - 1 x -0.25 = 0.25,
    // z = 1 x 1 - 0 x 0 = 1.
    EXPECT_DOUBLE_EQ(n.Get(0), -0.5);
    EXPECT_DOUBLE_EQ(n.Get(1), 0.25);
    EXPECT_DOUBLE_EQ(n.Get(2), 1);
    n.Normalise();
    EXPECT_NEAR(n.Length(), 1, 1e-15);
    n.Scale(3);
    EXPECT_NEAR(n.Length(), 3, 1e-14);
    Vector zero;
    zero.Set3(0, 0, 0);
    // Normalising a zero vector leaves it at length 0 and does not produce NaN components.
    zero.Normalise();
    EXPECT_EQ(zero.Length(), 0);
}

} // namespace
} // namespace wc
