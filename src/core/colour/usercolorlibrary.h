#pragma once

#include "colour/colordata.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace wc {

class CodePage;

// One colour of a user colour library: a named colour based on one of the colour systems. Texts are
// bytes in the code page of the UI language.
struct TUserColorEntry
{
    static constexpr int kNameField = 22; // 21 bytes and the terminating zero
    static constexpr int kPantoneField = 50; // 49 bytes and the terminating zero
    static constexpr int kNameBytes = kNameField - 1;
    static constexpr int kPantoneBytes = kPantoneField - 1;
    static constexpr int kShortSize = kNameField + 4 + 2 + 1 + 4; // 33
    static constexpr int kLongSize = kShortSize + 2 * kPantoneField; // 133

    std::string name; // unique within its library without regard to case; never "Undefined" or empty
    // The kind word with the user bit: 16 plain colour (page 0) or printer colour, 17 PANTONE 1000,
    // 18 PANTONE textile, 19 LM Standard, 20 LM Textile, 22 named PANTONE book colour.
    int32_t kind = ColorKind::UserBit;
    uint16_t page = 0; // page of the base colour in its system
    uint8_t number = 0; // number of the base colour within its page
    RGBQuad rgb = RGBQuad::FromRGB(255, 255, 255);
    std::string pantoneCode; // kinds 6 and 22 only
    std::string pantoneName; // kinds 6 and 22 only: the colour's or the book's name

    // Kinds 6 and 22 carry the two PANTONE texts (and take 133 bytes in a file instead of 33).
    bool HasPantoneTexts() const { return kind == ColorKind::PantoneNamed || kind == ColorKind::UserPantoneNamed; }
    int FileSize() const { return HasPantoneTexts() ? kLongSize : kShortSize; }
    TColor GetColor() const { return RGB2TColor(rgb.red, rgb.green, rgb.blue); }
    friend bool operator==(const TUserColorEntry &, const TUserColorEntry &) = default;
};

// A library holds at most 350 colours: the window's grid of 50 rows of 7 cells.
inline constexpr int kMaxUserColors = 350;
inline constexpr int kUserGridColumns = 7;
inline constexpr int kUserGridRows = 50;

// What reading a colour library file gave.
enum class LibraryReadStatus {
    Ok,
    CannotOpen, // the file is missing or cannot be read
    EndsEarly, // the file ends before its last colour
    OtherFormat, // the file is not a library of this kind (the other ".ucl" form, or damaged counts)
    TooLarge, // the file is larger than any library of its kind can be
};

// The largest user colour library file: the count and 350 entries of 133 bytes.
inline constexpr int64_t kMaxUserLibraryFileSize = 4 + 350 * 133;
// Colour books are read whole; a file above this size is refused before it is read.
inline constexpr int64_t kMaxDtpLibraryFileSize = 64 * 1024 * 1024;

// Reads a whole library file of at most maxSize bytes. CannotOpen (with the system's reason in
// `problem`) or TooLarge when it cannot be read.
LibraryReadStatus ReadLibraryFile(const QString &path, int64_t maxSize, QByteArray *bytes,
                                  QString *problem = nullptr);

// Entry of the "Message" language section that says why a file could not be read.
int LibraryReadMessage(LibraryReadStatus status);

// The user colour library file: an int32 count (0 to 350), then per entry the name in a 22-byte
// zero-terminated field, the int32 kind, uint16 page, uint8 number and 4-byte colour, and for kinds 6
// and 22 the PANTONE code and name in 50-byte zero-terminated fields. A file is a user colour library
// only when its count is in range, every kind is a user colour kind (16 to 22) or 6, and its entries
// end exactly at the end of the file; a DTP library (which shares the extension) is OtherFormat. The
// entries are left empty unless the status is Ok.
LibraryReadStatus ReadUserColorLibrary(const QByteArray &bytes, std::vector<TUserColorEntry> *entries);
// A file larger than the largest library is OtherFormat without being read.
LibraryReadStatus LoadUserColorLibrary(const QString &path, std::vector<TUserColorEntry> *entries,
                                       QString *problem = nullptr);
// The whole file; every text field is zero-padded and texts longer than their field are cut. False for
// more than 350 entries.
bool WriteUserColorLibrary(const std::vector<TUserColorEntry> &entries, QByteArray *bytes);
// Writes the file through a temporary file: a failed write leaves the old file as it was.
bool SaveUserColorLibrary(const QString &path, const std::vector<TUserColorEntry> &entries);

// Entry i of a library sits in row i div 7 and column i mod 7 of the grid.
inline int UserGridIndex(int row, int column)
{
    return row * kUserGridColumns + column;
}

// Whether two names are equal without regard to case (decoded with the code page).
bool SameColorName(const std::string &a, const std::string &b, const CodePage &codePage);
// Index of the first entry other than `except` whose name equals `name` without regard to case; -1 when
// there is none.
int FindColorName(const std::vector<TUserColorEntry> &entries, const std::string &name, const CodePage &codePage,
                  int except = -1);

// The colour of a library entry put on the palette as a user colour: based on the entry's kind, page,
// number and colour, first user text the library path, second the entry's name, and for kinds 6 and 22
// the PANTONE texts.
TColorData PaletteUserColor(const TUserColorEntry &entry, const std::string &libraryPath);

// The ".ucl" files a library search reads, in order. A folder path gives its files (and, with
// subfolders, those of the folders below it, depth first, each folder's own files first); a file path
// gives that file alone, or the tree of its folder with subfolders. Names are sorted; symbolic links
// are not followed (linked files and folders are left out).
QStringList UserLibraryFiles(const QString &path, bool subfolders);

// A colour found by a library search: the file, the position of the entry and the file's entries.
struct UserColorHit
{
    QString file;
    int index = -1;
    std::vector<TUserColorEntry> entries;
    const TUserColorEntry &Entry() const { return entries[size_t(index)]; }
};

// The first entry, in the files of `UserLibraryFiles` in order, whose name equals `name` without regard
// to case. Files that are not user colour libraries are skipped.
std::optional<UserColorHit> FindUserColorByName(const QString &name, const QString &path, bool subfolders,
                                                const CodePage &codePage);
// The entry nearest to the target by (|Δred| + |Δgreen| + |Δblue|) ÷ 3 over the same files; the first of
// equally near entries wins. None when no file holds an entry.
std::optional<UserColorHit> FindNearestUserColor(const RGBQuad &target, const QString &path, bool subfolders);
// The same within one list of entries: the index, or -1 for an empty list.
int NearestUserColorIndex(const std::vector<TUserColorEntry> &entries, const RGBQuad &target);

} // namespace wc
