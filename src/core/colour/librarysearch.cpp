/*
 * Resolves colour codes and nearest-colour searches against the fixed colour libraries, and builds
 * the texts the finder shows. Each search switches on the mode. The printer colour system goes
 * through TPrinterColor's static code parser or its own RGB search. The two LM libraries share the
 * CodeHit and NearestHit templates, which locate the block and entry and then fetch the record
 * with LibraryColor. Codes are turned into text through a code page. The Lm* helpers compute the
 * scroll position of the five-block library view.
 */
#include "colour/librarysearch.h"

#include "shell/codepage.h"

#include <algorithm>

namespace wc {

QString LibraryCodeMask(LibraryMode mode)
{
    // Digits are required in every place; the literals stay in the text.
    switch (mode) {
    // Every mode not listed here (Guide, Standard, User, Dtp, Pantone) falls to the default and
    // gets an empty mask.
    case LibraryMode::Printer:
        return QStringLiteral("99-99:99;_");
    case LibraryMode::Textile:
        return QStringLiteral("99-9999;_");
    default:
        return QString();
    }
}

namespace {

// Shared by both LM libraries. On success the library fills block and entry, and subPage stays −1
// because file libraries have no sub-page. A code the library does not find gives nothing.
template<class Library>
std::optional<LibraryHit> CodeHit(const Library &library, const std::string &code)
{
    LibraryHit hit;
    if (!library.SearchCode(code, &hit.block, &hit.entry))
        return std::nullopt;
    hit.color = LibraryColor(library, hit.block, hit.entry);
    return hit;
}

// Only the red, green and blue of the target reach the library search. As in CodeHit, subPage
// stays −1.
template<class Library>
std::optional<LibraryHit> NearestHit(const Library &library, const RGBQuad &target)
{
    LibraryHit hit;
    if (!library.SearchRGB(target.red, target.green, target.blue, &hit.block, &hit.entry))
        return std::nullopt;
    hit.color = LibraryColor(library, hit.block, hit.entry);
    return hit;
}

QString CodeOf(const TColorData &color, const ColourLibraries &libraries)
{
    // Uses a default-constructed CodePage, while UserFinderText decodes names with the code page
    // its caller passes.
    return CodePage().Decode(ColorCodeText(color, libraries));
}

QString Cmy(const RGBQuad &rgb, const char *separator)
{
    const QString sep = QString::fromLatin1(separator);
    // Each channel is complemented: rgb (255, 0, 128) with separator "-" gives "0-255-127".
    return QString::number(255 - rgb.red) + sep + QString::number(255 - rgb.green) + sep
        + QString::number(255 - rgb.blue);
}

} // namespace

std::optional<LibraryHit> SearchLibraryCode(LibraryMode mode, const std::string &code,
                                            const ColourLibraries &libraries)
{
    switch (mode) {
    case LibraryMode::Printer: {
        int group = 0, subPage = 0, step = 0;
        if (!TPrinterColor::SearchPrinterColor(code, &group, &subPage, &step))
            return std::nullopt;
        LibraryHit hit;
        // The parser returns one-based numbers, so "01-03:07" gives 1, 3 and 7. These are stored
        // as block 0, subPage 2 and entry 6: `block` holds the group and `entry` holds the step.
        hit.block = group - 1;
        hit.subPage = subPage - 1;
        hit.entry = step - 1;
        hit.color = PrinterColorRecord(libraries.Printer(), hit.block, hit.subPage, hit.entry);
        return hit;
    }
    case LibraryMode::Standard:
        return CodeHit(libraries.Standard(), code);
    case LibraryMode::Textile:
        return CodeHit(libraries.Textile(), code);
    default:
        return std::nullopt;
    }
}

std::optional<LibraryHit> SearchPantoneCode(const std::string &code, const ColourLibraries &libraries)
{
    // The PANTONE 1000 library is tried first, so a code present in both libraries resolves there.
    // The textile library is searched only when the first search fails.
    if (auto hit = CodeHit(libraries.Pantone1000(), code))
        return hit;
    return CodeHit(libraries.PantoneTextile(), code);
}

std::optional<LibraryHit> NearestLibraryHit(LibraryMode mode, const RGBQuad &target,
                                            const ColourLibraries &libraries)
{
    switch (mode) {
    case LibraryMode::Printer: {
        LibraryHit hit;
        // The printer RGB search already yields zero-based group, step and sub-page, in that
        // argument order, so nothing is shifted here, unlike the code search.
        if (!libraries.Printer().SearchRGB(target.red, target.green, target.blue, &hit.block, &hit.entry,
                                           &hit.subPage))
            return std::nullopt;
        hit.color = PrinterColorRecord(libraries.Printer(), hit.block, hit.subPage, hit.entry);
        return hit;
    }
    case LibraryMode::Standard:
        return NearestHit(libraries.Standard(), target);
    case LibraryMode::Textile:
        return NearestHit(libraries.Textile(), target);
    default:
        return std::nullopt;
    }
}

QString FinderText(LibraryMode mode, const TColorData &found, const ColourLibraries &libraries)
{
    if (mode == LibraryMode::Printer)
        return QStringLiteral(" ") + Cmy(found.rgb, "-");
    return CodeOf(found, libraries);
}

QString UserFinderText(const TUserColorEntry &entry, const ColourLibraries &libraries, const CodePage &codePage)
{
    // The base colour: the entry's kind without the user bit.
    TColorData base;
    base.kind = uint16_t(entry.kind & 0x0F);
    base.page = entry.page;
    base.number = entry.number;
    base.rgb = entry.rgb;
    QString what;
    switch (base.kind) {
    // A Normal base with a page above 0 is shown as a printer colour by its code. Page 0 is a
    // plain colour, shown as its complemented CMY values.
    case ColorKind::Normal:
        what = base.page > 0 ? QStringLiteral("(PrinterColor) %1").arg(CodeOf(base, libraries))
                             : QStringLiteral("(Normal) ") + Cmy(base.rgb, " - ");
        break;
    case ColorKind::LmStandard:
        what = QStringLiteral("(LM Standard) %1").arg(CodeOf(base, libraries));
        break;
    case ColorKind::LmTextile:
        what = QStringLiteral("(LM Textile) %1").arg(CodeOf(base, libraries));
        break;
    // Any other base leaves `what` empty, so the result is just "[name]  ".
    default:
        break;
    }
    return QStringLiteral("[%1]  %2").arg(codePage.Decode(entry.name), what);
}

int LmBlockPage(LibraryMode mode, const ColourLibraries &libraries, int block)
{
    // This generic lambda serves the block lists of both LM libraries. Any block outside the list,
    // negative ones included, gives page 0.
    const auto pageOf = [block](const auto &blocks) {
        return block >= 0 && size_t(block) < blocks.size() ? int(blocks[size_t(block)].page) : 0;
    };
    if (mode == LibraryMode::Standard)
        return pageOf(libraries.Standard().Blocks());
    if (mode == LibraryMode::Textile)
        return pageOf(libraries.Textile().Blocks());
    return 0;
}

int LmMaxPosition(int blocks)
{
    // With 12 blocks the position runs from 0 to 7. With fewer than five blocks it is always 0.
    return std::max(0, blocks - kLmViewBlocks);
}

int LmPositionShowing(int block, int blocks)
{
    // Position block − 2 puts the block in the third row of the view. With 12 blocks, block 10
    // asks for 8, which is clamped to 7, so block 10 appears fourth. Blocks 0 and 1 give 0.
    return std::clamp(block - 2, 0, LmMaxPosition(blocks));
}

int LmCenterPosition(int blocks)
{
    // 12 blocks give (12 − 5) / 2 = 3.
    return LmMaxPosition(blocks) / 2;
}

int LmPageFieldBlock(int position, int blocks)
{
    // Position + 2 is the third block shown. With only 2 blocks and position 0 it is clamped to
    // block 1, and with no blocks it gives 0.
    return std::clamp(position + 2, 0, std::max(0, blocks - 1));
}

} // namespace wc
