/*
 * Each method here uses only the first m_dimension components, which SetDimension clamps to 0 ...
 * 3. Reads outside that range give 0 and writes are ignored. Lowering the dimension does not clear
 * the hidden components, so they come back if it is raised again. Cross writes its result into
 * this vector.
 */
#include "simulation/vector.h"

#include <algorithm>
#include <cmath>

namespace wc {

void Vector::SetDimension(int32_t n)
{
    m_dimension = std::clamp(n, 0, 3);
}

void Vector::Set(int32_t i, double value)
{
    if (i >= 0 && i < m_dimension)
        m_v[i] = value;
}

double Vector::Get(int32_t i) const
{
    return i >= 0 && i < m_dimension ? m_v[i] : 0.0;
}

void Vector::Set3(double x, double y, double z)
{
    m_dimension = 3;
    m_v[0] = x;
    m_v[1] = y;
    m_v[2] = z;
}

double Vector::Length() const
{
    double sum = 0;
    for (int32_t i = 0; i < m_dimension; ++i)
        sum += m_v[i] * m_v[i];
    return std::sqrt(sum);
}

double Vector::Dot(const Vector &other) const
{
    if (m_dimension == 0 || m_dimension != other.m_dimension)
        return 0;
    double sum = 0;
    for (int32_t i = 0; i < m_dimension; ++i)
        sum += m_v[i] * other.m_v[i];
    return sum;
}

void Vector::Cross(const Vector &a, const Vector &b)
{
    if (m_dimension != 3 || a.m_dimension != 3 || b.m_dimension != 3)
        return;
    // All three results go into locals before any is stored, so a or b may be this same vector.
    const double x = a.m_v[1] * b.m_v[2] - a.m_v[2] * b.m_v[1];
    const double y = a.m_v[2] * b.m_v[0] - a.m_v[0] * b.m_v[2];
    const double z = a.m_v[0] * b.m_v[1] - a.m_v[1] * b.m_v[0];
    m_v[0] = x;
    m_v[1] = y;
    m_v[2] = z;
}

void Vector::Scale(double k)
{
    for (int32_t i = 0; i < m_dimension; ++i)
        m_v[i] *= k;
}

void Vector::Normalise()
{
    const double length = Length();
    if (length > 0)
        Scale(1.0 / length);
}

} // namespace wc
