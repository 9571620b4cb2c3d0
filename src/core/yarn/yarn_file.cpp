// The yarn design file (*.yan): "KQ", a uint16 version (411 written), the yarn header, the plies, the
// measurements and the two images.
#include "yarn/yarn.h"

#include "shell/binaryio.h"
#include "shell/readfile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wc {

namespace {

// The version that added tpm to the yarn header and to every ply.
constexpr int kTpmVersion = 410;
// The version that added fancyRepeat.
constexpr int kFancyRepeatVersion = 411;

// The byte order blue, green, red, reserved must match ReadColor; each colour takes 4 bytes, so
// the 8 colours of a ply take 32.
void WriteColor(BinaryWriter &out, const RGBQuad &c)
{
    out.U8(c.blue);
    out.U8(c.green);
    out.U8(c.red);
    out.U8(c.reserved);
}

RGBQuad ReadColor(BinaryReader &in)
{
    RGBQuad c;
    c.blue = in.U8();
    c.green = in.U8();
    c.red = in.U8();
    c.reserved = in.U8();
    return c;
}

} // namespace

// The fixed part is 4 + 4 x 4 + 8 x 4 + 4 = 56 bytes, TInfor::kFileSize, followed by 4 bytes per
// segment; the segment count written is the list size, not segmentCount.
bool WriteInfor(BinaryWriter &out, const TInfor &ply)
{
    out.U8(ply.unit);
    out.U8(ply.yarnType);
    out.U8(ply.twistDir);
    out.U8(ply.hairEffect);
    out.I32(ply.count);
    out.I32(ply.tpi);
    out.I32(ply.tpm);
    out.I32(ply.colorCount);
    for (const RGBQuad &c : ply.colors)
        WriteColor(out, c);
    out.I32(int32_t(ply.segments.size()));
    for (const TSegment &s : ply.segments) {
        out.I16(s.index);
        out.I16(s.value);
    }
    return out.Ok();
}

bool ReadInfor(BinaryReader &in, TInfor &ply, int version)
{
    // Resetting first gives fields that are not read the TInfor defaults.
    ply = TInfor {};
    ply.unit = in.U8();
    ply.yarnType = in.U8();
    ply.twistDir = in.U8();
    ply.hairEffect = in.U8();
    ply.count = in.I32();
    ply.tpi = in.I32();
    // Files before 410 carry no tpm; it is derived from |tpi| and comes out negative, which marks
    // TPI as primary.
    if (version >= kTpmVersion)
        ply.tpm = in.I32();
    else
        ply.tpm = TpmFromTpi(ply.TpiMagnitude()); // derived, so stored negated
    // All 8 colours are read whatever colorCount says, so the record keeps its fixed size.
    ply.colorCount = std::clamp<int32_t>(in.I32(), 1, TInfor::kMaxColors);
    for (RGBQuad &c : ply.colors)
        c = ReadColor(in);
    const int32_t segmentCount = in.I32();
    // A ply has one segment per colour at most.
    if (in.Failed() || segmentCount < 0 || segmentCount > TInfor::kMaxColors || !in.CheckCount(segmentCount, 4)) {
        // The reader is marked failed even when only the count was out of range, so later reads by
        // the caller see the failure.
        in.Fail();
        ply.segmentCount = 0;
        return false;
    }
    ply.segments.resize(size_t(segmentCount));
    for (TSegment &s : ply.segments) {
        s.index = in.I16();
        s.value = in.I16();
    }
    ply.segmentCount = segmentCount;
    return in.Ok();
}

QByteArray TYarnData::ToFileBytes()
{
    // Dyed yarns take their diameter from thickness: thickness 8 at 160 dpi gives 8 dots and 25.4
    // / 160 x 8 = 1.27 mm, and a dpi of 0 or less falls back to 160. These fields change even
    // though only bytes are asked for.
    if (dyed == 1) {
        diameterDots = thickness;
        diameterMm = 25.4 / (dotsPerInch > 0 ? dotsPerInch : 160) * thickness;
    }
    // Plies beyond kMaxPlies are not written, and plyCount and the image sizes are set to match
    // what is written.
    const size_t storedPlies = std::min<size_t>(plies.size(), kMaxPlies);
    plyCount = uint8_t(storedPlies);
    previewSize = int32_t(preview.size());
    fancySize = fancy == 1 ? int32_t(fancyImage.size()) : 0;

    BinaryWriter out;
    // The header up to fancy is 2 + 2 + 1 + 8 + 1 + 1 + 12 + 3 = 30 bytes, kHeaderSize.
    out.Bytes("KQ", 2);
    out.I16(static_cast<int16_t>(kFileVersion));
    out.U8(unit);
    out.I16(dotsPerInch);
    out.I16(length);
    out.I16(bandHeight);
    out.I16(thickness);
    out.U8(dyed);
    out.U8(plyCount);
    out.I32(tpi);
    out.I32(tpm);
    out.I32(totalCount);
    out.U8(twistDir);
    out.U8(hairEffect);
    out.U8(fancy);
    for (size_t i = 0; i < storedPlies; ++i)
        WriteInfor(out, plies[i]);
    out.F64(diameterDots);
    out.I32(imageWidth);
    out.I32(imageHeight);
    out.F64(diameterMm);
    out.F64(fancyThickness);
    out.F64(fancyRepeat);
    out.I32(fancyTop);
    out.I32(fancyBottom);
    out.I32(hairDensity);
    out.I32(hairLength);
    out.I32(previewSize);
    out.I32(fancySize);
    out.Bytes(preview.constData(), preview.size());
    if (fancy == 1)
        out.Bytes(fancyImage.constData(), fancyImage.size());
    return out.TakeBuffer();
}

StatusCode TYarnData::Save(const QString &path)
{
    // ToFileBytes runs before the path is checked, so its field updates happen even when
    // CannotOpenFile is returned.
    const QByteArray bytes = ToFileBytes();
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir() || !info.absoluteDir().exists())
        return Status::CannotOpenFile;
    if (!WriteFileAtomically(path, bytes))
        return Status::WriteFailed;
    return Status::Ok;
}

StatusCode TYarnData::Load(const QString &path)
{
    Clear();
    QByteArray bytes;
    if (const StatusCode read = ReadFileBytes(path, &bytes); read != Status::Ok)
        return read;
    const QFileInfo info(path);
    const StatusCode status = LoadFromBytes(bytes);
    // The name is set even on ReadFailed, where partly read data stay, but not on NewerVersion.
    if (status != Status::NewerVersion)
        name = info.fileName().toStdString();
    return status;
}

StatusCode TYarnData::LoadFromBytes(const QByteArray &bytes)
{
    *this = TYarnData {};
    BinaryReader in(bytes);
    // Four bytes are needed for the magic and the version; the version is read unsigned, so it
    // compares as 0..65535.
    if (bytes.size() < 4 || bytes[0] != 'K' || bytes[1] != 'Q')
        return Status::ReadFailed;
    in.Skip(2);
    const uint16_t fileVersion = in.U16();
    // The object was reset above, so a newer file leaves it empty.
    if (fileVersion > kFileVersion)
        return Status::NewerVersion; // nothing kept
    version = fileVersion;

    unit = in.U8();
    dotsPerInch = in.I16();
    length = in.I16();
    bandHeight = in.I16();
    thickness = in.I16();
    dyed = in.U8();
    const uint8_t storedPlies = in.U8();
    tpi = in.I32();
    tpm = version >= kTpmVersion ? in.I32() : TpmFromTpi(TpiMagnitude());
    totalCount = in.I32();
    twistDir = in.U8();
    hairEffect = in.U8();
    fancy = in.U8();
    // Ply records are 56 bytes from version 410 and 52 before; the whole ply block is checked
    // against the data before any ply is read, and more than 4 plies counts as damage.
    const int plySize = version >= kTpmVersion ? TInfor::kFileSize : TInfor::kFileSize - 4;
    if (in.Failed() || storedPlies > kMaxPlies || !in.CheckCount(storedPlies, plySize))
        return Status::ReadFailed;
    for (int i = 0; i < storedPlies; ++i) {
        TInfor ply;
        const bool ok = ReadInfor(in, ply, version);
        if (!ok)
            return Status::ReadFailed;
        plies.push_back(std::move(ply));
        // plyCount and colorTotal are updated after each ply, so after a failure they match the
        // plies kept.
        plyCount = uint8_t(plies.size());
        colorTotal += plies.back().colorCount;
    }

    diameterDots = in.F64();
    imageWidth = in.I32();
    imageHeight = in.I32();
    diameterMm = in.F64();
    fancyThickness = in.F64();
    // Files before 411 have no fancyRepeat and read it as 0.
    fancyRepeat = version >= kFancyRepeatVersion ? in.F64() : 0.0;
    fancyTop = in.I32();
    fancyBottom = in.I32();
    hairDensity = in.I32();
    hairLength = in.I32();
    const int32_t storedPreviewSize = in.I32();
    const int32_t storedFancySize = in.I32();
    if (in.Failed())
        return Status::ReadFailed;
    // A diameter of 0 falls back to thickness, as ToFileBytes does for dyed yarns.
    if (diameterDots == 0.0)
        diameterDots = thickness;

    // Images: sizes are checked against the data before anything is allocated. A failure drops both.
    if (!in.CheckCount(storedPreviewSize, 1))
        return Status::ReadFailed;
    preview = in.ByteArray(storedPreviewSize);
    previewSize = storedPreviewSize;
    // The fancy image is present only when fancy is 1; if its size does not fit the data, the
    // preview just read is dropped too, but the header and plies stay.
    if (fancy == 1) {
        if (!in.CheckCount(storedFancySize, 1)) {
            preview.clear();
            previewSize = 0;
            return Status::ReadFailed;
        }
        fancyImage = in.ByteArray(storedFancySize);
        fancySize = storedFancySize;
    }
    return Status::Ok;
}

} // namespace wc
