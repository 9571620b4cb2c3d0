#pragma once

#include <cstdint>

namespace wc {

// A real vector of up to three components, used for the light of the height-field effects. Components
// at or beyond the dimension read as 0 and ignore writes; operations on mismatched dimensions do
// nothing (dot gives 0).
class Vector
{
public:
    Vector() = default;

    void SetDimension(int32_t n);
    int32_t Dimension() const { return m_dimension; }
    void Set(int32_t i, double value);
    double Get(int32_t i) const;
    void Set3(double x, double y, double z);

    double Length() const;
    double Dot(const Vector &other) const;
    // this := a x b, only when all three have dimension 3.
    void Cross(const Vector &a, const Vector &b);
    void Scale(double k);
    // Divides by the length when the length is above 0.
    void Normalise();

private:
    double m_v[3] = {0, 0, 0};
    int32_t m_dimension = 0;
};

} // namespace wc
