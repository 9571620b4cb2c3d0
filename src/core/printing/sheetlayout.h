#pragma once

#include "printing/pagemodel.h"
#include "printing/sheetfields.h"

#include <QImage>

#include <vector>

namespace wc {

struct SheetTexts;

// The pictures a sheet prints besides its fields.
struct SheetPictures
{
    QImage simulation; // the simulated fabric; null when the design has none
    std::vector<QImage> charts; // the chart, or one chart per page of the design image
    QImage logo;
};

// Places the filled fields and the pictures of a sheet on pages. Captions come from the language texts;
// the titles are the sheets' own, with the language's wording under a title the language words
// differently.
PrintedSheet LayoutSheet(SheetKind kind, const SheetFields &fields, const SheetPictures &pictures,
                         const SheetTexts &texts);

} // namespace wc
