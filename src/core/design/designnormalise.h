#pragma once

#include "design/designfile.h"

namespace wc {

// Brings a design read from any form (design file, JSON form) to the shape the program keeps, so that
// one design means the same in every form:
// - a design without bars gets the bars of a new design (`mainData.bars` of them); the bar list then
//   gives the bar count;
// - the course count stays within 1..kMaxCourses and every bar is brought to it as SetCourses does:
//   chain, course states and both course marks are cut, or padded as a new course is;
// - the treatment marks follow the course count;
// - the chart section's boxes show what the bars say: the overlap boxes which bars are drawn, the repeat
//   boxes which are repeated (the reader of each form sets repeatInChart first);
// - the yarn list is never empty; a yarn without an image keeps none of the image-yarn fields, which
//   the design file stores only with an image.
// Running it twice changes nothing.
void NormaliseDesign(DesignData &design);

// After a stored copy of the document replaced the document (undo, redo): the bars take the chart's
// repeat boxes, which the copy does not hold, and the design is normalised as a design read from a file.
void NormaliseRestoredDocument(DesignData &design);

// The records a design is written with: the treatment marks brought to the course count and the chart
// boxes as the bars set them. Every writer stores these, so a file always reads back as it was written.
TTreatment StoredTreatment(const DesignData &design);
DesignChartData StoredChart(const DesignData &design);

} // namespace wc
