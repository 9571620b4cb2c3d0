/*
 * Builds the upload package of a design and writes its three files into a folder named after the
 * design. The package holds an XML description of the bars, yarns and production figures, plus two
 * JPEG pictures: the lapping chart and the simulated fabric, each cropped to the upload picture
 * size. MakeUploadPackage checks the name, builds the XML and both pictures, and fills the
 * caller's package only when all of them succeed. WriteUploadPackage checks the name again,
 * creates the folders and writes each file atomically. All text goes through XmlText, which drops
 * characters XML 1.0 cannot hold, and the design's byte strings are decoded with the options' code
 * page.
 */
#include "design/upload.h"

#include "colour/cielab.h"
#include "lapping/chartdraw.h"
#include "production/costsheet.h"
#include "production/yarncompositiondata.h"
#include "shell/binaryio.h"
#include "shell/displaytext.h"
#include "shell/filenames.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <new>

namespace wc {

namespace {

// Significant digits of the weight figures.
constexpr int kWeightDigits = 8;

// Whether XML 1.0 can hold a character at all (escaping aside).
bool XmlCanHold(char32_t c)
{
    // These are the ranges of the XML 1.0 character set. Surrogates and U+FFFE/U+FFFF are
    // excluded, and so are controls other than tab, line feed and carriage return.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

QString XmlText(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A complete surrogate pair is checked as one code point and is kept or dropped whole; i
        // then skips the low half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (XmlCanHold(QChar::surrogateToUcs4(c, text[i + 1])))
                kept += text.mid(i, 2);
            ++i;
        } else if (!c.isSurrogate() && XmlCanHold(c.unicode())) {
            kept += c; // a lone half of a surrogate pair is dropped
        }
    }
    return kept;
}

// A leaf element: its content in the attribute `value`.
void Leaf(QXmlStreamWriter &xml, const QString &name, const QString &value)
{
    // The content goes in an attribute, and QXmlStreamWriter escapes it there.
    xml.writeEmptyElement(name);
    xml.writeAttribute(QStringLiteral("value"), XmlText(value));
}

const YarnUse *RowOfBar(const std::vector<YarnUse> &rows, int32_t bar)
{
    // Only the first composition row of the bar counts; any later rows for the same bar are
    // ignored.
    const auto it = std::find_if(rows.begin(), rows.end(), [bar](const YarnUse &r) { return r.barIndex == bar; });
    return it == rows.end() ? nullptr : &*it;
}

void ColourChannels(int32_t colour, uint8_t *r, uint8_t *g, uint8_t *b)
{
    *r = static_cast<uint8_t>(colour & 0xFF);
    *g = static_cast<uint8_t>((colour >> 8) & 0xFF);
    *b = static_cast<uint8_t>((colour >> 16) & 0xFF);
}

void WriteYarn(QXmlStreamWriter &xml, const YarnUse *row, const Yarn *yarn, const UploadOptions &options)
{
    xml.writeStartElement(QStringLiteral("yarn"));
    QString idx, maker, spec, code, rgb, lab, pantone;
    // When there is no row or no valid yarn, all seven leaves are still written, but empty, so
    // every layer has the same elements.
    if (row && yarn) {
        idx = YarnLetter(row->yarnIndex);
        maker = options.codePage.Decode(YarnText(yarn->maker));
        spec = options.codePage.Decode(YarnSpecText(*yarn));
        code = options.codePage.Decode(YarnText(yarn->code));
        uint8_t r = 0, g = 0, b = 0;
        ColourChannels(yarn->color, &r, &g, &b);
        rgb = QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
        const CieLab l = RgbToCieLab(r, g, b);
        lab = QStringLiteral("%1/%2/%3").arg(l.L).arg(l.a).arg(l.b);
        // The Pantone lookup is an optional callback. It is given the colour with its top byte
        // masked off.
        if (options.pantoneCode)
            pantone = options.pantoneCode(yarn->color & 0xFFFFFF);
    }
    Leaf(xml, QStringLiteral("idx"), idx);
    Leaf(xml, QStringLiteral("maker"), maker);
    Leaf(xml, QStringLiteral("spec"), spec);
    Leaf(xml, QStringLiteral("code"), code);
    Leaf(xml, QStringLiteral("rgb_color"), rgb);
    Leaf(xml, QStringLiteral("lab_color"), lab);
    Leaf(xml, QStringLiteral("pantone_color"), pantone);
    xml.writeEndElement();
}

void WriteLayer(QXmlStreamWriter &xml, const DesignData &design, int32_t bar, const UploadOptions &options)
{
    const TexLayer &doc = design.document;
    const Tex &tex = doc.bars[static_cast<size_t>(bar)];
    const YarnUse *row = RowOfBar(doc.yarnUses, bar);
    // A row whose yarn index is out of range is treated like no row for the yarn; its figures are
    // still written.
    const Yarn *yarn = row && row->yarnIndex >= 0 && row->yarnIndex < static_cast<int32_t>(doc.yarns.size())
        ? &doc.yarns[static_cast<size_t>(row->yarnIndex)]
        : nullptr;
    const YarnUse none;
    // A default YarnUse supplies the figures of a bar that has no row.
    const YarnUse &figures = row ? *row : none;
    // inOutDescription is indexed only below kMaxBars; any bar past that gets no description.
    const QString description = bar < kMaxBars
        ? options.codePage.Decode(design.guideBars.inOutDescription[static_cast<size_t>(bar)])
        : QString();

    xml.writeStartElement(QStringLiteral("layer"));
    xml.writeAttribute(QStringLiteral("name"), BarShortLabel(bar));
    WriteYarn(xml, row, yarn, options);
    Leaf(xml, QStringLiteral("ratio"), ShownNumber(figures.ratio));
    Leaf(xml, QStringLiteral("mmrack"), QString::number(figures.mmRack));
    Leaf(xml, QStringLiteral("use"), QString::number(figures.use));
    Leaf(xml, QStringLiteral("beam"), QString::number(figures.beam));
    Leaf(xml, QStringLiteral("total"), QString::number(figures.total));
    xml.writeStartElement(QStringLiteral("chainlink"));
    Leaf(xml, QStringLiteral("course"), UploadLappingText(tex.chain));
    xml.writeEndElement();
    Leaf(xml, QStringLiteral("array"), QString::number(tex.shift));
    // A non-empty guide-bar description replaces the generated threading text.
    Leaf(xml, QStringLiteral("inout"), UploadThreadingText(tex, description));
    xml.writeEndElement();
}

void WriteProduction(QXmlStreamWriter &xml, const DesignData &design, const UploadOptions &options)
{
    const MainData &m = design.mainData;
    const SimulationSettings &s = design.simulation;
    xml.writeStartElement(QStringLiteral("production"));
    xml.writeStartElement(QStringLiteral("row"));
    // The production row writes the machine's gauge, courses per cm and width; the simulated row
    // below writes the simulation's wpi, cpc and fabric width.
    Leaf(xml, QStringLiteral("wpi"), QString::number(m.gauge));
    Leaf(xml, QStringLiteral("cpi"), ShownNumber(m.coursesPerCm));
    Leaf(xml, QStringLiteral("width"), ShownNumber(m.width));
    Leaf(xml, QStringLiteral("weight_per_width"), UploadWeightPerWidth(design));
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("simulated"));
    Leaf(xml, QStringLiteral("wpi"), ShownNumber(s.wpi));
    Leaf(xml, QStringLiteral("cpi"), ShownNumber(s.cpc));
    Leaf(xml, QStringLiteral("width"), ShownNumber(s.fabricWidth));
    Leaf(xml, QStringLiteral("weight_per_width"), UploadSimulatedWeightPerWidth(design));
    xml.writeEndElement();
    Leaf(xml, QStringLiteral("quota_per_day"), UploadQuotaText(design.metaData, m));
    Leaf(xml, QStringLiteral("machine_name"), options.codePage.Decode(design.metaData.machineName));
    Leaf(xml, QStringLiteral("note"), QStringLiteral("test"));
    // The zoom and tenths are joined with a dot: zoom 4 with tenths 0 gives "4.0".
    Leaf(xml, QStringLiteral("magnification_ratio"), QStringLiteral("%1.%2").arg(s.zoom).arg(s.tenths));
    xml.writeEndElement();
}

bool EncodeJpeg(const QImage &picture, QByteArray *bytes)
{
    // Cleared first so the array holds only this picture. An empty result counts as a failure even
    // when the writer reports success.
    bytes->clear();
    QBuffer buffer(bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, "jpg");
    return writer.write(picture) && !bytes->isEmpty();
}

QImage WhitePicture()
{
    // If the allocation fails, the null image is returned unfilled, and callers test for it.
    QImage picture(kUploadPictureWidth, kUploadPictureHeight, QImage::Format_RGB888);
    if (!picture.isNull())
        picture.fill(Qt::white);
    return picture;
}

// The name kept to one harmless path component; empty when nothing usable remains.
QString SafeComponent(const QString &text)
{
    QString name;
    for (const QChar c : text) {
        // Control characters and both kinds of slash are removed before trimming: "a/b" becomes
        // "ab".
        if (c.category() == QChar::Other_Control || c == QLatin1Char('/') || c == QLatin1Char('\\'))
            continue;
        name += c;
    }
    name = name.trimmed();
    // "." and ".." would name the upload folder itself or the folder above it.
    if (name.count(QLatin1Char('.')) == name.size())
        return {};
    return name;
}

bool IsUploadName(const QString &name)
{
    // A name is accepted only if SafeComponent leaves it unchanged, so "a/b" or " x" is refused
    // rather than altered.
    return !name.isEmpty() && SafeComponent(name) == name;
}

} // namespace

QString UploadName(const QString &designFilePath)
{
    // This can return empty when the design name has nothing usable.
    return SafeComponent(DesignName(designFilePath));
}

QString UploadLappingText(const std::vector<ChainLink> &chain)
{
    const size_t n = chain.size();
    auto same = [](const ChainLink &a, const ChainLink &b) { return a.from == b.from && a.to == b.to; };
    // A two-course repeat is recognised only when the chain has at least 4 links, an even count,
    // and each link matches the first or second link of the same parity; the third field is not
    // compared. For 1-0, 1-2, 1-0, 1-2 the result is "1,0 / 1,2 /  =   4 COS". A two-link chain is
    // also listed in full, because named then equals n.
    bool alternating = n >= 4 && n % 2 == 0;
    for (size_t k = 2; alternating && k < n; ++k)
        alternating = same(chain[k], chain[k % 2]);
    const size_t named = alternating ? 2 : n;
    QString text;
    for (size_t k = 0; k < named; ++k)
        text += QStringLiteral("%1,%2 / ").arg(chain[k].from).arg(chain[k].to);
    return text + QStringLiteral(" =   %1 COS").arg(n);
}

QString UploadThreadingText(const Tex &bar, const QString &description)
{
    if (!description.isEmpty())
        return description;
    QString text;
    // A single run counts as full threading. Each run writes its needle count followed by the yarn
    // letter, or by "X" when unthreaded: one threaded needle then one empty needle gives
    // "1<letter> 1X ".
    if (bar.threading.size() > 1) {
        for (const WaleState &run : bar.threading)
            text += QString::number(run.needleCount)
                + (run.threaded ? YarnLetter(run.yarnIndex) + QLatin1Char(' ') : QStringLiteral("X "));
    }
    // An empty threading also gives "FULL".
    if (text.isEmpty())
        text = QStringLiteral("FULL");
    return text + QStringLiteral("  START=%1").arg(bar.shift);
}

QString UploadQuotaText(const MetaData &meta, const MainData &machine)
{
    // The efficiency is stored as a percentage, so 90 becomes 0.9.
    const double efficiency = meta.efficiency / 100.0;
    // For example, speed 1000, 24 hours, 90 %, 20 courses per cm and 2 widths give 1000 × 24 × 60
    // × 0.9 / 20 / 91.44 × 2 ≈ 1417.3. Zero courses per cm gives NaN instead of a division by
    // zero.
    const double yards = machine.coursesPerCm != 0
        ? meta.speed * meta.hours * 60.0 * efficiency / machine.coursesPerCm / 91.44 * meta.widthCount
        : std::nan("");
    // The text spells out each factor of the formula above, followed by its result.
    return QStringLiteral("%1 X %2h X 60 X %3 / %4 / 91.44 X %5 = %6")
        .arg(meta.speed)
        .arg(ShownNumber(meta.hours), ShownNumber(efficiency), ShownNumber(machine.coursesPerCm))
        .arg(meta.widthCount)
        .arg(ShownNumber(yards));
}

QString UploadWeightPerWidth(const DesignData &design)
{
    const double s = CompositionWeightPerYard(design.document.yarnUses);
    const int32_t widths = design.metaData.widthCount;
    // The composition weight per yard is split among the widths. A width count that is not above 0
    // passes NaN to CostNumber.
    return CostNumber(widths > 0 ? s / widths : std::nan(""), 1, kWeightDigits);
}

QString UploadSimulatedWeightPerWidth(const DesignData &design)
{
    const double s = CompositionWeightPerYard(design.document.yarnUses);
    const int32_t widths = design.metaData.widthCount;
    const double cpc = design.mainData.coursesPerCm;
    const bool defined = widths > 0 && cpc > 0;
    // The weight is rescaled from the machine's courses per cm to the simulation's cpc: 300 / 20 ×
    // 25 / 2 = 187.5 for 2 widths.
    return CostNumber(defined ? s / cpc * design.simulation.cpc / widths : std::nan(""), 1, kWeightDigits);
}

QByteArray UploadDocument(const DesignData &design, const QString &name, const UploadOptions &options)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("project"));
    xml.writeAttribute(QStringLiteral("name"), XmlText(name));
    xml.writeAttribute(QStringLiteral("code"), XmlText(options.codePage.Decode(design.mainData.fabricCode)));

    xml.writeStartElement(QStringLiteral("layers"));
    // One layer is written per bar the document holds, by BarCount rather than mainData.bars.
    for (int32_t bar = 0; bar < design.document.BarCount(); ++bar)
        WriteLayer(xml, design, bar, options);
    xml.writeEndElement();

    WriteProduction(xml, design, options);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QImage UploadCrop(const QImage &source)
{
    QImage picture = WhitePicture();
    if (picture.isNull() || source.isNull())
        return picture;
    // The crop keeps the bottom-right corner of the source, up to the upload size. A smaller
    // source sits at the top left, over white.
    const int w = std::min(source.width(), kUploadPictureWidth);
    const int h = std::min(source.height(), kUploadPictureHeight);
    QPainter painter(&picture);
    painter.drawImage(QPoint(0, 0), source, QRect(source.width() - w, source.height() - h, w, h));
    return picture;
}

QImage UploadChartPicture(TexLayer &document, const DesignData &design, const UploadOptions &options)
{
    const int32_t cell = ChartCellSize(ChartZoomOrDefault(design.chart.zoom));
    const int32_t courses = design.mainData.courses;
    // The chart width comes from the options' needle count, not from the design.
    const int32_t needles = options.chartMaxNeedles;
    if (courses <= 0 || needles <= 0)
        return WhitePicture();
    // Only the corner the crop keeps is drawn: a view of the chart scrolled to its bottom right.
    const int w = static_cast<int>(std::min<int64_t>(ChartPixelWidth(cell, needles), kUploadPictureWidth));
    const int h = static_cast<int>(std::min<int64_t>(ChartPixelHeight(cell, courses), kUploadPictureHeight));
    // If the corner or the tile cannot be allocated, the null image returned here makes
    // MakeUploadPackage report PictureFailed.
    QImage corner(w, h, QImage::Format_BGR888);
    const QImage tile = ChartCellTile(options.cellPicture, cell, cell);
    if (corner.isNull() || tile.isNull())
        return QImage();
    ChartView view;
    view.cellWidth = cell;
    view.cellHeight = cell;
    view.courses = courses;
    // The cell tile fills the background before the bars are drawn over it.
    FillChartBackground(corner, tile, view);
    DrawBars(document, corner, view);
    // UploadCrop places the corner on the white canvas, which matters when the chart is smaller
    // than the canvas.
    return UploadCrop(corner);
}

UploadStatus MakeUploadPackage(DesignData &design, const QString &name, const UploadOptions &options,
                               UploadPackage *package)
{
    // The name is checked before any work is done.
    if (!IsUploadName(name))
        return UploadStatus::NoName;
    UploadPackage made;
    made.name = name;
    // An allocation failure anywhere in here, including while the XML is built, is reported as
    // PictureFailed.
    try {
        made.xml = UploadDocument(design, name, options);
        const QImage chart = UploadChartPicture(design.document, design, options);
        const QImage simulation = UploadCrop(design.picture);
        if (chart.isNull() || simulation.isNull() || !EncodeJpeg(chart, &made.designJpeg)
            || !EncodeJpeg(simulation, &made.simulationJpeg))
            return UploadStatus::PictureFailed;
    } catch (const std::bad_alloc &) {
        return UploadStatus::PictureFailed;
    }
    *package = std::move(made);
    return UploadStatus::Ok;
}

UploadStatus WriteUploadPackage(const UploadPackage &package, const QString &uploadFolder, QString *failedPath)
{
    // failedPath is optional and gets the path in the platform's separators.
    auto fail = [failedPath](UploadStatus status, const QString &path) {
        if (failedPath)
            *failedPath = QDir::toNativeSeparators(path);
        return status;
    };
    // The name is a plain field of the package, so it is checked again before it becomes a folder
    // name.
    if (!IsUploadName(package.name))
        return UploadStatus::NoName;
    const QDir root(uploadFolder);
    // Creates the upload folder, along with its missing parents.
    if (!root.mkpath(QStringLiteral(".")))
        return fail(UploadStatus::FolderFailed, uploadFolder);
    const QString folder = root.filePath(package.name);
    // The target must be a directory after mkpath, whether it was just made or already existed.
    if (!root.mkpath(package.name) || !QFileInfo(folder).isDir())
        return fail(UploadStatus::FolderFailed, folder);
    const QDir target(folder);
    // The entries refer to the package's byte arrays instead of copying them.
    const struct
    {
        QString file;
        const QByteArray &bytes;
    } files[] = {
        {package.XmlFileName(), package.xml},
        {package.DesignFileName(), package.designJpeg},
        {package.SimulationFileName(), package.simulationJpeg},
    };
    // The files are written in the order XML, design picture, simulation picture. The first
    // failure stops the loop, and files already written stay in place.
    for (const auto &f : files) {
        const QString path = target.filePath(f.file);
        if (!WriteFileAtomically(path, f.bytes))
            return fail(UploadStatus::WriteFailed, path);
    }
    return UploadStatus::Ok;
}

} // namespace wc
