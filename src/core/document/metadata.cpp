/*
 * Keeps a design's production data and logo, and reads and writes them as the meta-data section of
 * the design file. Write always emits the current record version. Read accepts older record
 * versions and reads only the fields each version holds, so fields it does not read keep the
 * defaults that Reset sets. The logo is stored as the bytes of a whole Windows bitmap file:
 * MakeLogo produces them from a picture, LogoPicture decodes them, and IsLogoPicture checks them
 * before they are accepted.
 */
#include "document/metadata.h"

#include "shell/binaryio.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wc {

namespace {

// Texts of the section have no fixed field; the bytes that remain bound them.
constexpr int64_t kMaxText = MetaData::MaxTextBytes;
// The fixed size of a bitmap file header. A logo shorter than this cannot hold one.
constexpr int64_t kBitmapFileHeaderSize = 14;

} // namespace

// speed × 60 / coursesPerCm is divided by 91.44 (centimetres per yard), then scaled by hours, by
// efficiency as a fraction and by widthCount. Adding 0.5 and truncating rounds the result.
// Example: speed 500, coursesPerCm 20, hours 24, efficiency 85, widthCount 2 gives 1500 / 91.44 ×
// 24 × 0.85 × 2 = 669.29, and 669.79 truncates to 669.
int32_t MetaData::ComputeQuota() const
{
    // Written as a negated comparison so that zero, negative values and NaN all return 0.
    if (!(coursesPerCm > 0))
        return 0;
    const double yards = speed * 60.0 / coursesPerCm * (1 / 91.44) * hours * (efficiency * 0.01) * widthCount + 0.5;
    if (!std::isfinite(yards))
        return 0;
    // Clamped first because converting a double outside the int32 range to int32 is undefined
    // behaviour.
    return static_cast<int32_t>(std::trunc(std::clamp(yards, -2147483648.0, 2147483647.0)));
}

bool MetaData::IsLogoPicture(const QByteArray &logo)
{
    if (logo.isEmpty())
        return true;
    if (logo.size() < kBitmapFileHeaderSize || !logo.startsWith("BM"))
        return false;
    const auto byte = [&logo](int i) { return uint32_t(uint8_t(logo[i])); };
    // The file size is stored little-endian at bytes 2 to 5. It must match the array length
    // exactly, so a truncated logo or one with extra bytes is refused.
    const uint32_t size = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
    return size == static_cast<uint64_t>(logo.size()) && !LogoPicture(logo).isNull();
}

// The field order must match what Read expects for the current record version.
bool MetaData::Write(BinaryWriter &out) const
{
    out.I32(RecordVersion);
    out.TerminatedText(machineName);
    out.TerminatedText(productionDate);
    out.TerminatedText(department);
    out.I32(speed);
    out.F64(coursesPerCm);
    out.F64(hours);
    out.I32(efficiency);
    out.I32(widthCount);
    out.I32(quota);
    out.F64(testWidth);
    out.F64(testHeight);
    out.F64(testWeight);
    out.I32(cutYards);
    out.I32(static_cast<int32_t>(remarks.size()));
    for (const std::string &remark : remarks)
        out.TerminatedText(remark);
    out.Flag(!logo.isEmpty());
    if (!logo.isEmpty())
        out.Bytes(logo.constData(), logo.size());
    return out.Ok();
}

// The record version decides which fields follow. Version 0 or below reads nothing more, versions
// 1 and 2 carry 16 extra bytes that are skipped, remarks start at version 4, the department at 5
// and the logo at 6.
bool MetaData::Read(BinaryReader &in)
{
    Reset();
    const int32_t v = in.I32();
    if (v > 0) {
        machineName = in.TerminatedText(kMaxText);
        productionDate = in.TerminatedText(kMaxText);
    }
    if (v > 4)
        department = in.TerminatedText(kMaxText);
    if (v > 0) {
        speed = in.I32();
        coursesPerCm = in.F64();
        hours = in.F64();
        efficiency = in.I32();
        widthCount = in.I32();
        quota = in.I32();
    }
    if (v > 1) {
        testWidth = in.F64();
        testHeight = in.F64();
        testWeight = in.F64();
        cutYards = in.I32();
    }
    if (v == 1 || v == 2)
        in.Skip(16);
    if (v > 3) {
        const int32_t count = in.I32();
        // Every remark takes at least its length and terminator.
        if (in.CheckCount(count, 5))
            for (int32_t i = 0; i < count && in.Ok(); ++i) {
                std::string remark = in.TerminatedText(kMaxText);
                if (in.Ok())
                    remarks.push_back(std::move(remark));
            }
    }
    // The logo is read in two passes. The first six bytes give the signature and the declared
    // size. Seeking back to start then reads the whole file, header included, because that is the
    // form IsLogoPicture and LogoPicture expect.
    if (v > 5 && in.Flag()) {
        // A bitmap file image: "BM", then its total size in the header.
        const int64_t start = in.Pos();
        char header[6] = {};
        if (in.Bytes(header, 6)) {
            uint32_t size = 0;
            std::memcpy(&size, header + 2, 4);
            if (header[0] != 'B' || header[1] != 'M' || size < kBitmapFileHeaderSize || !in.Seek(start)
                || !in.CheckCount(size, 1))
                in.Fail();
            else
                logo = in.ByteArray(size);
        }
    }
    // Set to the current version whatever was read, so a later Write produces the current layout.
    version = RecordVersion;
    return in.Ok();
}

// Example: a 400 × 300 picture becomes 400 × 200 / 300 = 266 pixels wide and 200 high. A picture
// 200 pixels high or less keeps its size.
QByteArray MakeLogo(const QImage &picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return {};
    // Converting to a 32-bit format keeps any alpha channel, so the flattening below can still see
    // it.
    QImage logo = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (logo.height() > kLogoHeight) {
        const int width = std::max<int>(1, static_cast<int>(int64_t(logo.width()) * kLogoHeight / logo.height()));
        logo = logo.scaled(width, kLogoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // The bitmap file holds no transparency: transparent parts become white, as on paper.
    if (logo.hasAlphaChannel()) {
        QImage opaque(logo.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter painter(&opaque);
        painter.drawImage(0, 0, logo);
        // Painting has to end before the result is copied into logo.
        painter.end();
        logo = opaque;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // Saved as 24-bit RGB. An open or save failure gives an empty logo, which means no logo.
    if (!buffer.open(QIODevice::WriteOnly) || !logo.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return {};
    return bytes;
}

QImage LogoPicture(const QByteArray &logo)
{
    if (logo.isEmpty())
        return {};
    QImage picture;
    // If decoding fails, picture stays null.
    picture.loadFromData(logo, "BMP");
    return picture;
}

} // namespace wc
