/*
 * Reads, writes and queries DTP colour books, the tagged colour libraries the book maker builds.
 * Reading rejects user-colour libraries. It accepts an untagged layout that starts with the count,
 * and a tagged one that starts with the version. Writing always produces the tagged layout. The
 * query helpers serve a chooser: DtpChooserTags lists searchable tags, DtpTagValue renders a tag
 * as text, and SearchDtpText and NearestDtpColor find colours. The strip functions work out the
 * scroll position of a view that shows whole strips of colours.
 */
#include "colour/dtplibrary.h"

#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

// The smallest colour record in a file: kind, page, number and the 4-byte colour.
constexpr int kMinRecordSize = 9;

// "PANTONE" and the registered sign in the Korean code page, as the books name themselves.
constexpr char kBookNamePrefix[] = "PANTONE\xA2\xE7";
constexpr int kBookNamePrefixSize = 9;

// Stops at the first NUL within the data or at its end, so a tag without a terminator is read up
// to its size.
std::string CharTagText(const TAdditionalColorData::Tag &tag)
{
    const auto *bytes = reinterpret_cast<const char *>(tag.data.data());
    const size_t size = tag.data.size();
    return std::string(bytes, strnlen(bytes, size));
}

// int64_t holds the sum exactly. The largest possible value is 3·255² = 195075.
int64_t SquaredDistance(const RGBQuad &a, const RGBQuad &b)
{
    const int64_t dr = int(a.red) - int(b.red);
    const int64_t dg = int(a.green) - int(b.green);
    const int64_t db = int(a.blue) - int(b.blue);
    return dr * dr + dg * dg + db * db;
}

} // namespace

LibraryReadStatus ReadDtpColorLibrary(const QByteArray &bytes, TDtpColorLibrary *library)
{
    // Clearing first means that on failure the library is either empty or holds only the colours
    // read before the failure.
    library->colors.clear();
    library->version = TDtpColorLibrary::kVersion;
    std::vector<TUserColorEntry> userEntries;
    // A file that parses as a non-empty user-colour library is reported as OtherFormat before the
    // DTP layout is tried.
    if (ReadUserColorLibrary(bytes, &userEntries) == LibraryReadStatus::Ok && !userEntries.empty())
        return LibraryReadStatus::OtherFormat;

    BinaryReader in(bytes);
    const int32_t first = in.I32();
    int32_t count = first;
    // A first value of at least kVersion is the version, and the count follows with tagged
    // records. A smaller first value is the count itself, and the version is set to 0.
    const bool tagged = first >= TDtpColorLibrary::kVersion;
    if (tagged)
        count = in.I32();
    else
        library->version = 0;
    if (in.Failed())
        return LibraryReadStatus::EndsEarly;
    if (count < 0)
        return LibraryReadStatus::OtherFormat;
    // The count is checked against records of at least kMinRecordSize bytes before any memory is
    // reserved.
    if (!in.CheckCount(count, kMinRecordSize))
        return LibraryReadStatus::EndsEarly;
    library->colors.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        TDtpColor color;
        if (!color.color.LoadFromFile(in, true, tagged ? &color.tags : nullptr))
            return LibraryReadStatus::EndsEarly;
        library->colors.push_back(std::move(color));
    }
    return LibraryReadStatus::Ok;
}

LibraryReadStatus LoadDtpColorLibrary(const QString &path, TDtpColorLibrary *library, QString *problem)
{
    library->colors.clear();
    QByteArray bytes;
    // The file is read with a size cap. A read failure returns its status, with the colours
    // already cleared.
    const LibraryReadStatus status = ReadLibraryFile(path, kMaxDtpLibraryFileSize, &bytes, problem);
    if (status != LibraryReadStatus::Ok)
        return status;
    return ReadDtpColorLibrary(bytes, library);
}

QByteArray WriteDtpColorLibrary(const TDtpColorLibrary &library)
{
    BinaryWriter out;
    // Always writes the tagged layout with the current version, so an untagged book is saved as
    // tagged.
    out.I32(TDtpColorLibrary::kVersion);
    out.I32(int32_t(library.colors.size()));
    for (const TDtpColor &c : library.colors)
        c.color.SaveToFile(out, &c.tags);
    return out.TakeBuffer();
}

bool SaveDtpColorLibrary(const QString &path, const TDtpColorLibrary &library)
{
    return WriteFileAtomically(path, WriteDtpColorLibrary(library));
}

QString DtpTagDisplayName(uint8_t tag)
{
    switch (tag) {
    case TAG_DEFAULT:
        return QStringLiteral("Default Name");
    case TAG_PANTONE_BOOK_ORDER:
        return QStringLiteral("PANTONE Book Order");
    case TAG_PANTONE_COLOR:
        return QStringLiteral("PANTONE") + QChar(0x00AE) + QStringLiteral(" Color");
    case TAG_PANTONE_COLOR_NAME:
        return QStringLiteral("PANTONE Color Name");
    default:
        return {};
    }
}

// Tags come from the first colour only, in its order. TAG_DEFAULT, tags without a display name and
// duplicates are skipped. When none qualify, the list holds only TAG_DEFAULT, which reads the
// record's second user name.
std::vector<uint8_t> DtpChooserTags(const TDtpColorLibrary &library)
{
    std::vector<uint8_t> tags;
    if (!library.colors.empty()) {
        for (const TAdditionalColorData::Tag &tag : library.colors.front().tags.Tags()) {
            const bool offered = tag.number != TAG_DEFAULT && !DtpTagDisplayName(tag.number).isEmpty();
            if (offered && std::find(tags.begin(), tags.end(), tag.number) == tags.end())
                tags.push_back(tag.number);
        }
    }
    if (tags.empty())
        tags.push_back(TAG_DEFAULT);
    return tags;
}

void ChooseDtpTag(std::vector<uint8_t> *tags, int i)
{
    // Moves the chosen tag to the front by swapping it with index 0. Index 0 or an index out of
    // range changes nothing.
    if (i > 0 && i < int(tags->size()))
        std::swap((*tags)[0], (*tags)[size_t(i)]);
}

QString DtpTagValue(const TDtpColor &color, uint8_t tag, const CodePage &codePage)
{
    if (tag == TAG_DEFAULT)
        return codePage.Decode(color.color.userName2);
    const TAdditionalColorData::Tag *t = color.tags.GetTag(tag);
    // A missing or empty tag gives an empty string. Byte tags show their first byte. Short, int
    // and float tags are copied with memcpy from the start of the data.
    if (!t || t->data.empty())
        return {};
    switch (t->type) {
    case TAG_CHAR_TYPE:
        return codePage.Decode(CharTagText(*t));
    case TAG_BYTE_TYPE:
        return QString::number(t->data[0]);
    case TAG_SHORT_TYPE: {
        int16_t v = 0;
        std::memcpy(&v, t->data.data(), sizeof v);
        return QString::number(v);
    }
    case TAG_INT_TYPE: {
        int32_t v = 0;
        std::memcpy(&v, t->data.data(), sizeof v);
        return QString::number(v);
    }
    case TAG_FLOAT_TYPE: {
        float v = 0;
        std::memcpy(&v, t->data.data(), sizeof v);
        return QString::number(double(v));
    }
    default:
        return {};
    }
}

QString DtpBookLabel(const TDtpColorLibrary &library, const CodePage &codePage)
{
    if (library.colors.empty())
        return {};
    const TAdditionalColorData::Tag *tag = library.colors.front().tags.GetTag(TAG_BOOK_NAME);
    if (!tag || tag->type != TAG_CHAR_TYPE)
        return {};
    const std::string name = CharTagText(*tag);
    // A name that starts with the prefix has those bytes replaced by "PANTONE®", and only the rest
    // is decoded.
    if (name.compare(0, kBookNamePrefixSize, kBookNamePrefix) == 0)
        return QStringLiteral("PANTONE") + QChar(0x00AE) + codePage.Decode(name.substr(kBookNamePrefixSize));
    return codePage.Decode(name);
}

int SearchDtpText(const TDtpColorLibrary &library, const std::vector<uint8_t> &tags, const QString &text,
                  bool exact, bool fromCurrent, int selected, const CodePage &codePage)
{
    // Matching is a case-insensitive substring test across all the given tags, so an empty text
    // matches every colour when tags is not empty.
    const QString wanted = text.toLower();
    const int count = library.Count();
    int first = 0;
    int last = count - 1;
    // Non-exact search with fromCurrent starts after the selection. Exact search with fromCurrent
    // and a selection looks only before it; for example, selected 5 scans 0…4.
    if (fromCurrent && !exact)
        first = selected < 0 ? 0 : selected + 1;
    else if (fromCurrent && exact && selected >= 0)
        last = std::min(selected - 1, count - 1);
    int lastCandidate = -1;
    for (int i = first; i <= last; ++i) {
        bool candidate = false;
        bool hit = false;
        for (uint8_t tag : tags) {
            const QString value = DtpTagValue(library.colors[size_t(i)], tag, codePage).toLower();
            if (value.contains(wanted)) {
                candidate = true;
                hit = hit || value == wanted;
            }
        }
        if (!candidate)
            continue;
        // Non-exact search returns the first candidate. Exact search returns the first exact hit,
        // or else the last candidate in the range, or -1.
        if (!exact || hit)
            return i;
        lastCandidate = i;
    }
    return lastCandidate;
}

// Ties keep the lowest index, and an empty library gives -1.
int NearestDtpColor(const TDtpColorLibrary &library, const RGBQuad &target)
{
    int best = -1;
    int64_t bestDistance = 0;
    for (size_t i = 0; i < library.colors.size(); ++i) {
        const int64_t d = SquaredDistance(library.colors[i].color.rgb, target);
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    return best;
}

// Prefers the record's own PANTONE code and name. An empty code falls back to the text of the
// PANTONE colour tag, and an empty name falls back to libraryName.
TColorData DtpFoundColor(const TDtpColor &color, const std::string &libraryName)
{
    std::string code = color.color.pantoneCode;
    if (code.empty()) {
        if (const TAdditionalColorData::Tag *tag = color.tags.GetTag(TAG_PANTONE_COLOR);
            tag && tag->type == TAG_CHAR_TYPE)
            code = CharTagText(*tag);
    }
    const std::string name = color.color.pantoneName.empty() ? libraryName : color.color.pantoneName;
    TColorData named;
    named.SetPantoneColor2(color.color, code, name);
    return named;
}

int DtpStripCount(int colors)
{
    // Ceiling division: one colour more than a whole number of strips needs one more strip.
    return colors <= 0 ? 0 : (colors + kDtpStripColors - 1) / kDtpStripColors;
}

int DtpMaxPosition(int colors)
{
    // The highest first strip that still fills the view, or 0 when every strip fits.
    return std::max(0, DtpStripCount(colors) - kDtpViewStrips);
}

// Keeps the position when index is negative or its strip is already among the kDtpViewStrips
// shown. Otherwise it scrolls so that strip comes first, limited to the maximum position.
int DtpPositionShowing(int position, int index, int colors)
{
    const int strip = index / kDtpStripColors;
    if (index < 0 || (strip >= position && strip < position + kDtpViewStrips))
        return std::clamp(position, 0, DtpMaxPosition(colors));
    return std::clamp(strip, 0, DtpMaxPosition(colors));
}

} // namespace wc
