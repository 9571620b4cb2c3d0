#pragma once

#include "lapping/gridpath.h"

#include <QColor>
#include <QImage>

namespace wc {

class CaptureGrid;
class MeasureSession;

// What the capture window draws over its picture, on the copy it shows (24-bit or any format a
// painter takes).

// The measuring objects, one pixel wide, each label beside the object's last point; a rubber band
// from the last point of an unfinished triangle, polygon or circle to the pointer.
void DrawMeasureObjects(QImage &image, const MeasureSession &session, const QColor &colour);

// The grid points as dots of `radius` pixels (at least 1).
void DrawCaptureGrid(QImage &image, const CaptureGrid &grid, int radius, const QColor &colour);

// The traced path: lines 10 pixels wide between the grid points the segments name (segments naming
// points outside the grid are skipped).
void DrawGridPath(QImage &image, const CaptureGrid &grid, const std::vector<GridPathSegment> &path,
                  const QColor &colour);

} // namespace wc
