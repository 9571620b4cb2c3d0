#pragma once

#include "colour/colourlibraries.h"
#include "colour/usercolorlibrary.h"

#include <QString>

#include <optional>
#include <string>

namespace wc {

class CodePage;

// The libraries the palette window's library panel works on, in the order of its mode buttons.
enum class LibraryMode { Guide = 0, Printer = 1, Standard = 2, Textile = 3, User = 4, Dtp = 5, Pantone = 6 };
inline constexpr int kLibraryModes = 7;

// The input mask of the code field in a mode (printer codes "01-03:07", LM Textile codes "19-0305");
// empty where the codes have no fixed form.
QString LibraryCodeMask(LibraryMode mode);

// A colour found in one of the fixed colour systems: its record, and where it sits (the block and entry
// of a file library; group, step and sub-page for a printer colour in `block`, `entry` and `subPage`).
struct LibraryHit
{
    TColorData color;
    int block = -1;
    int entry = -1;
    int subPage = -1;
};

// The colour with a code in the printer colour system ("01-03:07") or an LM library ("0042",
// "19-0305"); nothing in the other modes or when no colour has that code.
std::optional<LibraryHit> SearchLibraryCode(LibraryMode mode, const std::string &code,
                                            const ColourLibraries &libraries);
// The special search: the code in the PANTONE 1000 library, else in the PANTONE textile library.
std::optional<LibraryHit> SearchPantoneCode(const std::string &code, const ColourLibraries &libraries);
// The nearest colour of the printer colour system or an LM library; nothing in the other modes or when
// the library is empty.
std::optional<LibraryHit> NearestLibraryHit(LibraryMode mode, const RGBQuad &target,
                                            const ColourLibraries &libraries);

// What the finder shows of a colour it found: " c-m-y" of a printer colour, the code of an LM colour.
QString FinderText(LibraryMode mode, const TColorData &found, const ColourLibraries &libraries);
// What the finder shows of a user colour: "[name]  " and its base: "(PrinterColor) code",
// "(Normal) c - m - y", "(LM Standard) code", "(LM Textile) code", nothing for other bases.
QString UserFinderText(const TUserColorEntry &entry, const ColourLibraries &libraries, const CodePage &codePage);

// The page number of a block of the LM library of a mode; 0 outside the library or in other modes.
int LmBlockPage(LibraryMode mode, const ColourLibraries &libraries, int block);

// The colour library window shows an LM library five blocks at a time; its position is the first block
// shown (0 to blocks − 5).
inline constexpr int kLmViewBlocks = 5;
int LmMaxPosition(int blocks);
// The position that shows a block third from the top, clamped to the scroll range.
int LmPositionShowing(int block, int blocks);
// "Center Page": (blocks − 5) div 2, at least 0.
int LmCenterPosition(int blocks);
// The block whose page the page field shows: the third shown, or the last block.
int LmPageFieldBlock(int position, int blocks);

} // namespace wc
