/*
 * Reads, writes and searches user colour library files. Loading goes through ReadLibraryFile for
 * size-capped raw bytes, then ReadUserColorLibrary to parse and check the whole layout. Saving
 * builds the same layout in WriteUserColorLibrary and hands it to WriteFileAtomically. The
 * searches walk UserLibraryFiles, load each file, skip any file that is not a valid user library,
 * and on a hit move that file's entries into the result, so a hit owns its library's full entry
 * list.
 */
#include "colour/usercolorlibrary.h"

#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace wc {

namespace {

// Texts of the "Message" section that say why a file could not be read.
enum MessageText { TextNoMemory = 23, TextCannotOpen = 25, TextOtherFormat = 26, TextEndsEarly = 29 };

// Accepts the PANTONE-named kind and every kind from UserBit to UserPantoneNamed inclusive. Any
// other kind word marks the file as another format.
bool IsUserKind(int32_t kind)
{
    return kind == ColorKind::PantoneNamed || (kind >= ColorKind::UserBit && kind <= ColorKind::UserPantoneNamed);
}

// A zero-terminated text in a fixed field: the bytes up to the first zero, at most the field less one.
std::string FieldText(const QByteArray &field)
{
    // The cap at size − 1 keeps the text within the field even when the field holds no zero: a
    // 22-byte field without a zero gives 21 bytes. An empty field gives −1, which the max raises
    // to 0.
    const qsizetype end = std::min(field.indexOf('\0') < 0 ? field.size() : field.indexOf('\0'), field.size() - 1);
    return std::string(field.constData(), size_t(std::max<qsizetype>(end, 0)));
}

// The text in a zero-padded field of `size` bytes; a longer text is cut to size - 1 bytes.
void WriteField(BinaryWriter &out, const std::string &text, int size)
{
    // Text plus padding always fills exactly `size` bytes with at least one zero, so the reader's
    // fixed offsets hold. "Red" in a 22-byte field is 3 bytes followed by 19 zeros.
    const size_t length = std::min(text.size(), size_t(size - 1));
    out.Bytes(text.data(), int64_t(length));
    out.Zeros(size - int64_t(length));
}

void CollectFiles(const QString &folder, bool subfolders, QStringList *files)
{
    const QDir dir(folder);
    const QFileInfoList list = dir.entryInfoList({QStringLiteral("*.ucl")}, QDir::Files | QDir::NoSymLinks,
                                                 QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : list)
        files->append(info.filePath());
    if (!subfolders)
        return;
    // Subfolders are walked only after the folder's own files. Links are skipped here too, so the
    // recursion never follows a link into another tree.
    const QFileInfoList folders
        = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : folders)
        CollectFiles(info.filePath(), true, files);
}

// Walks the files of a search and hands every user colour library to `visit`, which returns true to
// stop.
template<class Visit>
void ForEachUserLibrary(const QString &path, bool subfolders, Visit visit)
{
    std::vector<TUserColorEntry> entries;
    for (const QString &file : UserLibraryFiles(path, subfolders)) {
        // LoadUserColorLibrary clears the vector first, so the vector can be reused after a visit
        // has moved its contents out.
        if (LoadUserColorLibrary(file, &entries) != LibraryReadStatus::Ok)
            continue; // a library of the other kind, or a damaged one
        if (visit(file, entries))
            return;
    }
}

int Score(const TUserColorEntry &entry, const RGBQuad &target)
{
    // The sum stands for the sum ÷ 3: dividing every score by 3 changes no comparison.
    return ColorDistance(entry.rgb, target);
}

} // namespace

int LibraryReadMessage(LibraryReadStatus status)
{
    switch (status) {
    case LibraryReadStatus::Ok:
        // −1 stands for "no message".
        return -1;
    case LibraryReadStatus::CannotOpen:
        return TextCannotOpen;
    case LibraryReadStatus::EndsEarly:
        return TextEndsEarly;
    case LibraryReadStatus::OtherFormat:
        return TextOtherFormat;
    case LibraryReadStatus::TooLarge:
        return TextNoMemory;
    }
    // Reached only for a value outside the enum's named members.
    return -1;
}

LibraryReadStatus ReadLibraryFile(const QString &path, int64_t maxSize, QByteArray *bytes, QString *problem)
{
    bytes->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = file.errorString();
        return LibraryReadStatus::CannotOpen;
    }
    // Checking the size first keeps an oversized file from being read at all. TooLarge leaves
    // `problem` unset.
    if (file.size() > maxSize)
        return LibraryReadStatus::TooLarge;
    *bytes = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        if (problem)
            *problem = file.errorString();
        bytes->clear();
        return LibraryReadStatus::CannotOpen;
    }
    // Reading one byte past the limit catches a file that grew after the size check; more than
    // maxSize bytes read still counts as TooLarge.
    if (bytes->size() > maxSize) {
        bytes->clear();
        return LibraryReadStatus::TooLarge;
    }
    return LibraryReadStatus::Ok;
}

LibraryReadStatus ReadUserColorLibrary(const QByteArray &bytes, std::vector<TUserColorEntry> *entries)
{
    entries->clear();
    BinaryReader in(bytes);
    const int32_t count = in.I32();
    if (in.Failed())
        return LibraryReadStatus::EndsEarly;
    // The count is checked before the reserve, so at most 350 entries are ever reserved, whatever
    // the first four bytes hold.
    if (count < 0 || count > kMaxUserColors)
        return LibraryReadStatus::OtherFormat;
    // Entries collect in a local list and reach the caller only after the end-of-file check, so
    // any failure leaves the cleared output empty.
    std::vector<TUserColorEntry> read;
    read.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        TUserColorEntry e;
        e.name = FieldText(in.ByteArray(TUserColorEntry::kNameField));
        e.kind = in.I32();
        e.page = in.U16();
        e.number = in.U8();
        e.rgb.blue = in.U8();
        e.rgb.green = in.U8();
        e.rgb.red = in.U8();
        in.U8(); // reserved
        if (in.Failed())
            return LibraryReadStatus::EndsEarly;
        // The kind is checked only after the whole 33-byte record has been read, so a file that is
        // too short reports EndsEarly before a bad kind is noticed.
        if (!IsUserKind(e.kind))
            return LibraryReadStatus::OtherFormat;
        // Only kinds with PANTONE texts carry the extra 100 bytes, so each record's length depends
        // on its kind. One plain entry and one PANTONE entry make a file of exactly 4 + 33 + 133 =
        // 170 bytes.
        if (e.HasPantoneTexts()) {
            e.pantoneCode = FieldText(in.ByteArray(TUserColorEntry::kPantoneField));
            e.pantoneName = FieldText(in.ByteArray(TUserColorEntry::kPantoneField));
            if (in.Failed())
                return LibraryReadStatus::EndsEarly;
        }
        read.push_back(std::move(e));
    }
    // Bytes after the last entry: the file holds something else (a DTP library shares the extension).
    if (!in.AtEnd())
        return LibraryReadStatus::OtherFormat;
    *entries = std::move(read);
    return LibraryReadStatus::Ok;
}

LibraryReadStatus LoadUserColorLibrary(const QString &path, std::vector<TUserColorEntry> *entries, QString *problem)
{
    entries->clear();
    QByteArray bytes;
    const LibraryReadStatus status = ReadLibraryFile(path, kMaxUserLibraryFileSize, &bytes, problem);
    // A file above 4 + 350 × 133 = 46554 bytes cannot be a user library, so TooLarge is reported
    // as OtherFormat.
    if (status == LibraryReadStatus::TooLarge)
        return LibraryReadStatus::OtherFormat;
    if (status != LibraryReadStatus::Ok)
        return status;
    return ReadUserColorLibrary(bytes, entries);
}

bool WriteUserColorLibrary(const std::vector<TUserColorEntry> &entries, QByteArray *bytes)
{
    if (entries.size() > size_t(kMaxUserColors))
        return false;
    BinaryWriter out;
    out.I32(int32_t(entries.size()));
    for (const TUserColorEntry &e : entries) {
        WriteField(out, e.name, TUserColorEntry::kNameField);
        out.I32(e.kind);
        // The uint16 page goes out through the signed writer with the same 16 bits, which matches
        // the reader's U16.
        out.I16(int16_t(e.page));
        out.U8(e.number);
        out.U8(e.rgb.blue);
        out.U8(e.rgb.green);
        out.U8(e.rgb.red);
        out.U8(0);
        // Texts longer than their field lose their tail, so such an entry reads back with a
        // shortened code or name.
        if (e.HasPantoneTexts()) {
            WriteField(out, e.pantoneCode, TUserColorEntry::kPantoneField);
            WriteField(out, e.pantoneName, TUserColorEntry::kPantoneField);
        }
    }
    *bytes = out.TakeBuffer();
    return true;
}

bool SaveUserColorLibrary(const QString &path, const std::vector<TUserColorEntry> &entries)
{
    QByteArray bytes;
    // Nothing is written when the list holds more than 350 entries: the && stops before the file
    // is touched.
    return WriteUserColorLibrary(entries, &bytes) && WriteFileAtomically(path, bytes);
}

bool SameColorName(const std::string &a, const std::string &b, const CodePage &codePage)
{
    // Byte-equal names match without decoding. Otherwise both names are decoded through the code
    // page and compared without regard to case.
    if (a == b)
        return true;
    return codePage.Decode(a).compare(codePage.Decode(b), Qt::CaseInsensitive) == 0;
}

int FindColorName(const std::vector<TUserColorEntry> &entries, const std::string &name, const CodePage &codePage,
                  int except)
{
    // Passing an entry's own index as `except` finds only other entries with that name; the
    // default −1 checks every entry.
    for (size_t i = 0; i < entries.size(); ++i)
        if (int(i) != except && SameColorName(entries[i].name, name, codePage))
            return int(i);
    return -1;
}

TColorData PaletteUserColor(const TUserColorEntry &entry, const std::string &libraryPath)
{
    TColorData color;
    if (entry.HasPantoneTexts())
        color.SetUserColor(uint16_t(entry.kind), entry.page, entry.number, entry.rgb.red, entry.rgb.green,
                           entry.rgb.blue, libraryPath, entry.name, entry.pantoneCode, entry.pantoneName);
    else
        color.SetUserColor(uint16_t(entry.kind), entry.page, entry.number, entry.rgb.red, entry.rgb.green,
                           entry.rgb.blue, libraryPath, entry.name);
    return color;
}

QStringList UserLibraryFiles(const QString &path, bool subfolders)
{
    QStringList files;
    const QFileInfo info(path);
    // A path that is a link, or a path that does not exist, yields no files at all.
    if (info.isSymLink() || !info.exists())
        return files;
    if (info.isDir()) {
        CollectFiles(info.filePath(), subfolders, &files);
    } else if (subfolders) {
        // With subfolders, a file path collects its whole folder tree, so the file itself appears
        // only if it matches *.ucl. Without subfolders, the file is returned as given, whatever
        // its name.
        CollectFiles(info.path(), true, &files);
    } else {
        files.append(info.filePath());
    }
    return files;
}

std::optional<UserColorHit> FindUserColorByName(const QString &name, const QString &path, bool subfolders,
                                                const CodePage &codePage)
{
    // Both sides are lower-cased; the stored name is decoded through the code page first.
    const QString wanted = name.toLower();
    std::optional<UserColorHit> hit;
    ForEachUserLibrary(path, subfolders, [&](const QString &file, std::vector<TUserColorEntry> &entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            if (codePage.Decode(entries[i].name).toLower() == wanted) {
                // The entries are moved into the hit and the walk stops at once, so the moved-from
                // vector is never read again.
                hit = UserColorHit {file, int(i), std::move(entries)};
                return true;
            }
        }
        return false;
    });
    return hit;
}

int NearestUserColorIndex(const std::vector<TUserColorEntry> &entries, const RGBQuad &target)
{
    int best = -1;
    int bestScore = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int score = Score(entries[i], target);
        // Strict less-than keeps the first of equal scores: scores 5, 3, 3 give index 1.
        if (best < 0 || score < bestScore) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

std::optional<UserColorHit> FindNearestUserColor(const RGBQuad &target, const QString &path, bool subfolders)
{
    std::optional<UserColorHit> hit;
    int bestScore = 0;
    ForEachUserLibrary(path, subfolders, [&](const QString &file, std::vector<TUserColorEntry> &entries) {
        const int i = NearestUserColorIndex(entries, target);
        // An empty library has no nearest entry and is passed over.
        if (i < 0)
            return false;
        const int score = Score(entries[size_t(i)], target);
        // Across files the comparison is also strict, so on equal scores the earlier file keeps
        // the hit. Moving the entries out is harmless because the next load clears the vector.
        if (!hit || score < bestScore) {
            bestScore = score;
            hit = UserColorHit {file, i, std::move(entries)};
            if (score == 0)
                return true; // nothing can be strictly better
        }
        return false;
    });
    return hit;
}

} // namespace wc
