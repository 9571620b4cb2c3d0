/*
 * Computes pixel geometry for the measuring figures, formats it in micrometres through the scale
 * k, and runs the click sequence that builds the figures. Click starts an object when none is open
 * and adds points to the open one. Once the object has enough points, Click hands it to Finish,
 * which sets its measured fields and label and closes it. Move only reshapes an open line.
 * SetType, Undo and Clear also close the sequence, so the next click starts a new object.
 */
#include "simulation/capturemeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace wc {

namespace {

// Superscript two, appended after formatting to finish the area unit.
const QChar kSquared(0x00B2);

QString Number(double value)
{
    return QString::number(RoundMeasure(value));
}

QString AreaText(const char *lengthName, double length, double area)
{
    return QStringLiteral("%1 = %2 um, S = %3 um").arg(QLatin1String(lengthName), Number(length), Number(area))
        + kSquared;
}

} // namespace

double Distance(QPoint a, QPoint b)
{
    return std::hypot(double(b.x()) - a.x(), double(b.y()) - a.y());
}

int64_t RoundMeasure(double value)
{
    // NaN and infinities show as 0; the clamp keeps llround inside the range of int64_t.
    if (!std::isfinite(value))
        return 0;
    constexpr double limit = 9.0e18;
    return std::llround(std::clamp(value, -limit, limit));
}

TriangleMeasure MeasureTriangle(QPoint p0, QPoint p1, QPoint p2)
{
    TriangleMeasure t;
    const double dx = double(p2.x()) - p1.x();
    const double dy = double(p2.y()) - p1.y();
    const double length = std::hypot(dx, dy);
    const double ux = length > 0 ? dx / length : 0;
    const double uy = length > 0 ? dy / length : 0;
    // The signed distance of P0's projection along P1→P2. For example, P1 (0,0), P2 (10,0) and P0
    // (3,4) give along 3, foot (3,0), height 4 and area |0 + 40 - 0| / 2 = 20. When P1 and P2
    // coincide, the foot lands on P1.
    const double along = (double(p0.x()) - p1.x()) * ux + (double(p0.y()) - p1.y()) * uy;
    t.foot = QPoint(static_cast<int>(RoundMeasure(p1.x() + ux * along)),
                    static_cast<int>(RoundMeasure(p1.y() + uy * along)));
    t.height = Distance(p0, t.foot);
    const double x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    t.area = std::abs(x1 * (y2 - y0) - x2 * (y1 - y0) - x0 * (y2 - y1)) / 2;
    return t;
}

PolygonMeasure MeasurePolygon(const std::vector<QPoint> &corners)
{
    PolygonMeasure m;
    const size_t n = corners.size();
    // With zero or one corner, both perimeter and area stay 0.
    if (n < 2)
        return m;
    double twiceArea = 0;
    for (size_t i = 0; i < n; ++i) {
        const QPoint a = corners[i];
        // The modulo closes the ring, so with two corners the segment is counted twice. Corners
        // (0,0), (4,0), (4,3) give perimeter 4 + 3 + 5 = 12 and twice the area 12, so the area is
        // 6.
        const QPoint b = corners[(i + 1) % n];
        m.perimeter += Distance(a, b);
        twiceArea += double(a.x()) * b.y() - double(b.x()) * a.y();
    }
    m.area = n < 3 ? 0 : std::abs(twiceArea) / 2;
    return m;
}

CircleMeasure MeasureCircle(QPoint a, QPoint b)
{
    CircleMeasure c;
    // Halves round away from zero: a (0,0) and b (3,4) give centre (2,2) and radius round(2.5) =
    // 3.
    c.centre = QPoint(static_cast<int>(RoundMeasure((double(a.x()) + b.x()) / 2)),
                      static_cast<int>(RoundMeasure((double(a.y()) + b.y()) / 2)));
    c.radius = static_cast<int32_t>(RoundMeasure(Distance(a, b) / 2));
    return c;
}

QString LineLabel(double length, double k)
{
    return Number(length * k) + QStringLiteral(" um");
}

QString TriangleLabel(const TriangleMeasure &triangle, double k)
{
    return AreaText("H", triangle.height * k, triangle.area * k * k);
}

QString PolygonLabel(const PolygonMeasure &polygon, double k)
{
    return AreaText("L", polygon.perimeter * k, polygon.area * k * k);
}

QString CircleLabel(int32_t radius, double k)
{
    const double r = radius;
    // The L value is the diameter 2r, and the area uses the rounded radius rather than the clicked
    // distance.
    return AreaText("L", 2 * r * k, std::numbers::pi * r * r * k * k);
}

void MeasureSession::SetType(MeasureType type)
{
    m_type = type;
    // Leaves an unfinished object in the list; the next click starts a new object of the new type.
    m_open = false;
}

const MeasureObject *MeasureSession::OpenObject() const
{
    return m_open && !m_objects.empty() ? &m_objects.back() : nullptr;
}

bool MeasureSession::Click(QPoint p, bool ctrl)
{
    m_pointer = p;
    if (!m_open) {
        MeasureObject object;
        object.type = m_type;
        object.points.push_back(p);
        // A line starts with both ends at p, so points[1] exists for Move to drag.
        if (m_type == MeasureType::Line)
            object.points.push_back(p);
        m_objects.push_back(std::move(object));
        MeasureObject &added = m_objects.back();
        if (m_type == MeasureType::Point) {
            added.complete = true;
            // A point is complete on its own click and opens no sequence.
            return true;
        }
        if (m_type == MeasureType::Line)
            added.label = LineLabel(0, m_k);
        m_open = true;
        return true;
    }
    MeasureObject &object = m_objects.back();
    switch (object.type) {
    case MeasureType::Line:
        object.points[1] = p;
        break;
    case MeasureType::Triangle:
    case MeasureType::Circle:
        object.points.push_back(p);
        break;
    case MeasureType::Polygon:
        object.points.push_back(p);
        // Without Ctrl, a polygon only gains a corner and stays open.
        if (!ctrl)
            return true;
        break;
    case MeasureType::Point:
        break;
    }
    // A triangle needs three points, and a line or circle needs two. A polygon needs 0, so any
    // Ctrl click finishes it.
    const size_t needed = object.type == MeasureType::Triangle ? 3 : object.type == MeasureType::Polygon ? 0 : 2;
    if (object.points.size() >= needed)
        Finish(object);
    return true;
}

void MeasureSession::Finish(MeasureObject &object)
{
    switch (object.type) {
    case MeasureType::Point:
        break;
    case MeasureType::Line:
        object.label = LineLabel(Distance(object.points[0], object.points[1]), m_k);
        break;
    case MeasureType::Triangle: {
        const TriangleMeasure t = MeasureTriangle(object.points[0], object.points[1], object.points[2]);
        object.foot = t.foot;
        object.label = TriangleLabel(t, m_k);
        break;
    }
    case MeasureType::Polygon:
        object.label = PolygonLabel(MeasurePolygon(object.points), m_k);
        break;
    case MeasureType::Circle: {
        const CircleMeasure c = MeasureCircle(object.points[0], object.points[1]);
        object.centre = c.centre;
        object.radius = c.radius;
        object.label = CircleLabel(c.radius, m_k);
        break;
    }
    }
    // Labels are cut to kMaxMeasureLabel characters.
    object.label.truncate(kMaxMeasureLabel);
    object.complete = true;
    m_open = false;
}

bool MeasureSession::Move(QPoint p)
{
    // Returns false when no object is open or the pointer has not moved. Open figures other than
    // lines still return true, so their rubber band is redrawn.
    if (!m_open || m_objects.empty() || m_pointer == p)
        return false;
    m_pointer = p;
    MeasureObject &object = m_objects.back();
    if (object.type == MeasureType::Line) {
        object.points[1] = p;
        object.label = LineLabel(Distance(object.points[0], p), m_k).left(kMaxMeasureLabel);
    }
    return true;
}

bool MeasureSession::Undo()
{
    // The sequence is closed even when there is nothing to remove.
    m_open = false;
    if (m_objects.empty())
        return false;
    m_objects.pop_back();
    return true;
}

void MeasureSession::Clear()
{
    m_objects.clear();
    m_open = false;
    m_pointer.reset();
}

QString MeasureSession::InfoText() const
{
    if (m_objects.empty())
        return {};
    if (m_objects.back().type != MeasureType::Point)
        return m_objects.back().label;
    // Counts every point object in the list, e.g. "3", not only the trailing run.
    const auto points = std::count_if(m_objects.begin(), m_objects.end(),
                                      [](const MeasureObject &o) { return o.type == MeasureType::Point; });
    return QString::number(points);
}

} // namespace wc
