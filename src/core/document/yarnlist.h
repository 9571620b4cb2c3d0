#pragma once

#include "document/texlayer.h"
#include "shell/codepage.h"
#include "shell/statuscodes.h"
#include "shell/textcut.h"

#include <QString>

#include <cstdint>

namespace wc {

// The yarn list of a design: one row per yarn ("A" for the first), edited through one input box whose
// text goes into the current column of every selected row. Grid row r >= 1 is yarn r - 1; row 0 is the
// header and the row after the last yarn is the new-yarn row, where input creates a yarn.

namespace YarnColumn {
enum : int {
    Letter = 0,
    Spec = 1,
    Code = 2,
    Maker = 3,
    Count = 4,
    Filaments = 5,
    Color = 6,
    Percent = 7, // 100 / (1 + extraWeight)
    ShadeA = 8,
    ShadeB = 9,
    Material = 10,
    Property = 11,
    Price = 12, // extraValue, per kilogram
    Remark = 13, // extraText2
    Image = 14,
};
inline constexpr int kCount = 15;
} // namespace YarnColumn

// Grid rows (the header included): 30 while there are at most 20 yarns, else the yarn count plus 10.
int YarnListRows(int yarnCount);

// A real with two decimals, rounded half up, trailing zeros kept: 40 gives "40.00".
QString TwoDecimals(double value);
// 100 / (1 + extraWeight) with two decimals and "%"; a divisor below 0.01 is taken as 1.28.
QString PercentText(double extraWeight);
// "P", "N", "-", "SPANDEX", "COTTON" for materials 0 to 4, the material text for 5; empty for others.
QString MaterialText(const Yarn &yarn, const CodePage &codePage);
// "SD", "FD", "CD", "SPK", "BRT", "PDD", "-", "SDY", "AMT" for properties 0 to 8, the property text for 9.
QString PropertyText(const Yarn &yarn, const CodePage &codePage);
// The CMY text of the colour: 255 - red, "-", 255 - green, "-", 255 - blue.
QString CmyText(int32_t color);
// What a cell of a yarn's row shows (columns 6 and 14 are drawn, their text is the colour's CMY text and
// nothing).
QString YarnCellText(const Yarn &yarn, int row, int column, const CodePage &codePage);

// What typed input did.
enum class YarnInput {
    Applied, // the field of every selected row was set
    Ignored, // empty input or a column that takes none: nothing changed
    NotANumber, // a real was expected (digits, one ".", a leading "-")
    NotAWholeNumber, // a whole number was expected (digits only)
    OutOfRange, // a count or filament count no design holds
};

// The text of an OutOfRange input: "0 is out of range (1 to 100000)".
QString YarnInputRangeText(int column, const QString &typed);

// Sets one field of a yarn from typed text (already checked by `CheckYarnInput`): texts are encoded in
// the code page and cut at 255 bytes on a character boundary; a count below the finest a design holds
// becomes that count (1 denier); prices below 0 become 0; a
// percentage below 100 becomes 100 (extraWeight = 1 / (p x 0.01) - 1); shades are kept between 0 and 1;
// typed material and property texts become "direct input" (5 and 9).
void SetYarnField(Yarn &yarn, int column, const QString &typed, const CodePage &codePage);
// Whether text typed into a column changes anything: Ignored for columns 0, 6 and 14 and for empty text
// (except the description in column 1, which an empty text clears), NotANumber / NotAWholeNumber for text that is
// not one.
YarnInput CheckYarnInput(int column, const QString &typed);
// Enter in the input box: every grid row from topRow to bottomRow (1 = the first yarn) that is a yarn
// takes the text; every row beyond the last yarn appends a new default yarn that takes it. Nothing
// changes unless the result is Applied.
YarnInput ApplyYarnInput(TexLayer &document, int topRow, int bottomRow, int column, const QString &typed,
                         const CodePage &codePage);

// Material and optical property by click: P -> N -> SPANDEX -> COTTON -> "-" -> P, and SD -> FD -> CD ->
// SPK -> BRT -> PDD -> SDY -> AMT -> "-" -> SD. Direct input stays; an unknown value steps to P or SD.
uint8_t NextMaterial(uint8_t material);
uint8_t NextProperty(uint8_t property);
// The values the items of the material menu (" - ", "P", "N", "SPANDEX", "COTTON", "Direct Input") and of
// the property menu (" - ", "SD", "FD", "CD", "SPK", "BRT", "PDD", "SDY", "AMT", "Direct Input") set.
uint8_t MaterialOfMenuItem(int item);
uint8_t PropertyOfMenuItem(int item);

// Inserts a default yarn before yarn `index` (appends when index is at or beyond the end). Threading runs
// and composition rows that named yarn `index` or a later one move up by one, so every bar keeps its yarn.
// Returns the index of the new yarn.
int InsertYarn(TexLayer &document, int index);
// Deletes yarn `index` (never the last remaining yarn). Threading runs and composition rows that named it
// go to yarn 0 ("A"); those naming a later yarn move down by one, so no bar silently changes to another
// yarn. False when there was no such yarn to delete.
bool DeleteYarn(TexLayer &document, int index);
// "&Delete": the yarns of grid rows topRow..bottomRow, from the bottom up; the first yarn (row 1) and rows
// that are not yarns are never deleted. The number of yarns deleted.
int DeleteYarnRows(TexLayer &document, int topRow, int bottomRow);

// The yarn entry of design and yarn files, its texts cut to what a field holds on a character boundary
// of the code page (the reader without one uses Windows-1252, where every byte is a character).
bool ReadYarnEntry(BinaryReader &in, Yarn &yarn, const CodePage &codePage);

// Yarn files (*.yn): one yarn entry of the design file's layout, written with entry version 4.
// Reads into `yarn` only when the whole entry was read: FileNotFound, CannotOpenFile and ReadFailed (an
// entry of version 0 or less, a damaged or short entry, an image that is not whole 300-byte columns or
// larger than what the file holds, a value outside the yarn limits) leave it unchanged. Texts longer than a field
// are cut on a character boundary of the code page.
StatusCode ReadYarnFile(const QString &path, Yarn &yarn, const CodePage &codePage);
StatusCode ReadYarnBytes(const QByteArray &bytes, Yarn &yarn, const CodePage &codePage);
// Writes the yarn through a temporary file beside the target: Ok or WriteFailed.
StatusCode WriteYarnFile(const QString &path, const Yarn &yarn);
QByteArray YarnFileBytes(const Yarn &yarn);

} // namespace wc
