#include "lapping/chartsymbol.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace wc {

namespace {

struct Pen
{
    std::vector<LinePoint> &out;

    void To(double x, double y)
    {
        const LinePoint p {static_cast<int64_t>(std::floor(x)), static_cast<int64_t>(std::floor(y))};
        if (out.empty() || !(out.back() == p))
            out.push_back(p);
    }
};

// An arc of the circle of radius r around (cx, cy) from angle a0 to angle a1 (degrees, counter-clockwise
// on the screen, 0 = right, 90 = top). The start point is not emitted (the pen is already there); the
// end point is (endX, endY), one of the named points of the symbol.
void Arc(Pen &pen, double cx, double cy, double r, double a0, double a1, double endX, double endY)
{
    const double span = (a1 - a0) * std::numbers::pi / 180.0;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(span) * r / 2.0)));
    for (int k = 1; k < steps; ++k) {
        const double a = (a0 + (a1 - a0) * k / steps) * std::numbers::pi / 180.0;
        pen.To(cx + r * std::cos(a), cy - r * std::sin(a));
    }
    pen.To(endX, endY);
}

} // namespace

void AppendCourseSymbol(std::vector<LinePoint> &out, const CourseSymbolInput &input, int32_t cellWidth,
                        int32_t cellHeight)
{
    const ChainLink &l = input.link;
    const double cw = cellWidth;
    const double r = cw / 4.0;
    const double k = kLoopDiagonal * r;
    const double y = -1.0 - cellHeight * 0.5;
    auto edge = [&](int64_t column) { return -1.0 - cw * static_cast<double>(column); };
    auto centre = [&](int64_t column) { return edge(column) - cw / 2.0; };
    Pen pen {out};

    const int64_t lo = std::min({l.from, l.to, l.exit});
    const int64_t hi = std::max({l.from, l.to, l.exit});
    if (lo == hi) {
        // Laid in: a tick on the needle line.
        pen.To(edge(l.from), y + r);
        pen.To(edge(l.from), y - r);
        return;
    }

    const bool dir = l.from >= l.to;
    // The near side is the side the overlap starts from: left (-) when the bar moves to lower
    // positions, which lie further right.
    const double s = dir ? -1.0 : 1.0;
    const double sideAngle = dir ? 180.0 : 0.0;
    const double farAngle = dir ? 0.0 : 180.0;
    const double upperDiagonal = dir ? 135.0 : 45.0;
    const double lowerDiagonal = dir ? 225.0 : -45.0;

    // Entry arc.
    const int64_t entryColumn = l.from < l.to ? int64_t(l.from) : int64_t(l.from) - 1;
    const double ex = centre(entryColumn);
    if (input.firstCourse || l.from == input.prevExit) {
        pen.To(ex + s * r, y);
        Arc(pen, ex, y, r, sideAngle, 90.0, ex, y - r);
    } else {
        const bool fromAbove = l.from >= (lo + hi) / 2.0 ? input.prevTo >= l.from : l.from >= input.prevTo;
        if (fromAbove) {
            pen.To(ex + s * r, y - 0.4 * r);
            pen.To(ex + s * k, y - k);
            Arc(pen, ex, y, r, upperDiagonal, 90.0, ex, y - r);
        } else {
            pen.To(ex + s * 0.4 * r, y + r);
            pen.To(ex + s * k, y + k);
            Arc(pen, ex, y, r, lowerDiagonal, 90.0, ex, y - r);
        }
    }

    // Along the top to the exit column, then the exit arc.
    const int64_t exitColumn = l.from < l.to ? int64_t(l.to) - 1 : int64_t(l.to);
    const double xx = centre(exitColumn);
    pen.To(xx, y - r);
    if (l.to == l.exit) {
        Arc(pen, xx, y, r, 90.0, farAngle, xx - s * r, y);
    } else if (input.nextFrom == l.exit) {
        Arc(pen, xx, y, r, 90.0, sideAngle, xx + s * r, y);
    } else {
        Arc(pen, xx, y, r, 90.0, lowerDiagonal, xx + s * k, y + k);
        pen.To(xx + s * r, y + 0.4 * r);
    }
}

} // namespace wc
