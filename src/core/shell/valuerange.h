#pragma once

#include <QString>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace wc {

// A 64-bit whole number brought into the 32-bit range: values beyond it stop at its ends instead of
// wrapping.
constexpr int32_t SaturateToInt32(int64_t v)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The whole numbers a field may hold, both ends included.
struct WholeRange
{
    int64_t lo;
    int64_t hi;

    constexpr bool Contains(int64_t v) const { return v >= lo && v <= hi; }
};

// The reals a field may hold, both ends included. Infinities and NaN are never inside.
struct RealRange
{
    double lo;
    double hi;

    constexpr bool Contains(double v) const { return v >= lo && v <= hi; }
};

// A value outside its range: where it is (the key path of the design's JSON form, such as
// "document.yarns[1].count") and what is wrong with it.
struct LimitFault
{
    QString path;
    QString what;

    QString Message() const { return path.isEmpty() ? what : path + QStringLiteral(": ") + what; }
};

// Walks a record and keeps the first value found outside its range. Nested records get a checker for
// their own place: Field("yarns").Item(...) and so on.
class LimitChecker
{
public:
    explicit LimitChecker(std::optional<LimitFault> *first, QString path = {}) : m_first(first), m_path(path) { }

    // The checker of a field that is a record, or of entry i of a list field. An empty key names the
    // place of the checker itself.
    LimitChecker Field(const char *key) const { return LimitChecker(m_first, PathOf(key)); }
    LimitChecker Item(const char *key, int64_t i) const
    {
        return LimitChecker(m_first, PathOf(key) + QStringLiteral("[%1]").arg(i));
    }

    bool Failed() const { return m_first->has_value(); }

    void Whole(const char *key, int64_t value, WholeRange range) const;
    void Real(const char *key, double value, RealRange range) const;
    // Any real, but a finite one.
    void Finite(const char *key, double value) const;
    void Fail(const char *key, const QString &what) const;

private:
    QString PathOf(const char *key) const;

    std::optional<LimitFault> *m_first;
    QString m_path;
};

// The text of a range fault: "0 is out of range (1 to 100)"; "not a finite number" for infinities and NaN.
QString OutOfRangeText(double value, double lo, double hi);
QString OutOfRangeText(int64_t value, int64_t lo, int64_t hi);

} // namespace wc
