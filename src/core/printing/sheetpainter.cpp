/*
 * Turns a laid-out printed sheet into marks on any QPainter target, scaling the page model's
 * millimetre coordinates by a dots-per-millimetre factor. PaintPage is the shared core: it draws
 * one page's fills and borders, then images, then lines, then texts, so texts always sit on top.
 * PaintSheet drives a paged device page by page on A4 without margins. RenderPage paints one page
 * into a white picture. WriteSheetPdf runs PaintSheet on a PDF writer that writes through a
 * QSaveFile.
 */
#include "printing/sheetpainter.h"

#include "shell/fontrules.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <new>

namespace wc {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// PaintSheet reads the writer's logical resolution, so this gives 600 / 25.4 ≈ 23.62 device units
// per millimetre.
constexpr int kPdfResolution = 600;

// Building the font for the device makes its point size resolve against that device's resolution
// rather than the screen's.
QFont SheetFont(const QStringList &families, double points, bool bold, QPaintDevice *device)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Sizes follow the paper, not the screen the program runs on.
    font.setHintingPreference(QFont::PreferNoHinting);
    return QFont(font, device);
}

// Every coordinate is scaled alike; for example, a box 10 mm wide at 23.62 dots per millimetre
// becomes 236.2 units wide.
QRectF DeviceRect(const QRectF &mm, double dotsPerMm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

void PaintText(QPainter &painter, const PageText &text, const QStringList &families, double dotsPerMm)
{
    if (text.text.isEmpty())
        return;
    const QRectF box = DeviceRect(text.box, dotsPerMm);
    QFont font = SheetFont(families, text.points, text.bold, painter.device());
    QString shown = text.text;
    // A text wider than its box gets a smaller font, down to half its size; what still does not fit is
    // cut with an ellipsis.
    const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(shown);
    // The width > 0 check keeps the ratio below from dividing by zero.
    if (width > box.width() && width > 0) {
        // Example: a 10 pt text measuring 200 units in a box 150 units wide gets max(5, 10 × 150 /
        // 200 × 0.98) = 7.35 pt. The 0.98 aims a little under the exact ratio, and the elision
        // then trims whatever still overflows.
        font.setPointSizeF(std::max(text.points * 0.5, text.points * box.width() / width * 0.98));
        shown = QFontMetricsF(font, painter.device()).elidedText(shown, Qt::ElideRight, box.width());
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    // TextSingleLine stops line feeds in the text from wrapping it onto further lines inside the
    // box.
    painter.drawText(box, static_cast<int>(text.align | Qt::TextSingleLine), shown);
}

} // namespace

QStringList SheetFontFamilies()
{
    // QFontDatabase needs a GUI application, so a console run gets an empty list and fonts fall
    // back to Qt's default family.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    const QStringList installed = QFontDatabase::families();
    const QString latin = FirstInstalledFont(
        {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans")}, installed);
    // When none of the three Latin families is installed, the application's own font family takes
    // the first place.
    QStringList families {latin.isEmpty() ? QGuiApplication::font().family() : latin};
    // At most one CJK family is added: the first installed Korean candidate, else the first
    // installed Chinese one.
    for (const QStringList &candidates : {KoreanFontCandidates(), ChineseFontCandidates()}) {
        const QString family = FirstInstalledFont(candidates, installed);
        if (!family.isEmpty()) {
            families << family;
            break;
        }
    }
    return families;
}

void PaintPage(QPainter &painter, const Page &page, double dotsPerMm)
{
    // The families are looked up once per page rather than once per text.
    const QStringList families = SheetFontFamilies();
    // Saving and restoring keeps the hints, pens and brushes set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const PageBox &box : page.boxes) {
        const QRectF r = DeviceRect(box.box, dotsPerMm);
        if (box.fill.isValid())
            painter.fillRect(r, box.fill);
        if (box.border > 0) {
            // Border and line widths are given in millimetres, so they are scaled like the
            // coordinates.
            painter.setPen(QPen(Qt::black, box.border * dotsPerMm));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    }
    for (const PageImage &image : page.images) {
        if (image.image.isNull())
            continue;
        // Each image chooses smooth or nearest-pixel scaling for itself.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, image.smooth);
        painter.drawImage(DeviceRect(image.box, dotsPerMm), image.image);
    }
    for (const PageLine &line : page.lines) {
        painter.setPen(QPen(Qt::black, line.width * dotsPerMm));
        painter.drawLine(QLineF(line.line.p1() * dotsPerMm, line.line.p2() * dotsPerMm));
    }
    for (const PageText &text : page.texts)
        PaintText(painter, text, families, dotsPerMm);
    painter.restore();
}

bool PaintSheet(const PrintedSheet &sheet, QPagedPaintDevice &device, QString *error)
{
    // Every failure writes to `error`, so it must not be null.
    if (sheet.pages.empty()) {
        *error = QStringLiteral("the sheet has no pages");
        return false;
    }
    // Zero margins put the page coordinates' origin at the paper's corner, matching the page
    // model.
    const QPageLayout layout(QPageSize(QPageSize::A4),
                             sheet.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    if (!device.setPageLayout(layout)) {
        *error = QStringLiteral("the paper size A4 cannot be set");
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        *error = QStringLiteral("the output cannot be opened for painting");
        return false;
    }
    // The logical DPI is the resolution the painter's coordinates use, for example 600 on the PDF
    // writer.
    const double dotsPerMm = device.logicalDpiX() / kMillimetresPerInch;
    try {
        for (size_t i = 0; i < sheet.pages.size(); ++i) {
            // Beginning the painter opens the first page; each further page needs newPage, and the
            // painter is ended before returning so the device is released.
            if (i > 0 && !device.newPage()) {
                painter.end();
                *error = QStringLiteral("page %1 cannot be started").arg(i + 1);
                return false;
            }
            PaintPage(painter, sheet.pages[i], dotsPerMm);
        }
    } catch (const std::bad_alloc &) {
        // A failed allocation while painting still ends the painter before the error is reported.
        painter.end();
        *error = QStringLiteral("there is not enough memory for the pages");
        return false;
    }
    // Ending the painter finishes the output, which can fail on its own.
    if (!painter.end()) {
        *error = QStringLiteral("the pages cannot be finished");
        return false;
    }
    return true;
}

QImage RenderPage(const PrintedSheet &sheet, int page, double dotsPerMm)
{
    // Writing the test as !(dotsPerMm > 0) rejects NaN as well as zero and negative values.
    if (page < 0 || page >= static_cast<int>(sheet.pages.size()) || !(dotsPerMm > 0))
        return {};
    const QSizeF paper = sheet.PaperSize();
    // Example: a 210 × 297 paper at 4 dots per millimetre gives a picture of 840 × 1188 pixels.
    QImage image(qRound(paper.width() * dotsPerMm), qRound(paper.height() * dotsPerMm), QImage::Format_RGB32);
    // A picture too large to allocate comes back null, and so does the result.
    if (image.isNull())
        return {};
    // Storing dots per metre (dotsPerMm × 1000) lets the picture carry the resolution it was
    // painted at.
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // RGB32 pixels start uninitialised, so the page's paper is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintPage(painter, sheet.pages[static_cast<size_t>(page)], dotsPerMm);
    return image;
}

bool WriteSheetPdf(const PrintedSheet &sheet, const QString &path, QString *error)
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    {
        // The writer lives in its own scope so it is destroyed, finishing the PDF data, before the
        // file is checked and committed.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("Warpcraft CAD System"));
        if (!PaintSheet(sheet, writer, error)) {
            // Cancelling makes the later commit impossible, so an existing file at `path` is left
            // as it was.
            file.cancelWriting();
            return false;
        }
    }
    // A write error raised during painting is caught here as well as a failed commit.
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace wc
