// The document section of the design file: yarn entries, yarn-use entries and the bars.
#include "document/texlayer.h"

#include "document/yarnlist.h"
#include "shell/binaryio.h"
#include "shell/textcut.h"

#include <cstring>

namespace wc {

namespace {

// The writer always stamps entries with these versions; the readers below still accept lower ones
// and read only the fields those versions held.
constexpr int32_t kYarnEntryVersion = 4;
constexpr int32_t kYarnUseEntryVersion = 1;
// Bytes one pixel column of a yarn image takes: 3 colour bytes in each of the 100 rows, so an
// image 40 pixels wide is 12000 bytes.
constexpr int32_t kYarnImageRowBytes = 3 * Yarn::ImageRows;

// A counted text cut to what a field of the yarn entry holds (255 bytes) on a character boundary of the
// code page. One byte more than the field holds is enough to find the boundary.
std::string CutCountedText(BinaryReader &in, const CodePage &codePage)
{
    return CutText(in.CountedText(Yarn::TextSize), Yarn::TextSize - 1, codePage);
}

// The field is zeroed before the copy, so the at most 255 copied bytes are always followed by a
// NUL and no tail of the previous text survives.
void TextInto(BinaryReader &in, char (&field)[Yarn::TextSize], const CodePage &codePage)
{
    const std::string text = CutCountedText(in, codePage);
    std::memset(field, 0, Yarn::TextSize);
    std::memcpy(field, text.data(), text.size());
}

} // namespace

// Always writes version 4 with every field in the order ReadYarnEntry expects; the image bytes are
// written whatever hasImage holds, and the design fields follow only for a yarn with an image,
// matching the reader's hasImage tests.
bool WriteYarnEntry(BinaryWriter &out, const Yarn &yarn)
{
    out.I32(kYarnEntryVersion);
    out.CountedTextOf(yarn.spec);
    out.CountedTextOf(yarn.code);
    out.CountedTextOf(yarn.extraText1);
    out.CountedTextOf(yarn.maker);
    out.CountedTextOf(yarn.extraText2);
    out.I32(yarn.reserved);
    out.F64(yarn.extraValue);
    out.F64(yarn.count);
    out.I32(yarn.filaments);
    out.U8(yarn.material);
    out.U8(yarn.property);
    out.F64(yarn.extraWeight);
    out.F64(yarn.shadeA);
    out.F64(yarn.shadeB);
    out.I32(yarn.color);
    out.U8(yarn.plainYarn);
    out.Flag(yarn.hasImage == 1);
    out.I32(yarn.ImageSize());
    out.Bytes(yarn.image.data(), yarn.ImageSize());
    if (yarn.hasImage == 1) {
        out.F64(yarn.designDiameter);
        out.I16(yarn.designDpi);
        out.U8(yarn.designUnit);
        out.U8(yarn.material);
        out.U8(yarn.designUnit);
    }
    // The two free texts are cut to 255 bytes, the most a reader keeps of them.
    out.CountedText(yarn.materialText.substr(0, Yarn::TextSize - 1));
    out.CountedText(yarn.propertyText.substr(0, Yarn::TextSize - 1));
    return out.Ok();
}

// The entry version e decides what is read: 1 holds the texts from extraText1 on, reserved and the
// count-to-image block with the diameter; 2 adds spec, code and extraValue; 3 adds the material
// and property texts; 4 adds dpi, unit and material after the diameter. A version of 0 or less
// reads nothing and leaves the yarn untouched. On failure the yarn keeps what was read so far.
bool ReadYarnEntry(BinaryReader &in, Yarn &yarn, const CodePage &codePage)
{
    const int32_t e = in.I32();
    // Texts are cleared first so that spec and code, absent from version 1, end up empty rather
    // than keeping old text.
    if (e > 0)
        yarn.ClearTexts();
    if (e > 1) {
        TextInto(in, yarn.spec, codePage);
        TextInto(in, yarn.code, codePage);
    }
    if (e > 0) {
        TextInto(in, yarn.extraText1, codePage);
        TextInto(in, yarn.maker, codePage);
        TextInto(in, yarn.extraText2, codePage);
        yarn.reserved = in.I32();
    }
    if (e > 1)
        yarn.extraValue = in.F64();
    if (e > 0) {
        yarn.count = in.F64();
        yarn.filaments = in.I32();
        yarn.material = in.U8();
        yarn.property = in.U8();
        yarn.extraWeight = in.F64();
        yarn.shadeA = in.F64();
        yarn.shadeB = in.F64();
        yarn.color = in.I32();
        yarn.plainYarn = in.U8();
        yarn.hasImage = in.Flag() ? 1 : 0;
        const int32_t imageSize = in.I32();
        yarn.image.clear();
        // A yarn image is 100 rows of 3 x w bytes; anything else is damage.
        if (imageSize % kYarnImageRowBytes != 0 || !in.CheckCount(imageSize, 1)) {
            in.Fail();
            return false;
        }
        yarn.image.resize(static_cast<size_t>(imageSize));
        in.Bytes(yarn.image.data(), imageSize);
        if (yarn.hasImage == 1)
            yarn.designDiameter = in.F64();
        if (e > 3 && yarn.hasImage == 1) {
            yarn.designDpi = in.I16();
            yarn.designUnit = in.U8();
            yarn.material = in.U8();
            yarn.designUnit = in.U8();
        }
    }
    if (e > 2) {
        yarn.materialText = CutCountedText(in, codePage);
        yarn.propertyText = CutCountedText(in, codePage);
    }
    return in.Ok();
}

// Reads with a default CodePage; the design section reader uses this form.
bool ReadYarnEntry(BinaryReader &in, Yarn &yarn)
{
    return ReadYarnEntry(in, yarn, CodePage());
}

bool WriteYarnUseEntry(BinaryWriter &out, const YarnUse &use)
{
    out.I32(kYarnUseEntryVersion);
    out.I32(use.yarnIndex);
    out.I32(use.barIndex);
    out.I32(use.use);
    out.I32(use.beam);
    out.I32(use.total);
    out.F64(use.metersPerYard);
    out.F64(use.gramsPerYard);
    out.F64(use.ratio);
    out.I32(use.mmRack);
    return out.Ok();
}

// A version of 0 or less reads nothing and leaves use unchanged; any positive version reads all
// nine fields in the writer's order.
bool ReadYarnUseEntry(BinaryReader &in, YarnUse &use)
{
    if (in.I32() > 0) {
        use.yarnIndex = in.I32();
        use.barIndex = in.I32();
        use.use = in.I32();
        use.beam = in.I32();
        use.total = in.I32();
        use.metersPerYard = in.F64();
        use.gramsPerYard = in.F64();
        use.ratio = in.F64();
        use.mmRack = in.I32();
    }
    return in.Ok();
}

// Layout: section version, completeNeedles, the yarn count and entries, the yarn-use count and
// entries, the bar count and bars, then completeNeedlesAuto, the one field a version 1 section
// lacks. Single entry results are not checked; out.Ok() reports any failure.
bool TexLayer::WriteSection(BinaryWriter &out) const
{
    out.I32(SectionVersion);
    out.I32(completeNeedles);
    out.I32(static_cast<int32_t>(yarns.size()));
    for (const Yarn &yarn : yarns)
        WriteYarnEntry(out, yarn);
    out.I32(static_cast<int32_t>(yarnUses.size()));
    for (const YarnUse &use : yarnUses)
        WriteYarnUseEntry(out, use);
    out.I32(static_cast<int32_t>(bars.size()));
    for (const Tex &bar : bars)
        bar.Write(out);
    out.U8(completeNeedlesAuto);
    return out.Ok();
}

bool TexLayer::ReadSection(BinaryReader &in, int32_t fileVersion)
{
    // The lists are emptied first, so a refused or failed read never leaves entries of the
    // previous document mixed with new ones.
    ClearLists();
    bool ok = true;
    // Files older than version 100 hold another document layout; the legacy reader converts it.
    if (fileVersion < 100) {
        ok = false;
    } else {
        const int32_t version = in.I32();
        if (version > 0) {
            completeNeedles = in.I32();
            const int32_t yarnCount = in.I32();
            ok = in.CheckCount(yarnCount, 4);
            // After the first failed entry ok stays false, every later loop is skipped and the
            // following counts are taken as 0; a failed yarn, unlike a failed bar, is not kept.
            for (int32_t i = 0; ok && i < yarnCount; ++i) {
                Yarn yarn;
                ok = ReadYarnEntry(in, yarn);
                if (ok)
                    yarns.push_back(std::move(yarn));
            }
            const int32_t useCount = ok ? in.I32() : 0;
            ok = ok && in.CheckCount(useCount, 4);
            for (int32_t i = 0; ok && i < useCount; ++i) {
                YarnUse use;
                ok = ReadYarnUseEntry(in, use);
                if (ok)
                    yarnUses.push_back(use);
            }
            const int32_t barCount = ok ? in.I32() : 0;
            // The bar count must lie in 0..kMaxBars; a count outside fails the read before any bar
            // is read.
            ok = ok && barCount >= 0 && barCount <= kMaxBars;
            for (int32_t i = 0; ok && i < barCount; ++i) {
                Tex bar;
                ok = bar.Read(in, fileVersion);
                // A partly read bar is kept, as every reader keeps what it read.
                bars.push_back(std::move(bar));
            }
        }
        if (ok)
            completeNeedlesAuto = version > 1 ? in.U8() : 0;
        ok = ok && in.Ok();
    }
    // Yarn index 0 always exists, whatever the file held.
    if (yarns.empty())
        yarns.emplace_back();
    return ok;
}

} // namespace wc
