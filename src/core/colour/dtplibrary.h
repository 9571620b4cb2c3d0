#pragma once

#include "colour/colordata.h"
#include "colour/usercolorlibrary.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

namespace wc {

class CodePage;

// One colour of a DTP colour library: the colour record and its tagged additional data.
struct TDtpColor
{
    TColorData color;
    TAdditionalColorData tags;
};

// A DTP colour library: the colour books delivered as "*.pcl" files and the user's own DTP libraries
// ("*.ucl", the extension the user colour libraries have as well).
struct TDtpColorLibrary
{
    static constexpr int32_t kVersion = 500;

    // 500, or 0 for the old form without a version field and without tags.
    int32_t version = kVersion;
    std::vector<TDtpColor> colors;

    int Count() const { return int(colors.size()); }
};

// The file: an int32 version 500, an int32 colour count, and per colour a colour record in the full
// form followed by its additional data block. A file whose first int32 is below 500 is the old form:
// that int32 is the count and the records carry no additional data. Every count is checked against the
// data; bytes after the last colour are never read. A user colour library is recognised and reported as
// OtherFormat. The colours read before damage are kept (status EndsEarly).
LibraryReadStatus ReadDtpColorLibrary(const QByteArray &bytes, TDtpColorLibrary *library);
// A file above kMaxDtpLibraryFileSize is TooLarge without being read.
LibraryReadStatus LoadDtpColorLibrary(const QString &path, TDtpColorLibrary *library, QString *problem = nullptr);
// The whole library in the version-500 form.
QByteArray WriteDtpColorLibrary(const TDtpColorLibrary &library);
// Writes the file through a temporary file: a failed write leaves the old file as it was.
bool SaveDtpColorLibrary(const QString &path, const TDtpColorLibrary &library);

// --- Tags shown and searched ------------------------------------------------------------------------

// The display name of a tag for the tag chooser and the information window: 0 "Default Name", 20
// "PANTONE Book Order", 21 "PANTONE® Color", 22 "PANTONE Color Name"; empty for the tags not offered.
QString DtpTagDisplayName(uint8_t tag);

// The tags the chooser offers for a library: those of the first colour that have a display name, in its
// tag order; "Default Name" (tag 0) alone when it has none (or the library is empty).
std::vector<uint8_t> DtpChooserTags(const TDtpColorLibrary &library);
// The entry the chooser selects after a library was loaded: its second entry when it has one.
inline int DtpInitialTagChoice(const std::vector<uint8_t> &tags)
{
    return tags.size() > 1 ? 1 : 0;
}
// Choosing entry i exchanges it with the first entry; the first entry is then the one chosen.
void ChooseDtpTag(std::vector<uint8_t> *tags, int i);

// The value of a colour's tag as text: a char tag's text (up to its terminating zero), a whole-number
// tag in decimal, tag 0 the colour's second user name; empty when the colour lacks the tag.
QString DtpTagValue(const TDtpColor &color, uint8_t tag, const CodePage &codePage);

// The book label: "PANTONE®" and the rest of the book name when the first colour's book name tag starts
// with "PANTONE" and the registered sign of the Korean code page; otherwise the book name as it is;
// empty without a book name tag.
QString DtpBookLabel(const TDtpColorLibrary &library, const CodePage &codePage);

// Search by text: every colour's value of every chooser tag is compared with the text without regard
// to case; a value containing the text makes the colour a candidate, an equal value an exact hit.
//   exact  from current   colours examined                              result
//   no     no             all                                           the first candidate
//   no     yes            after the selected one to the last            the first candidate
//   yes    yes            from the first to the one before the selected the first exact hit, else the last
//   candidate yes    no             all                                           the first exact hit, else the
//   last candidate
// With no colour selected (selected < 0) "after the selected" starts at the first colour and "before
// the selected" runs to the last. The index found, or -1.
int SearchDtpText(const TDtpColorLibrary &library, const std::vector<uint8_t> &tags, const QString &text,
                  bool exact, bool fromCurrent, int selected, const CodePage &codePage);

// The colour nearest to the target by the Euclidean distance of the red, green and blue values; the first
// of equally near colours wins. -1 for an empty library.
int NearestDtpColor(const TDtpColorLibrary &library, const RGBQuad &target);

// The colour as a named PANTONE colour for the palette and the searches: its code (the record's code,
// else the value of its PANTONE colour tag) and its name (the library name when it has none).
TColorData DtpFoundColor(const TDtpColor &color, const std::string &libraryName);

// --- The view ---------------------------------------------------------------------------------------

inline constexpr int kDtpStripColors = 7; // swatches in a strip
inline constexpr int kDtpViewStrips = 5; // strips the view shows

// Strips of a library: ⌈count ÷ 7⌉.
int DtpStripCount(int colors);
// The highest scroll position: max(0, strips − 5).
int DtpMaxPosition(int colors);
// The position that shows a colour: unchanged when the colour's strip is already shown, else its strip
// (clamped to the range).
int DtpPositionShowing(int position, int index, int colors);

} // namespace wc
