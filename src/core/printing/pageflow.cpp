/*
 * Lays out a printed sheet from top to bottom in millimetres. A cursor m_y moves down the current
 * page as headings, paragraphs, key-value grids, boxes, tables, line lists and images are added to
 * it as text, frame, line and image items. Each block first calls Ensure with the height it needs,
 * which starts a new page through NewPage when the block would cross Bottom; NewPage draws the
 * header again and puts m_y at m_contentTop. Finish must come last: it stamps every page with its
 * number out of the total and returns the sheet.
 */
#include "printing/pageflow.h"

#include <algorithm>
#include <cmath>

namespace wc {

namespace {

// Distances here are millimetres; text sizes given to AddText are points.
constexpr double kMargin = 12;
constexpr double kFooter = 10; // room for the page number
// One point is 1/72 inch, about 0.353 mm.
constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kRow = 5; // one line of body text
constexpr double kTableHeading = 6;
constexpr double kGap = 3;
constexpr double kBorder = 0.15;
const QColor kHeadingFill(225, 225, 225);

// Estimated width of one character in em.
double CharacterWidth(QChar c)
{
    // Code points in the listed ranges count as a full em and every other character as 0.56 em.
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x11FF) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
        || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFF60);
    // Wrap breaks a line after any character wider than 0.9 em, which is after every wide one.
    return wide ? 1.0 : 0.56;
}

} // namespace

// NewPage runs at once so that a page and its header exist before any block is added.
PageFlow::PageFlow(const SheetHeader &header, bool landscape) : m_header(header)
{
    m_sheet.title = header.title;
    m_sheet.landscape = landscape;
    NewPage();
}

double PageFlow::Width() const
{
    return m_sheet.PaperSize().width() - 2 * kMargin;
}

double PageFlow::Bottom() const
{
    // The lowest y content may reach; the footer band for the page number and the bottom margin
    // lie below it.
    return m_sheet.PaperSize().height() - kMargin - kFooter;
}

void PageFlow::AddText(const QRectF &box, const QString &text, double points, bool bold, Qt::Alignment align,
                       const QString &field)
{
    PageText t;
    t.box = box;
    t.text = text;
    t.points = points;
    t.bold = bold;
    // Vertical centring is always added, so callers pass only the horizontal alignment.
    t.align = align | Qt::AlignVCenter;
    t.field = field;
    Current().texts.push_back(std::move(t));
}

void PageFlow::AddFrame(const QRectF &box, const QColor &fill)
{
    Current().boxes.push_back({box, fill, kBorder});
}

void PageFlow::NewPage()
{
    // The header is laid out from the top margin. Without a subtitle the rule lies at 12 + 6 + 10
    // + 6 = 34 mm and content starts at 37 mm; a subtitle moves both down by 6 mm.
    m_sheet.pages.emplace_back();
    const double w = Width();
    double y = kMargin;
    AddText({kMargin, y, w / 2, kRow}, m_header.company, 9, false, Qt::AlignLeft, QStringLiteral("Company"));
    AddText({kMargin + w / 2, y, w / 2, kRow}, m_header.date, 9, false, Qt::AlignRight, QStringLiteral("Date"));
    y += kRow + 1;
    AddText({kMargin, y, w, 10}, m_header.title, 18, true, Qt::AlignHCenter, QStringLiteral("Title"));
    y += 10;
    if (!m_header.subtitle.isEmpty()) {
        AddText({kMargin, y, w, 6}, m_header.subtitle, 11, false, Qt::AlignHCenter, QStringLiteral("Subtitle"));
        y += 6;
    }
    AddText({kMargin, y, w, kRow}, m_header.designName, 10, true, Qt::AlignRight, QStringLiteral("DesignName"));
    y += kRow + 1;
    Current().lines.push_back({QLineF(kMargin, y, kMargin + w, y), 0.4});
    m_y = m_contentTop = y + kGap;
}

void PageFlow::Ensure(double height)
{
    // No break happens on a page with nothing below its header, so a block taller than a page is
    // placed on that empty page and runs past Bottom instead of asking for one new page after
    // another.
    if (m_y + height > Bottom() && m_y > m_contentTop)
        NewPage();
}

void PageFlow::PageBreak()
{
    // An empty page is kept, so two breaks in a row give only one new page.
    if (m_y > m_contentTop)
        NewPage();
}

void PageFlow::Gap(double mm)
{
    m_y += mm;
}

void PageFlow::Heading(const QString &text)
{
    // Reserves room for the heading plus three body rows (21 mm) but moves down by only 7 mm.
    Ensure(kRow + 1 + 3 * kRow); // never alone at the foot of a page
    AddText({kMargin, m_y, Width(), kRow + 1}, text, 10, true, Qt::AlignLeft);
    m_y += kRow + 2;
}

void PageFlow::Paragraph(const QString &text, double points, bool bold, const QString &field)
{
    // The line height is 1.5 times the font size but at least one body row: 10 pt gives 5.29 mm,
    // and 9 pt gives 4.76 mm, so 5 mm. Each wrapped line is checked on its own, so a paragraph may
    // break across pages.
    const double height = std::max(kRow, points * kMillimetresPerPoint * 1.5);
    for (const QString &line : Wrap(text, Width(), points)) {
        Ensure(height);
        AddText({kMargin, m_y, Width(), height}, line, points, bold, Qt::AlignLeft, field);
        m_y += height;
    }
}

void PageFlow::KeyValues(const std::vector<KeyValue> &pairs, int columns)
{
    columns = std::max(columns, 1);
    const double columnWidth = Width() / columns;
    // Pairs fill the grid row by row, so pair i lands in row i / columns and column i % columns; 5
    // pairs in 2 columns make 3 rows, the last holding one pair.
    const size_t rows = (pairs.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns);
    for (size_t r = 0; r < rows; ++r) {
        Ensure(kRow + 0.5);
        for (int c = 0; c < columns; ++c) {
            const size_t i = r * static_cast<size_t>(columns) + static_cast<size_t>(c);
            if (i >= pairs.size())
                break;
            const double x = kMargin + c * columnWidth;
            // A caption takes 45% of the column and makes the text bold, while without one the
            // text takes the whole column; the text ends at 98% of the column, leaving a small gap
            // before the next.
            const double captionWidth = pairs[i].caption.isEmpty() ? 0 : columnWidth * 0.45;
            if (captionWidth > 0)
                AddText({x, m_y, captionWidth, kRow}, pairs[i].caption, 8.5, false, Qt::AlignLeft);
            AddText({x + captionWidth, m_y, columnWidth * 0.98 - captionWidth, kRow}, pairs[i].text, 9,
                    captionWidth > 0, Qt::AlignLeft, pairs[i].field);
        }
        m_y += kRow + 0.5;
    }
    m_y += kGap;
}

void PageFlow::Boxes(const std::vector<TitledBox> &boxes)
{
    if (boxes.empty())
        return;
    // All boxes share the height of the box with the most lines, plus the heading and 2 mm.
    size_t lines = 0;
    for (const TitledBox &box : boxes)
        lines = std::max(lines, box.lines.size());
    const double height = kTableHeading + static_cast<double>(lines) * kRow + 2;
    Ensure(height);
    // Boxes split the width equally with kGap between neighbours: three boxes on 180 mm are (180 -
    // 6) / 3 = 58 mm wide.
    const double boxWidth
        = (Width() - kGap * static_cast<double>(boxes.size() - 1)) / static_cast<double>(boxes.size());
    for (size_t b = 0; b < boxes.size(); ++b) {
        const double x = kMargin + static_cast<double>(b) * (boxWidth + kGap);
        // The filled heading frame and the outer frame both start at m_y; the outer one spans the
        // whole box height.
        AddFrame({x, m_y, boxWidth, kTableHeading}, kHeadingFill);
        AddFrame({x, m_y, boxWidth, height});
        AddText({x + 1, m_y, boxWidth - 2, kTableHeading}, boxes[b].title, 9, true, Qt::AlignHCenter);
        double y = m_y + kTableHeading + 1;
        for (const KeyValue &line : boxes[b].lines) {
            // Each line puts its caption in the left half and its value, right-aligned and bold,
            // in the right half.
            AddText({x + 1.5, y, boxWidth * 0.5 - 1.5, kRow}, line.caption, 8, false, Qt::AlignLeft);
            AddText({x + boxWidth * 0.5, y, boxWidth * 0.5 - 1.5, kRow}, line.text, 8.5, true, Qt::AlignRight,
                    line.field);
            y += kRow;
        }
    }
    m_y += height + kGap;
}

// widths needs one entry per column; the 6 mm heading row moves the cursor down past itself.
void PageFlow::TableHeading(const TableBlock &table, const std::vector<double> &widths)
{
    double x = kMargin;
    for (size_t c = 0; c < table.columns.size(); ++c) {
        AddFrame({x, m_y, widths[c], kTableHeading}, kHeadingFill);
        AddText({x + 0.5, m_y, widths[c] - 1, kTableHeading}, table.columns[c].heading, 8, true, Qt::AlignHCenter);
        x += widths[c];
    }
    m_y += kTableHeading;
}

void PageFlow::Table(const TableBlock &table)
{
    if (table.columns.empty())
        return;
    // Column widths are shares of the page width by weight: weights 1, 2 and 1 on 180 mm give 45,
    // 90 and 45 mm.
    double total = 0;
    for (const TableColumn &column : table.columns)
        total += column.weight;
    std::vector<double> widths;
    for (const TableColumn &column : table.columns)
        widths.push_back(Width() * column.weight / total);
    // The heading must fit together with up to three rows, so it does not stand alone at the foot
    // of a page.
    Ensure(kTableHeading + kRow * std::min<double>(3, static_cast<double>(table.rows.size())));
    TableHeading(table, widths);
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // Rows are checked one at a time; a row that would cross Bottom starts a new page, and the
        // heading is drawn again above it.
        if (m_y + kRow > Bottom()) {
            NewPage();
            TableHeading(table, widths);
        }
        double x = kMargin;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const TableColumn &column = table.columns[c];
            // A row shorter than the column list leaves the missing cells empty.
            const QString cell = c < static_cast<size_t>(table.rows[r].size())
                ? table.rows[r][static_cast<qsizetype>(c)]
                : QString();
            AddFrame({x, m_y, widths[c], kRow});
            QString field;
            // The field name comes from cellFields when it has an entry for the cell. Otherwise it
            // is built from rowGroup, the 1-based row and the column's field, so rowGroup "Bar",
            // row 0 and field "Yarn" give "Bar 1 Yarn"; failing both, it stays empty.
            if (r < table.cellFields.size() && c < static_cast<size_t>(table.cellFields[r].size()))
                field = table.cellFields[r][static_cast<qsizetype>(c)];
            else if (!table.rowGroup.isEmpty() && !column.field.isEmpty())
                field = QStringLiteral("%1 %2 %3").arg(table.rowGroup).arg(r + 1).arg(column.field);
            AddText({x + 0.8, m_y, widths[c] - 1.6, kRow}, cell, 8, false, column.align, field);
            x += widths[c];
        }
        m_y += kRow;
    }
    m_y += kGap;
}

void PageFlow::Lines(const QStringList &lines, int columns, const QStringList &fields)
{
    columns = std::max(columns, 1);
    const double columnWidth = Width() / columns;
    // Lines fill each column from top to bottom before moving right, and they go to a new page
    // only when every column is full.
    const double row = 4.6;
    qsizetype i = 0;
    while (i < lines.size()) {
        Ensure(row * 2);
        // A column holds the rows that fit above Bottom, at least one: 30 mm left gives 6 rows of
        // 4.6 mm.
        const int rowsHere = std::max(1, static_cast<int>((Bottom() - m_y) / row));
        // The cursor ends under the deepest column, which is the first one unless the lines ran
        // out there.
        double lowest = m_y;
        for (int c = 0; c < columns && i < lines.size(); ++c) {
            double y = m_y;
            for (int r = 0; r < rowsHere && i < lines.size(); ++r, ++i) {
                const QString field = i < fields.size() ? fields[i] : QString();
                AddText({kMargin + c * columnWidth, y, columnWidth - 2, row}, lines[i], 8.5, false, Qt::AlignLeft,
                        field);
                y += row;
            }
            lowest = std::max(lowest, y);
        }
        m_y = lowest;
        if (i < lines.size())
            NewPage();
    }
    m_y += kGap;
}

namespace {

// The rectangle of an image of `size` fitted into `box`, centred, keeping its proportions.
QRectF Fitted(const QSize &size, const QRectF &box)
{
    // An empty size returns the box unchanged. A 200 x 100 image in a 50 x 50 box scales by 0.25
    // to 50 x 25 and sits 12.5 mm below the top of the box.
    if (size.isEmpty())
        return box;
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    const QSizeF fitted(size.width() * scale, size.height() * scale);
    return {box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

} // namespace

void PageFlow::Images(const std::vector<CaptionedImage> &images, double heightMm)
{
    if (images.empty())
        return;
    // The height is cut so that the caption and the frame fit on an empty page; Ensure then moves
    // to a new page when they do not fit below m_y.
    heightMm = std::min(heightMm, Bottom() - m_contentTop - kRow);
    Ensure(kRow + heightMm);
    // Slots share the width the same way as in Boxes, kGap apart.
    const double slot
        = (Width() - kGap * static_cast<double>(images.size() - 1)) / static_cast<double>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const double x = kMargin + static_cast<double>(i) * (slot + kGap);
        AddText({x, m_y, slot, kRow}, images[i].caption, 9, true, Qt::AlignHCenter);
        const QRectF frame(x, m_y + kRow, slot, heightMm);
        AddFrame(frame);
        // A null image shows its note inside the frame instead, inset 2 mm at each side; a real
        // image is fitted 0.5 mm inside the frame.
        if (images[i].image.isNull())
            AddText(frame.adjusted(2, 0, -2, 0), images[i].note, 8, false, Qt::AlignHCenter);
        else
            Current().images.push_back({Fitted(images[i].image.size(), frame.adjusted(0.5, 0.5, -0.5, -0.5)),
                                        images[i].image, images[i].smooth});
    }
    m_y += kRow + heightMm + kGap;
}

void PageFlow::TallImage(const CaptionedImage &image)
{
    // A null image falls back to Images with a 40 mm frame so that its note is shown.
    if (image.image.isNull()) {
        Images({image}, 40);
        return;
    }
    const double width = Width();
    const double scale = width / image.image.width(); // millimetres per pixel
    // The picture spans the full text width. Only the caption and the first 40 mm of picture must
    // fit before it starts; the rest is sliced across pages.
    Ensure(kRow + std::min(40.0, image.image.height() * scale));
    AddText({kMargin, m_y, width, kRow}, image.caption, 9, true, Qt::AlignHCenter);
    m_y += kRow;
    int done = 0; // rows taken from the bottom of the picture
    const int height = image.image.height();
    // Slices are cut from the bottom of the picture upward: a 1000-row image with room for 300
    // rows puts rows 700..999 on this page and the rows above them on the following pages.
    while (done < height) {
        // Each slice takes at least one row, so the loop always moves on.
        const int room = std::max(1, static_cast<int>((Bottom() - m_y) / scale));
        const int rows = std::min(room, height - done);
        // A picture that fits whole is used without a copy.
        const QImage slice
            = rows == height ? image.image : image.image.copy(0, height - done - rows, image.image.width(), rows);
        const QRectF box(kMargin, m_y, width, rows * scale);
        Current().images.push_back({box, slice, image.smooth});
        AddFrame(box);
        done += rows;
        m_y += rows * scale;
        if (done < height)
            NewPage();
    }
    m_y += kGap;
}

PrintedSheet PageFlow::Finish()
{
    // Numbers are added only here, once the page count is known: "2 / 5" is centred in a 5 mm band
    // just above the bottom margin.
    const size_t count = m_sheet.pages.size();
    const QSizeF paper = m_sheet.PaperSize();
    for (size_t i = 0; i < count; ++i) {
        PageText number;
        number.box = QRectF(kMargin, paper.height() - kMargin - 5, paper.width() - 2 * kMargin, 5);
        number.text = QStringLiteral("%1 / %2").arg(i + 1).arg(count);
        number.points = 8;
        number.align = Qt::AlignHCenter | Qt::AlignVCenter;
        m_sheet.pages[i].texts.push_back(number);
    }
    return m_sheet;
}

QStringList PageFlow::Wrap(const QString &text, double widthMm, double points)
{
    // em is the font size in millimetres: at 10 pt it is 3.53 mm, and a narrow character about
    // 1.98 mm, so a 20 mm width holds about ten such characters.
    const double em = points * kMillimetresPerPoint;
    QStringList lines;
    // Each paragraph between line breaks gives at least one line, so an empty paragraph becomes an
    // empty line.
    for (const QString &paragraph :
         QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(QLatin1Char('\n'))) {
        QString line;
        double lineWidth = 0;
        QString word;
        double wordWidth = 0;
        // Moves the pending word onto the line, first ending the line if the word would overflow
        // it. A line that is still empty takes the word whatever its width, so an over-long word
        // is never split.
        auto place = [&] {
            if (!line.isEmpty() && lineWidth + wordWidth > widthMm) {
                lines << line.trimmed();
                line.clear();
                lineWidth = 0;
            }
            line += word;
            lineWidth += wordWidth;
            word.clear();
            wordWidth = 0;
        };
        for (const QChar c : paragraph) {
            word += c;
            wordWidth += CharacterWidth(c) * em;
            // A word ends after a space, a "/" or a wide character, so a space stays at the end of
            // its word and is trimmed off when the line is emitted.
            if (c == QLatin1Char(' ') || c == QLatin1Char('/') || CharacterWidth(c) > 0.9)
                place();
        }
        place();
        lines << line.trimmed();
    }
    return lines;
}

} // namespace wc
