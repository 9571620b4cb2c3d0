/*
 * Reads and writes the binary design file and the single-yarn file. A design file begins with its
 * version number and a fixed-size preview picture stored raw. From SectionsOffset on come the
 * header, the other design sections in a fixed order, the simulated picture and, for newer
 * versions, the chart and cost sections, so EncodeDesign and DecodeDesign must keep that order in
 * step. Pictures are stored as 24-bit pixel rows padded to 4 bytes per row, either raw or
 * zlib-compressed behind a stored length. Decoding fills a copy and replaces the caller's design
 * only at the end, after repairing the bar and course counts; a failed section gives Damaged but
 * still delivers what was read.
 */
#include "document/designfile.h"

#include "shell/binaryio.h"

#include <QFile>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

// Header texts are cut to this many bytes when written and read with the same limit.
constexpr int64_t kMaxHeaderText = 255;
// The largest picture a design may hold, in bytes of pixel rows.
constexpr int64_t kMaxPictureBytes = int64_t(1) << 31;
// zlib cannot compress better than about 1:1032; a block claiming more is damaged.
constexpr int64_t kMaxDeflateRatio = 1100;

// Three bytes per pixel, rounded up to a multiple of 4: width 5 gives 15 bytes, padded to 16;
// width 4 gives exactly 12.
int64_t BytesPerLine(int width)
{
    return (int64_t(width) * 3 + 3) / 4 * 4;
}

// Pixel rows of a 24-bit picture, top row first, each padded to a multiple of 4 bytes.
QByteArray PackRows(const QImage &image)
{
    // The caller must pass a 24-bit picture, because only width * 3 bytes of each scan line are
    // copied; the padding bytes stay zero.
    const int64_t stride = BytesPerLine(image.width());
    QByteArray rows(static_cast<qsizetype>(stride * image.height()), '\0');
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(rows.data() + y * stride, image.constScanLine(y), static_cast<size_t>(image.width()) * 3);
    return rows;
}

void UnpackRows(const char *rows, QImage *image)
{
    // rows must hold height padded rows for the image's width; callers make sure of that by asking
    // ReadBlock for exactly that size.
    const int64_t stride = BytesPerLine(image->width());
    for (int y = 0; y < image->height(); ++y)
        std::memcpy(image->scanLine(y), rows + y * stride, static_cast<size_t>(image->width()) * 3);
}

// A stored block: mode 0 the raw bytes; mode 2 a length, then the zlib stream when it is smaller than the
// raw bytes, else the raw bytes.
void WriteBlock(BinaryWriter &out, const QByteArray &data, uint8_t mode)
{
    if (mode != 2) {
        out.Bytes(data.constData(), data.size());
        return;
    }
    // Tries output buffers of a quarter, a third, a half and the full raw size; compress fails
    // when the buffer is too small, so the first size that fits is used. Example: 1000 bytes
    // packing to 300 fail at 250, fit at 333, and are stored as length 300 followed by 300 bytes.
    const auto size = static_cast<uLong>(data.size());
    for (uLong target : {size / 4, size / 3, size / 2, size}) {
        QByteArray packed(static_cast<qsizetype>(target), '\0');
        uLongf length = target;
        if (target > 0
            && compress(reinterpret_cast<Bytef *>(packed.data()), &length,
                        reinterpret_cast<const Bytef *>(data.constData()), size)
                == Z_OK
            && length < size) {
            out.I32(static_cast<int32_t>(length));
            out.Bytes(packed.constData(), static_cast<int64_t>(length));
            return;
        }
    }
    // No packed form was smaller, so the raw bytes follow with the raw size as length; the reader
    // tells this apart because the length is not below the expected size. An empty block is stored
    // as length 0 alone.
    out.I32(static_cast<int32_t>(size));
    out.Bytes(data.constData(), data.size());
}

// The expected size always comes from the caller, never from the file. A length below it means
// zlib data, which must unpack to exactly that many bytes; otherwise the raw bytes follow. Mode 1
// is refused.
bool ReadBlock(BinaryReader &in, int64_t size, uint8_t mode, QByteArray *data)
{
    if (mode == 1)
        return false;
    if (mode == 2) {
        const int32_t length = in.I32();
        if (!in.Ok() || length < 0)
            return false;
        if (length < size) {
            // Example: a 10-byte packed block may claim at most 10 * 1100 + 1024 = 12024 bytes.
            if (!in.CheckCount(length, 1) || size > int64_t(length) * kMaxDeflateRatio + 1024) {
                in.Fail();
                return false;
            }
            const QByteArray packed = in.ByteArray(length);
            data->resize(static_cast<qsizetype>(size));
            uLongf unpacked = static_cast<uLongf>(size);
            if (uncompress(reinterpret_cast<Bytef *>(data->data()), &unpacked,
                           reinterpret_cast<const Bytef *>(packed.constData()), static_cast<uLong>(length))
                    != Z_OK
                || unpacked != static_cast<uLongf>(size)) {
                in.Fail();
                return false;
            }
            return true;
        }
    }
    if (!in.CheckCount(size, 1))
        return false;
    *data = in.ByteArray(size);
    return in.Ok();
}

std::string CutHeaderText(const std::string &text)
{
    return text.substr(0, kMaxHeaderText);
}

} // namespace

// The document gets one bar per bar of the reset header, plus the header's course count, so the
// bar list and the header agree from the start.
void DesignData::Reset(const MachineDefaults &defaults)
{
    mainData.Reset(defaults);
    metaData.Reset();
    document = TexLayer();
    for (int32_t i = 0; i < mainData.bars; ++i)
        document.AddBar();
    document.SetCourses(mainData.courses);
    treatment.Reset();
    guideBars.Reset();
    simulation.Reset();
    picture = QImage();
    chart.Reset();
    cost.Reset();
    preview = QImage();
}

// Picks the source pixel x * sourceWidth / PreviewWidth, computed in 64 bits; a source twice the
// preview width takes every second column. A null or empty picture gives a white preview.
QImage MakePreview(const QImage &picture)
{
    using namespace DesignFile;
    QImage preview(PreviewWidth, PreviewHeight, QImage::Format_BGR888);
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1) {
        preview.fill(Qt::white);
        return preview;
    }
    const QImage source
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    // Nearest pixel, as a colour-on-colour stretch does.
    for (int y = 0; y < PreviewHeight; ++y) {
        const uchar *from = source.constScanLine(static_cast<int>(int64_t(y) * source.height() / PreviewHeight));
        uchar *to = preview.scanLine(y);
        for (int x = 0; x < PreviewWidth; ++x) {
            const int64_t sx = int64_t(x) * source.width() / PreviewWidth;
            std::memcpy(to + x * 3, from + sx * 3, 3);
        }
    }
    return preview;
}

bool WriteHeaderSection(BinaryWriter &out, const MainData &h)
{
    // The current record version is always written, whatever version the record was read from.
    out.I32(MainData::RecordVersion);
    out.TerminatedText(CutHeaderText(h.filePath));
    out.TerminatedText(CutHeaderText(h.text2));
    out.TerminatedText(CutHeaderText(h.fabricCode));
    out.TerminatedText(CutHeaderText(h.remarkHead));
    out.I32(h.bars);
    out.I32(h.courses);
    out.I32(h.gauge);
    out.F64(h.coursesPerCm);
    out.F64(h.width);
    return out.Ok();
}

bool ReadHeaderSection(BinaryReader &in, MainData *h, const MachineDefaults &defaults)
{
    // Starting from the machine defaults lets fields that an old record lacks keep them: a record
    // of version 0 or less holds nothing after its number, and fabricCode exists from version 2
    // on. Whatever was read, the record is marked as the current version.
    h->Reset(defaults);
    const int32_t v = in.I32();
    if (v > 0) {
        h->filePath = in.TerminatedText(kMaxHeaderText);
        h->text2 = in.TerminatedText(kMaxHeaderText);
    }
    if (v > 1)
        h->fabricCode = in.TerminatedText(kMaxHeaderText);
    if (v > 0) {
        h->remarkHead = in.TerminatedText(kMaxHeaderText);
        h->bars = in.I32();
        h->courses = in.I32();
        h->gauge = in.I32();
        h->coursesPerCm = in.F64();
        h->width = in.F64();
    }
    h->version = MainData::RecordVersion;
    return in.Ok();
}

bool WriteImageSection(BinaryWriter &out, const QImage &picture, int32_t fileVersion, uint8_t imageMode)
{
    // A file version of 0 or below has no picture section. Otherwise a 0 byte marks no picture, or
    // a 1 byte is followed by width, height and the rows, converted to 24 bits because PackRows
    // copies three bytes per pixel.
    if (fileVersion <= 0)
        return true;
    if (picture.isNull()) {
        out.U8(0);
        return out.Ok();
    }
    const QImage rows
        = picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888);
    out.U8(1);
    out.I32(rows.width());
    out.I32(rows.height());
    if (fileVersion >= 4) {
        out.U8(imageMode);
        WriteBlock(out, PackRows(rows), imageMode);
    } else {
        // Old layouts without the mode byte: version 3 stores raw rows, 1 and 2 compressed ones.
        WriteBlock(out, PackRows(rows), fileVersion == 3 ? 0 : 2);
    }
    return out.Ok();
}

bool ReadImageSection(BinaryReader &in, QImage *picture, int32_t fileVersion)
{
    *picture = QImage();
    if (fileVersion <= 0)
        return true;
    if (in.U8() == 0)
        return in.Ok();
    const int32_t width = in.I32();
    const int32_t height = in.I32();
    const uint8_t mode = fileVersion >= 4 ? in.U8() : (fileVersion == 3 ? 0 : 2);
    if (!in.Ok())
        return false;
    // The expected size comes from the stored width and height; a non-positive side or more than
    // 2^31 bytes fails the reader before anything is allocated. Example: 100 x 50 gives 300 bytes
    // per line and 15000 in all.
    const int64_t size = width > 0 && height > 0 ? BytesPerLine(width) * height : -1;
    if (size < 0 || size > kMaxPictureBytes) {
        in.Fail();
        return false;
    }
    QByteArray rows;
    if (!ReadBlock(in, size, mode, &rows))
        return false;
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull())
        return false;
    UnpackRows(rows.constData(), &image);
    *picture = std::move(image);
    return true;
}

QByteArray EncodeDesign(const DesignData &d, uint8_t imageMode)
{
    using namespace DesignFile;
    BinaryWriter out;
    out.I32(Version);
    // The stored preview is used, or one made from the simulated picture; one of another size is
    // rescaled, so the preview block always has the fixed size the reader expects.
    const QImage preview = d.preview.isNull() ? MakePreview(d.picture) : d.preview;
    const QImage previewRows = preview.size() == QSize(PreviewWidth, PreviewHeight)
        ? preview.convertToFormat(QImage::Format_BGR888)
        : MakePreview(preview);
    WriteBlock(out, PackRows(previewRows), 0);
    // Padding to SectionsOffset puts the header where DecodeDesign and ReadHeaderPreview seek for
    // it.
    out.PadTo(SectionsOffset);
    WriteHeaderSection(out, d.mainData);
    d.metaData.Write(out);
    d.document.WriteSection(out);
    d.treatment.Write(out);
    d.guideBars.Write(out);
    d.simulation.Write(out);
    WriteImageSection(out, d.picture, Version, imageMode);
    d.chart.Write(out);
    d.cost.Write(out);
    return out.TakeBuffer();
}

bool SaveDesign(const QString &path, const DesignData &design, uint8_t imageMode)
{
    return WriteFileAtomically(path, EncodeDesign(design, imageMode));
}

OpenStatus DecodeDesign(const QByteArray &bytes, DesignData *design, const MachineDefaults &defaults)
{
    using namespace DesignFile;
    BinaryReader in(bytes);
    const int32_t version = in.I32();
    if (!in.Ok())
        return OpenStatus::Unreadable;
    // A version newer than this program's is a VersionError; below OldestVersion it is OldVersion,
    // except that 0 or less is not taken for a design file at all.
    if (version > Version)
        return OpenStatus::VersionError;
    if (version < OldestVersion)
        return version > 0 ? OpenStatus::OldVersion : OpenStatus::Unreadable;
    if (!in.Seek(SectionsOffset))
        return OpenStatus::Unreadable;

    // Read into a copy: sections an older file does not hold keep what the open design had.
    DesignData read;
    // The chart is the section seeded from the open design, since files before version 101 hold
    // none.
    read.chart = design->chart;
    QImage preview(PreviewWidth, PreviewHeight, QImage::Format_BGR888);
    {
        // Read through its own reader, so a short or missing preview only turns white and does not
        // fail the main read.
        BinaryReader previewIn(bytes);
        QByteArray rows;
        if (previewIn.Seek(PreviewOffset)
            && ReadBlock(previewIn, BytesPerLine(PreviewWidth) * PreviewHeight, 0, &rows))
            UnpackRows(rows.constData(), &preview);
        else
            preview.fill(Qt::white);
    }
    read.preview = preview;

    // Every section is read even after an earlier one failed, with ok only noting the failure; the
    // read call comes first in each && so it is never skipped.
    bool ok = ReadHeaderSection(in, &read.mainData, defaults);
    ok = read.metaData.Read(in) && ok;
    ok = read.document.ReadSection(in, version) && ok;
    ok = read.treatment.Read(in, version) && ok;
    ok = read.guideBars.Read(in) && ok;
    ok = read.simulation.Read(in) && ok;
    ok = ReadImageSection(in, &read.picture, version) && ok;
    if (version >= 101)
        ok = read.chart.Read(in) && ok;
    if (version >= 102)
        ok = read.cost.Read(in) && ok;

    // The bar list wins over the header's count; the course count stays within what the system handles.
    TexLayer &doc = read.document;
    if (doc.bars.empty())
        doc.AddBar();
    read.mainData.bars = doc.BarCount();
    // Example: a header claiming 0 courses is raised to 1, and the document and treatment are then
    // fitted to that count.
    read.mainData.courses = std::clamp(read.mainData.courses, 1, kMaxCourses);
    doc.SetCourses(read.mainData.courses);
    read.treatment.FitTo(read.mainData.courses);

    *design = std::move(read);
    return ok ? OpenStatus::Ok : OpenStatus::Damaged;
}

OpenStatus OpenDesign(const QString &path, DesignData *design, const MachineDefaults &defaults)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return OpenStatus::Unreadable;
    return DecodeDesign(bytes, design, defaults);
}

bool ReadHeaderPreview(const QString &path, QImage *preview, MainData *header, const MachineDefaults &defaults)
{
    using namespace DesignFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the start of the file is needed: the preview and the header section.
    const QByteArray bytes = file.read(SectionsOffset + 4 * 1024);
    BinaryReader in(bytes);
    const int32_t version = in.I32();
    if (!in.Ok() || version < OldestVersion || version > Version)
        return false;
    if (preview) {
        QByteArray rows;
        if (!in.Seek(PreviewOffset) || !ReadBlock(in, BytesPerLine(PreviewWidth) * PreviewHeight, 0, &rows))
            return false;
        QImage image(PreviewWidth, PreviewHeight, QImage::Format_BGR888);
        UnpackRows(rows.constData(), &image);
        *preview = image;
    }
    if (header) {
        BinaryReader headerIn(bytes);
        if (!headerIn.Seek(SectionsOffset) || !ReadHeaderSection(headerIn, header, defaults))
            return false;
    }
    return true;
}

bool SaveYarnFile(const QString &path, const Yarn &yarn)
{
    BinaryWriter out;
    // The entry is built in memory first, and nothing is written when building it fails.
    return WriteYarnEntry(out, yarn) && WriteFileAtomically(path, out.Buffer());
}

bool LoadYarnFile(const QString &path, Yarn *yarn)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return false;
    BinaryReader in(bytes);
    // Read into a local, so *yarn changes only when the whole entry has been read.
    Yarn read;
    if (!ReadYarnEntry(in, read))
        return false;
    *yarn = std::move(read);
    return true;
}

} // namespace wc
