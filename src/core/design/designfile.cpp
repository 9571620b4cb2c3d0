#include "design/designfile.h"

#include "design/designlimits.h"
#include "design/designnormalise.h"
#include "design/olddata.h"
#include "document/documentlimits.h"
#include "document/yarnlist.h"
#include "imaging/lmmemory.h"
#include "shell/binaryio.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

constexpr int64_t kMaxHeaderText = 255;
// File versions a newer program could have written: anything else in the first four bytes is no design
// file at all.
constexpr int32_t kNewestPlausibleVersion = 999;

// Writes a 24-bit picture as the rows of one stored block.
bool WritePictureBlock(BinaryWriter &out, const QImage &picture, int mode, const BlockProgress &progress = {})
{
    const TLumoraBitmap bitmap(
        picture.format() == QImage::Format_BGR888 ? picture : picture.convertToFormat(QImage::Format_BGR888));
    return bitmap.WriteToFile(out, mode, progress);
}

// Reads the rows of a width x height 24-bit picture; checks the block against the remaining bytes before
// the picture is made.
bool ReadPictureBlock(BinaryReader &in, int width, int height, int mode, QImage *picture)
{
    if (!PictureFitsDesignFile(width, height)
        || !TLumoraBitmap::StoredBlockFitsPicture(in, width, height, 24, mode)) {
        in.Fail();
        return false;
    }
    TLumoraBitmap bitmap;
    if (!bitmap.Create(width, height) || !bitmap.ReadFromFile(in, mode))
        return false;
    *picture = bitmap.Image();
    return true;
}

std::string CutHeaderText(const std::string &text)
{
    return text.substr(0, kMaxHeaderText);
}

} // namespace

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
    NormaliseDesign(*this);
}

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

bool WriteImageSection(BinaryWriter &out, const QImage &picture, int32_t fileVersion, uint8_t imageMode,
                       const ProgressFn &progress)
{
    if (fileVersion <= 0)
        return true;
    if (picture.isNull()) {
        out.U8(0);
        return out.Ok();
    }
    out.U8(1);
    out.I32(picture.width());
    out.I32(picture.height());
    if (fileVersion >= 4) {
        out.U8(imageMode);
        return WritePictureBlock(out, picture, imageMode, progress) && out.Ok();
    }
    // Old layouts without the mode byte: version 3 stores raw rows, 1 and 2 compressed ones.
    return WritePictureBlock(out, picture, fileVersion == 3 ? 0 : 2, progress) && out.Ok();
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
    return in.Ok() && ReadPictureBlock(in, width, height, mode, picture);
}

QByteArray EncodeDesign(const DesignData &d, uint8_t imageMode, bool *ok, const ProgressFn &progress)
{
    using namespace DesignFile;
    BinaryWriter out;
    out.I32(Version);
    const QImage preview = d.preview.isNull() ? MakePreview(d.picture) : d.preview;
    const QImage previewRows = preview.size() == QSize(PreviewWidth, PreviewHeight)
        ? preview.convertToFormat(QImage::Format_BGR888)
        : MakePreview(preview);
    WritePictureBlock(out, previewRows, 0);
    out.PadTo(SectionsOffset);
    WriteHeaderSection(out, d.mainData);
    d.metaData.Write(out);
    d.document.WriteSection(out);
    StoredTreatment(d).Write(out);
    d.guideBars.Write(out);
    d.simulation.Write(out);
    if (!WriteImageSection(out, d.picture, Version, imageMode, progress))
        out.Fail();
    StoredChart(d).Write(out);
    d.cost.Write(out);
    if (ok)
        *ok = out.Ok();
    return out.TakeBuffer();
}

bool SaveDesign(const QString &path, const DesignData &design, uint8_t imageMode, const ProgressFn &progress)
{
    bool ok = false;
    // The picture is most of the work; writing the file takes the last part.
    constexpr int32_t kEncodedShare = 90;
    ProgressGate gate(progress);
    const ProgressFn encoding = [&gate](int32_t percent) { return gate.Report(percent * kEncodedShare / 100); };
    const QByteArray bytes = EncodeDesign(design, imageMode, &ok, progress ? encoding : ProgressFn());
    if (!ok || gate.Cancelled() || !WriteFileAtomically(path, bytes))
        return false;
    gate.Report(100);
    return true;
}

OpenStatus DecodeDesign(const QByteArray &bytes, DesignData *design, const MachineDefaults &defaults,
                        QString *fault, const std::string &openedPath)
{
    using namespace DesignFile;
    BinaryReader in(bytes);
    const int32_t version = in.I32();
    if (!in.Ok())
        return OpenStatus::NotDesign;
    if (version > Version) {
        // A newer program's file still has the container of one.
        return version <= kNewestPlausibleVersion && bytes.size() > SectionsOffset ? OpenStatus::VersionError
                                                                                   : OpenStatus::NotDesign;
    }
    if (version < LegacyFile::FirstVersion)
        return OpenStatus::NotDesign;
    const bool legacy = version < OldestVersion;
    if (!legacy && !in.Seek(SectionsOffset))
        return OpenStatus::Damaged;

    // Read into a copy: sections an older file does not hold keep what the open design had.
    DesignData read;
    read.chart = design->chart;
    // Files before the randomness was stored keep the switch as it was.
    read.simulation.randomness = design->simulation.randomness;
    bool ok = true;
    if (legacy) {
        // Old files carry no guide-bar settings, and meta data only from version 5 on.
        read.guideBars = design->guideBars;
        read.metaData = design->metaData;
        read.mainData.filePath = openedPath;
        ok = ReadLegacyDesign(in, version, &read, defaults);
    } else {
        BinaryReader previewIn(bytes);
        if (!previewIn.Seek(PreviewOffset)
            || !ReadPictureBlock(previewIn, PreviewWidth, PreviewHeight, 0, &read.preview))
            read.preview = MakePreview(QImage());

        ok = ReadHeaderSection(in, &read.mainData, defaults);
        ok = read.metaData.Read(in) && ok;
        ok = read.document.ReadSection(in, version) && ok;
        ok = read.treatment.Read(in, version) && ok;
        ok = read.guideBars.Read(in) && ok;
        ok = read.simulation.Read(in) && ok;
        ok = ReadImageSection(in, &read.picture, version) && ok;
        if (version >= 101)
            ok = read.chart.Read(in) && ok;
        // The cost sheet reader keeps defaults for what a short cost file lacks; in a design file the whole
        // section is written, and a file that ends inside it is cut short.
        if (version >= 102)
            ok = in.Remaining() >= CostData::SectionSize && read.cost.Read(in) && ok;
    }
    if (!ok)
        return OpenStatus::Damaged;

    // The bar records do not hold which bars the chart repeats; the chart section does.
    ApplyChartRepeatChecks(read.chart, read.document);
    MendDesignFileValues(read, defaults);
    NormaliseDesign(read);
    if (const std::optional<LimitFault> limit = DesignLimitFault(read)) {
        if (fault)
            *fault = limit->Message();
        return OpenStatus::Damaged;
    }
    *design = std::move(read);
    return OpenStatus::Ok;
}

OpenStatus OpenDesign(const QString &path, DesignData *design, const MachineDefaults &defaults, QString *fault,
                      const CodePage &codePage)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return OpenStatus::Unreadable;
    return DecodeDesign(bytes, design, defaults, fault, codePage.Encode(path));
}

bool ReadHeaderPreview(const QString &path, QImage *preview, MainData *header, const MachineDefaults &defaults)
{
    using namespace DesignFile;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    int32_t version = 0;
    if (file.read(reinterpret_cast<char *>(&version), 4) != 4)
        return false;
    version = qFromLittleEndian(version);
    if (version < LegacyFile::FirstVersion || version > Version)
        return false;
    if (version < OldestVersion) {
        // An old file has no preview of its own: its whole content is read into a scratch design.
        if (header)
            header->Reset(defaults);
        if (!preview)
            return true;
        DesignData scratch;
        BinaryReader in(file.readAll());
        if (!ReadLegacyDesign(in, version, &scratch, defaults))
            return false;
        *preview = scratch.preview;
        return true;
    }
    // Only the start of the file is needed: the preview and the header section.
    file.seek(0);
    const QByteArray bytes = file.read(SectionsOffset + 4 * 1024);
    BinaryReader in(bytes);
    in.I32();
    if (preview && (!in.Seek(PreviewOffset) || !ReadPictureBlock(in, PreviewWidth, PreviewHeight, 0, preview)))
        return false;
    if (header) {
        BinaryReader headerIn(bytes);
        if (!headerIn.Seek(SectionsOffset) || !ReadHeaderSection(headerIn, header, defaults))
            return false;
    }
    return true;
}

bool SaveYarnFile(const QString &path, const Yarn &yarn)
{
    return WriteYarnFile(path, yarn) == Status::Ok;
}

bool LoadYarnFile(const QString &path, Yarn *yarn)
{
    return ReadYarnFile(path, *yarn, CodePage()) == Status::Ok;
}

} // namespace wc
