#pragma once

// Design files of versions 1 to 99, built byte by byte from their layout: the old header, the meta data
// (version 5 on), the old document with its 64-byte yarn entries and old bar records, the treatment and
// the picture. No file of that age is kept in the tests: each case builds its own.
#include "document/metadata.h"
#include "shell/binaryio.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace wc::test {

struct OldYarnFixture
{
    int32_t bar = 0;
    uint8_t material = 0;
    double count = 40.0;
    int32_t filaments = 20;
    uint8_t property = 0;
    int32_t color = 0xFFFFFF;
    int32_t mmRack = 0;
    double metersPerYard = 0;
    int32_t total = 0;
    double gramsPerYard = 0;
    double ratio = 0;
};

// One old threading entry: needles, colour, denier, filaments, threaded, kind word (material in bits
// 8-15, property in bits 0-7), mark.
struct OldRunFixture
{
    int32_t needles = 1;
    int32_t color = 0xFFFFFF;
    double denier = 40.0;
    int32_t filament = 20;
    bool threaded = true;
    int32_t kind = 0;
    bool mark = false;
};

struct OldBarFixture
{
    std::vector<std::array<int32_t, 3>> chain {{1, 0, 1}, {1, 2, 1}};
    std::vector<OldRunFixture> runs {OldRunFixture {}};
    std::vector<int32_t> runIn {1700, 1700};
};

struct LegacyFixture
{
    int32_t version = 4;
    // Old header.
    int32_t headerBars = 1;
    int32_t courses = 2;
    int32_t wpi = 28;
    double cpc = 20.0;
    int32_t verticalRepeats = 1;
    int32_t horizontalRepeats = 1;
    uint8_t backView = 0;
    int32_t fuzz = 0;
    int32_t gauge = 28;
    double coursesPerCm = 20.0;
    double width = 105.0;
    int32_t background = 0x808080;
    int32_t zoom = 4;

    MetaData meta; // written from version 5 on
    std::vector<OldYarnFixture> yarns {OldYarnFixture {}};
    std::vector<OldBarFixture> bars {OldBarFixture {}};
    // Counts as stored when they are to differ from the lists (damaged files).
    std::optional<int32_t> storedBarCount;
    std::optional<int32_t> storedYarnCount;
    int32_t treatmentMethod = 0;
    QImage picture; // none when null

    QByteArray Bytes() const
    {
        BinaryWriter out;
        out.I32(version);
        out.I32(headerBars);
        out.I32(courses);
        out.I32(wpi);
        out.F64(cpc);
        out.I32(verticalRepeats);
        out.I32(horizontalRepeats);
        out.U8(backView);
        out.I32(fuzz);
        out.I32(gauge);
        out.F64(coursesPerCm);
        out.F64(width);
        out.I32(background);
        out.I32(zoom);
        if (version >= 5)
            meta.Write(out);

        out.I32(storedBarCount.value_or(static_cast<int32_t>(this->bars.size())));
        out.I32(storedYarnCount.value_or(static_cast<int32_t>(yarns.size())));
        for (const OldYarnFixture &y : yarns) {
            const int64_t start = out.Pos();
            out.I32(y.bar);
            out.U8(y.material);
            out.Zeros(3);
            out.F64(y.count);
            out.I32(y.filaments);
            out.U8(y.property);
            out.Zeros(3);
            out.I32(y.color);
            out.I32(y.mmRack);
            out.F64(y.metersPerYard);
            out.I32(y.total);
            out.Zeros(4);
            out.F64(y.gramsPerYard);
            out.F64(y.ratio);
            Q_ASSERT(out.Pos() - start == 64);
        }
        for (const OldBarFixture &bar : this->bars) {
            out.I32(0); // reserved
            out.I32(static_cast<int32_t>(bar.chain.size()));
            out.I32(0); // shift
            out.U8(1); // visible in the chart
            out.I32(static_cast<int32_t>(bar.chain.size()));
            for (const auto &link : bar.chain)
                for (int32_t v : link)
                    out.I32(v);
            out.I32(static_cast<int32_t>(bar.runs.size()));
            for (const OldRunFixture &r : bar.runs) {
                out.I32(r.needles);
                out.I32(r.color);
                out.F64(r.denier);
                out.I32(0);
                out.I32(r.filament);
                out.Flag(r.threaded);
                if (version == 1) {
                    out.Zeros(3);
                    out.I32(r.kind);
                } else {
                    out.I32(r.kind);
                    out.Flag(r.mark);
                }
            }
            out.I32(static_cast<int32_t>(bar.runIn.size()));
            for (int32_t v : bar.runIn)
                out.I32(v);
        }

        out.I32(treatmentMethod);
        out.Zeros(4);

        if (picture.isNull()) {
            out.U8(0);
        } else {
            out.U8(1);
            out.I32(picture.width());
            out.I32(picture.height());
            const QImage rows = picture.convertToFormat(QImage::Format_BGR888);
            const int64_t rowBytes = (int64_t(rows.width()) * 3 + 3) / 4 * 4;
            if (version >= 4)
                out.U8(0); // plain rows
            else if (version <= 2)
                out.I32(static_cast<int32_t>(rowBytes * rows.height())); // a block stored uncompressed
            for (int y = 0; y < rows.height(); ++y) {
                out.Bytes(rows.constScanLine(y), int64_t(rows.width()) * 3);
                out.Zeros(rowBytes - int64_t(rows.width()) * 3);
            }
        }
        return out.TakeBuffer();
    }
};

// The kind word of a yarn: material in the high byte, property in the low byte.
inline int32_t Kind(uint8_t material, uint8_t property)
{
    return (int32_t(material) << 8) | property;
}

} // namespace wc::test
