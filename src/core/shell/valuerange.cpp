/*
 * Formats range faults for whole and real values. LimitChecker builds dotted key paths and records
 * only the first fault, in the shared optional that all its checkers point to.
 */
#include "shell/valuerange.h"

#include <QLocale>

#include <cmath>

namespace wc {

namespace {

QString Shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QString OutOfRangeText(double value, double lo, double hi)
{
    // Non-finite values ignore the range, which is why Finite can pass 0 and 0.
    if (!std::isfinite(value))
        return QStringLiteral("not a finite number");
    return QStringLiteral("%1 is out of range (%2 to %3)").arg(Shortest(value), Shortest(lo), Shortest(hi));
}

QString OutOfRangeText(int64_t value, int64_t lo, int64_t hi)
{
    return QStringLiteral("%1 is out of range (%2 to %3)").arg(value).arg(lo).arg(hi);
}

QString LimitChecker::PathOf(const char *key) const
{
    const QString k = QString::fromLatin1(key);
    // Path "document" and key "yarns" give "document.yarns"; if either side is empty, the result
    // is just the other.
    if (k.isEmpty() || m_path.isEmpty())
        return m_path + k;
    return m_path + QLatin1Char('.') + k;
}

void LimitChecker::Fail(const char *key, const QString &what) const
{
    // Later faults are dropped, so the first one found stays reported.
    if (!Failed())
        *m_first = LimitFault {PathOf(key), what};
}

void LimitChecker::Whole(const char *key, int64_t value, WholeRange range) const
{
    if (!range.Contains(value))
        Fail(key, OutOfRangeText(value, range.lo, range.hi));
}

void LimitChecker::Real(const char *key, double value, RealRange range) const
{
    if (!range.Contains(value))
        Fail(key, OutOfRangeText(value, range.lo, range.hi));
}

void LimitChecker::Finite(const char *key, double value) const
{
    if (!std::isfinite(value))
        Fail(key, OutOfRangeText(value, 0, 0));
}

} // namespace wc
