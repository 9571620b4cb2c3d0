#pragma once

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace wc {

// A printed sheet as pages of positioned texts, pictures, lines and boxes. Every position and size is
// in millimetres from the top-left corner of the paper, so one sheet paints the same on a printer, a
// PDF file, the preview and a picture.

inline constexpr double kA4Width = 210.0;
inline constexpr double kA4Height = 297.0;

struct PageText
{
    QRectF box;
    QString text;
    double points = 9; // font size
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // A line that does not fit the box's width is drawn with a smaller font (down to half the size)
    // rather than cut.
    QString field; // the filled field the text shows, empty for fixed captions
};

struct PageImage
{
    QRectF box;
    QImage image;
    // Point-paper charts keep their cells sharp; photographs of the fabric are smoothed.
    bool smooth = true;
};

struct PageLine
{
    QLineF line;
    double width = 0.2;
};

struct PageBox
{
    QRectF box;
    QColor fill; // invalid: not filled
    double border = 0; // 0: no border
};

struct Page
{
    std::vector<PageBox> boxes; // painted first
    std::vector<PageImage> images;
    std::vector<PageLine> lines;
    std::vector<PageText> texts; // painted last
};

struct PrintedSheet
{
    QString title;
    bool landscape = false;
    std::vector<Page> pages;

    QSizeF PaperSize() const { return landscape ? QSizeF(kA4Height, kA4Width) : QSizeF(kA4Width, kA4Height); }
    // Every text of every page in page order, for checks and searches.
    QStringList AllTexts() const;
};

} // namespace wc
