#pragma once

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace wc {

// Measuring on a picture of a fabric: points, lines, triangles, polygons and circles placed with the
// mouse, their sizes shown in micrometres by the calibration k (micrometres per picture pixel).

// The kinds of measuring object, with the numbers they have always had.
enum class MeasureType : int32_t { Point = 0, Line = 1, Triangle = 2, Circle = 4, Polygon = 6 };

// The order of the object list ("POINT", "LINE", "TRIANGLE", "POLYGON", "CIRCLE").
inline constexpr std::array<MeasureType, 5> kMeasureTypes
    = {MeasureType::Point, MeasureType::Line, MeasureType::Triangle, MeasureType::Polygon, MeasureType::Circle};

// A label holds at most this many characters.
inline constexpr int kMaxMeasureLabel = 127;

// Length of the segment a-b in pixels.
double Distance(QPoint a, QPoint b);
// A measured value as shown: rounded to the nearest whole number, halves away from zero.
int64_t RoundMeasure(double value);

// The height of a triangle P0 P1 P2 over the side P1 P2: with d the unit vector from P1 to P2 (0 when
// they coincide), the foot is P1 + d x ((P0 - P1) . d), rounded; the height is |P0 - foot|; the area is
// |x1 (y2 - y0) - x2 (y1 - y0) - x0 (y2 - y1)| / 2.
struct TriangleMeasure
{
    QPoint foot;
    double height = 0;
    double area = 0;
};
TriangleMeasure MeasureTriangle(QPoint p0, QPoint p1, QPoint p2);

// A closed polygon: the sum of its side lengths (the last corner joined to the first) and its area by
// the shoelace formula. A single corner has no perimeter; fewer than three corners have no area.
struct PolygonMeasure
{
    double perimeter = 0;
    double area = 0;
};
PolygonMeasure MeasurePolygon(const std::vector<QPoint> &corners);

// A circle over the diameter a-b: the rounded midpoint and radius round(|a - b| / 2).
struct CircleMeasure
{
    QPoint centre;
    int32_t radius = 0;
};
CircleMeasure MeasureCircle(QPoint a, QPoint b);

// The labels, with every length multiplied by k and every area by k x k, rounded:
// "938 um"; "H = 12 um, S = 340 um²"; "L = 80 um, S = 400 um²" (polygon perimeter, circle diameter).
QString LineLabel(double length, double k);
QString TriangleLabel(const TriangleMeasure &triangle, double k);
QString PolygonLabel(const PolygonMeasure &polygon, double k);
QString CircleLabel(int32_t radius, double k);

// One measuring object in drawing order.
struct MeasureObject
{
    MeasureType type = MeasureType::Point;
    // Point: the point; line: the two ends; triangle: the corners placed so far; polygon: its corners;
    // circle: the ends of the diameter placed so far.
    std::vector<QPoint> points;
    bool complete = false; // a polygon is complete once closed
    QPoint foot; // triangle: foot of the height
    QPoint centre; // circle
    int32_t radius = 0; // circle
    QString label; // drawn beside the object (lines show their running length while they follow)
};

// The measuring objects of a picture and the click sequence that places them. The objects' labels use
// k as it was when they were finished.
class MeasureSession
{
public:
    MeasureType Type() const { return m_type; }
    // Another kind of object: the click sequence starts again (an unfinished object stays as drawn).
    void SetType(MeasureType type);
    double Scale() const { return m_k; }
    void SetScale(double k) { m_k = k; }

    // A left click at p, with ctrl when Ctrl is held (closes a polygon). True when the objects changed.
    bool Click(QPoint p, bool ctrl);
    // The pointer moved to p: the free end of a started line follows it. True when that changed what
    // is drawn (the rubber band of other unfinished figures included).
    bool Move(QPoint p);
    // Removes the last object; the click sequence starts again. False when there is none.
    bool Undo();
    void Clear();

    const std::vector<MeasureObject> &Objects() const { return m_objects; }
    // The object still taking clicks, if any.
    const MeasureObject *OpenObject() const;
    // Where the pointer was last, while an object is open (for the rubber band from its last point).
    std::optional<QPoint> Pointer() const { return OpenObject() ? m_pointer : std::nullopt; }
    // The number of points when the last object is a point, else the last object's label.
    QString InfoText() const;

private:
    void Finish(MeasureObject &object);

    std::vector<MeasureObject> m_objects;
    MeasureType m_type = MeasureType::Point;
    bool m_open = false;
    double m_k = 0;
    std::optional<QPoint> m_pointer;
};

} // namespace wc
