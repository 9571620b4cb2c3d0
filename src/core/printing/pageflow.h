#pragma once

#include "printing/pagemodel.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace wc {

// What every page of a sheet carries at its top: the company-name label (the department), the date,
// the title (with an optional second line) and the design name.
struct SheetHeader
{
    QString title;
    QString subtitle;
    QString company;
    QString designName;
    QString date;
};

// A caption and the text of a filled field beside it.
struct KeyValue
{
    QString caption;
    QString text;
    QString field; // name of the filled field, kept on the page text
};

// A small framed block with a heading and caption/value lines (the blocks of the landscape sheet).
struct TitledBox
{
    QString title;
    std::vector<KeyValue> lines;
};

struct TableColumn
{
    QString heading;
    double weight = 1; // share of the table's width
    Qt::Alignment align = Qt::AlignHCenter;
    QString field; // field name of the cells of this column
};

struct TableBlock
{
    std::vector<TableColumn> columns;
    std::vector<QStringList> rows;
    QString rowGroup; // the cells' field names are "<rowGroup> <row number> <column field>"
    std::vector<QStringList> cellFields; // when given: the field name of each cell instead
};

struct CaptionedImage
{
    QString caption;
    QImage image;
    bool smooth = true;
    QString note; // shown in the frame when there is no picture
};

// Lays the blocks of a sheet out from the top of the page downwards and starts a new page (with the
// header again) when a block does not fit; tables continue on the next page with their headings,
// tall pictures are cut into slices. Finish numbers the pages "n / N".
class PageFlow
{
public:
    PageFlow(const SheetHeader &header, bool landscape);

    void Heading(const QString &text);
    // One line of text over the whole width (long texts are wrapped).
    void Paragraph(const QString &text, double points = 9, bool bold = false, const QString &field = {});
    // Caption and value pairs in `columns` columns; a pair without a caption gives its value the whole
    // column.
    void KeyValues(const std::vector<KeyValue> &pairs, int columns);
    void Boxes(const std::vector<TitledBox> &boxes);
    void Table(const TableBlock &table);
    // Short lines laid out in `columns` columns, column by column; `fields` names the filled field of
    // each line.
    void Lines(const QStringList &lines, int columns, const QStringList &fields = {});
    // Pictures side by side, each fitted into its share of the width and `heightMm`.
    void Images(const std::vector<CaptionedImage> &images, double heightMm);
    // A picture over the whole width; when it is taller than the page it is cut into slices from its
    // bottom up, one page each (a chart's first course prints first).
    void TallImage(const CaptionedImage &image);
    void Gap(double mm);
    // Begins a new page unless the current one is still empty.
    void PageBreak();

    PrintedSheet Finish();

    // Splits a text into lines that fit `widthMm` at `points`, breaking after blanks and "/" (an
    // estimate: Hangul and Han characters count one em wide, others a little over half). Line breaks in
    // the text are kept.
    static QStringList Wrap(const QString &text, double widthMm, double points);

private:
    void NewPage();
    // Room for `height` millimetres; a new page when the current one lacks it.
    void Ensure(double height);
    double Bottom() const;
    double Width() const;
    Page &Current() { return m_sheet.pages.back(); }
    void AddText(const QRectF &box, const QString &text, double points, bool bold, Qt::Alignment align,
                 const QString &field = {});
    void AddFrame(const QRectF &box, const QColor &fill = {});
    void TableHeading(const TableBlock &table, const std::vector<double> &widths);

    SheetHeader m_header;
    PrintedSheet m_sheet;
    double m_y = 0;
    double m_contentTop = 0;
};

} // namespace wc
