#pragma once

#include "printing/pagemodel.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace wc {

// One painter for every output of the printed sheets: printers, PDF files, the preview and pictures.

// The font families of the sheets, in the order characters look for their glyphs: a Latin sans font
// first (the CJK fonts' own digits do not come back out of a PDF file as text), then the CJK font the
// windows use for Korean, which holds Hangul and Han characters: the Korean titles print with it,
// never as empty boxes. Empty without a GUI application (no fonts).
QStringList SheetFontFamilies();

// Paints one page with `dotsPerMm` device pixels per millimetre, the paper's corner at the painter's
// origin.
void PaintPage(QPainter &painter, const Page &page, double dotsPerMm);

// Paints every page of the sheet on a paged device (a printer or a PDF writer): A4 in the sheet's
// orientation without margins, one page after another. A printer must paint from the paper's corner
// (full-page mode). False, with the cause, when the device cannot be painted on.
bool PaintSheet(const PrintedSheet &sheet, QPagedPaintDevice &device, QString *error);

// One page as a white picture of `dotsPerMm` pixels per millimetre; null when the page does not exist
// or the picture cannot be made.
QImage RenderPage(const PrintedSheet &sheet, int page, double dotsPerMm);

// Writes the sheet as a PDF file through a temporary file that replaces `path` only when everything
// was written. False, with the cause, when it fails; an older file then stays as it was.
bool WriteSheetPdf(const PrintedSheet &sheet, const QString &path, QString *error);

} // namespace wc
