/*
 * Paints the capture window's overlays straight into a QImage with a QPainter. Measuring figures
 * are drawn as thin outlines, grid points as filled dots, and a traced path as thick round-capped
 * lines between grid points. Each function does nothing on a null image, and the grid functions
 * also do nothing on an empty grid.
 */
#include "simulation/captureoverlay.h"

#include "simulation/capturegrid.h"
#include "simulation/capturemeasure.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace wc {

namespace {

constexpr int kPointArm = 4;
constexpr int kPathWidth = 10;
const QPoint kLabelOffset(5, -5);

void DrawObject(QPainter &painter, const MeasureObject &object)
{
    const std::vector<QPoint> &p = object.points;
    // An object without points draws nothing, not even its label.
    if (p.empty())
        return;
    switch (object.type) {
    case MeasureType::Point:
        // A cross of two 9-pixel strokes; points return before the label step, so they never show
        // a label.
        painter.drawLine(p[0] - QPoint(kPointArm, 0), p[0] + QPoint(kPointArm, 0));
        painter.drawLine(p[0] - QPoint(0, kPointArm), p[0] + QPoint(0, kPointArm));
        return;
    case MeasureType::Line:
        if (p.size() >= 2)
            painter.drawLine(p[0], p[1]);
        break;
    case MeasureType::Triangle:
        // A finished triangle is drawn closed and shows its height from P0 to the foot; an
        // unfinished one shows only the sides placed so far.
        if (object.complete) {
            painter.drawPolygon(QPolygon(QList<QPoint>(p.begin(), p.end())));
            painter.drawLine(p[0], object.foot);
        } else {
            painter.drawPolyline(QPolygon(QList<QPoint>(p.begin(), p.end())));
        }
        break;
    case MeasureType::Polygon:
        if (object.complete)
            painter.drawPolygon(QPolygon(QList<QPoint>(p.begin(), p.end())));
        else
            painter.drawPolyline(QPolygon(QList<QPoint>(p.begin(), p.end())));
        break;
    case MeasureType::Circle:
        // A circle shows nothing until both ends of its diameter are placed.
        if (object.complete)
            painter.drawEllipse(object.centre, object.radius, object.radius);
        break;
    }
    if (!object.label.isEmpty())
        painter.drawText(p.back() + kLabelOffset, object.label);
}

} // namespace

void DrawMeasureObjects(QImage &image, const MeasureSession &session, const QColor &colour)
{
    if (image.isNull())
        return;
    QPainter painter(&image);
    // Width 0 is Qt's cosmetic pen, one pixel wide; with no brush, the figures stay outlines.
    painter.setPen(QPen(colour, 0));
    painter.setBrush(Qt::NoBrush);
    for (const MeasureObject &object : session.Objects())
        DrawObject(painter, object);
    const MeasureObject *open = session.OpenObject();
    // Lines are skipped because Move already drags their end. An open object always has at least
    // one point from its first click.
    if (open && open->type != MeasureType::Line && session.Pointer())
        painter.drawLine(open->points.back(), *session.Pointer());
}

void DrawCaptureGrid(QImage &image, const CaptureGrid &grid, int radius, const QColor &colour)
{
    if (image.isNull() || grid.Empty())
        return;
    radius = std::max(1, radius);
    QPainter painter(&image);
    // Dots are filled by the brush with no outline and without antialiasing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    for (const QPoint &p : grid.Points())
        painter.drawEllipse(p, radius, radius);
}

void DrawGridPath(QImage &image, const CaptureGrid &grid, const std::vector<GridPathSegment> &path,
                  const QColor &colour)
{
    if (image.isNull() || grid.Empty())
        return;
    auto inside = [&grid](int32_t column, int32_t row) {
        return column >= 0 && column < grid.Wales() && row >= 0 && row < grid.Courses();
    };
    QPainter painter(&image);
    painter.setPen(QPen(colour, kPathWidth, Qt::SolidLine, Qt::RoundCap));
    for (const GridPathSegment &s : path) {
        // Both ends are checked first because At does no bounds check.
        if (inside(s.column0, s.row0) && inside(s.column1, s.row1))
            painter.drawLine(grid.At(s.column0, s.row0), grid.At(s.column1, s.row1));
    }
}

} // namespace wc
