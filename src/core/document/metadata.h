#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace wc {

class BinaryReader;
class BinaryWriter;

// Production data of a design: machine, speed, hours, efficiency, widths, test piece, remarks, logo.
struct MetaData
{
    static constexpr int32_t RecordVersion = 6;
    // The longest text (name, date, department, each remark) the section holds, in bytes.
    static constexpr int64_t MaxTextBytes = 1 << 20;

    int32_t version = RecordVersion;
    std::string machineName;
    std::string productionDate;
    std::string department;
    std::vector<std::string> remarks;
    int32_t speed = 0;
    double coursesPerCm = 20.28;
    double hours = 24.0;
    int32_t efficiency = 85;
    int32_t widthCount = 2;
    int32_t quota = 0;
    double testWidth = 10.0;
    double testHeight = 10.0;
    double testWeight = 0.0;
    int32_t cutYards = 100;
    // The logo as a complete Windows bitmap file image (empty when there is no logo).
    QByteArray logo;

    void Reset() { *this = MetaData {}; }

    // The daily quota in yards from speed, courses per cm, hours, efficiency and widths; 0 when the
    // courses per centimetre give no length.
    int32_t ComputeQuota() const;

    // Whether a logo is a picture the section can hold: a complete Windows bitmap file whose header
    // gives its length, and that reads as a picture. An empty logo (no logo) is fine.
    static bool IsLogoPicture(const QByteArray &logo);

    // The meta-data section of the design file.
    bool Write(BinaryWriter &out) const;
    bool Read(BinaryReader &in);

    friend bool operator==(const MetaData &, const MetaData &) = default;
};

// The highest logo the meta data keep, in pixels.
inline constexpr int kLogoHeight = 200;

// The logo made from a picture: a copy when it is at most 200 pixels high; otherwise the picture drawn
// smoothly into 200 pixels height and width x 200 / height (integer division, at least 1) width. Kept
// as a Windows bitmap file image; empty for a null picture.
QByteArray MakeLogo(const QImage &picture);
// The logo as a picture; null when there is none or it cannot be read.
QImage LogoPicture(const QByteArray &logo);

} // namespace wc
