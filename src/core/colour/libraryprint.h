#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;

namespace wc {

// Printed colour libraries are laid out in units of 1/160 inch: a page is the printer's printable area
// at 160 dots per inch.
inline constexpr int kLibraryPrintDpi = 160;

// A font of a size in points as the printed library pages give them (points of a 96 dots per inch
// canvas: size 12 is 16 dots high on the page).
QFont LibraryPrintFont(int points);
// The page title: blue, size 15, centred at the top.
void DrawLibraryTitle(QPainter &painter, const QSize &pageSize, const QString &title);

// The chip sizes of a printed library.
enum class ChipSize { Small = 0, Medium = 1, Large = 2 };

// The grid of a printed user colour library page (units of 1/160 inch from the page's top left):
// chip (column c, row r) has its swatch at (c × columnPitch + swatchLeft, r × rowPitch + swatchTop),
// swatchWidth × swatchHeight, and a white label 35 units high below it.
struct UserPrintLayout
{
    int columns;
    int rows;
    int columnPitch;
    int rowPitch;
    int swatchLeft;
    int swatchWidth;
    int swatchTop;
    int swatchHeight;

    int PerPage() const { return columns * rows; }
};

// Small 10 × 14, Medium 10 × 10, Large 5 × 7 colours a page.
const UserPrintLayout &UserLibraryLayout(ChipSize size);
// ⌈entries ÷ colours a page⌉, at least 1.
int UserLibraryPageCount(int entries, ChipSize size);
// The swatch of the i-th colour of a page.
QRect UserLibrarySwatch(ChipSize size, int i);

// One colour as printed: its swatch colour and the texts under it (the name of a user colour, the
// values of the chooser's tags of a DTP colour).
struct PrintChip
{
    QColor color;
    QStringList texts;
};

// Draws page `page` (from 0) of a user colour library on a page of `pageSize` units: the title, the
// chips of that page and the footer with the library path and the page number.
void PaintUserLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<PrintChip> &chips,
                          ChipSize size, int page, const QString &libraryPath);
// "User Color Library - " and the path.
QString UserLibraryDocumentTitle(const QString &libraryPath);

// A printed DTP library: strips of 7 swatches headed "<n>", each swatch with one line per chooser tag.
// The number of strips a page holds follows from the page height; Medium prints as Large.
int DtpStripsPerPage(const QSize &pageSize, ChipSize size, int textLines);
int DtpLibraryPageCount(int colors, const QSize &pageSize, ChipSize size, int textLines);
void PaintDtpLibraryPage(QPainter &painter, const QSize &pageSize, const std::vector<PrintChip> &chips,
                         ChipSize size, int page, const QString &libraryName);
// "DTP Color Library - " and the library name.
QString DtpLibraryDocumentTitle(const QString &libraryName);

} // namespace wc
