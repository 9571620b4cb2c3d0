/*
 * Turns colour records into display text and builds records from library entries, reading the four
 * file libraries through a shared ColourLibraries object without changing them. ColorCodeText
 * picks a library by the record's kind and asks it to turn page and number into a code.
 * ColorInformation wraps that code with the kind name and falls back to CMY digits. The
 * LibraryColor overloads all go through one template that looks up an entry and calls the matching
 * setter. NearestLibraryColor compares the nearest entries of two libraries by ColorDistance.
 */
#include "colour/colourlibraries.h"

#include "shell/codepage.h"

#include <QDir>

#include <cstdio>

namespace wc {

// Each file library is built from its file name joined to colorFolder. The printer library is
// default-constructed, not read from this folder.
ColourLibraries::ColourLibraries(const QString &colorFolder)
    : m_standard(QDir(colorFolder).filePath(QLatin1String(kStandardFile))),
      m_textile(QDir(colorFolder).filePath(QLatin1String(kTextileFile))),
      m_pantone1000(QDir(colorFolder).filePath(QLatin1String(kPantone1000File))),
      m_pantoneTextile(QDir(colorFolder).filePath(QLatin1String(kPantoneTextileFile)))
{ }

namespace {

// Prints the complement of each RGB channel, so white (255,255,255) gives "0-0-0" and red
// (255,0,0) gives "0-255-255" with the format "%d-%d-%d".
std::string CmyText(const TColorData &c, const char *format)
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, 255 - c.rgb.red, 255 - c.rgb.green, 255 - c.rgb.blue);
    return buffer;
}

// Each call constructs a fresh CodePage, so decoding uses whatever page a default CodePage holds.
QString Decode(const std::string &bytes)
{
    return CodePage().Decode(bytes);
}

// Shared by ColorKindName and UserBaseKindName. A Normal colour with a page above 0 is a printer
// colour. An unknown kind gives an empty name, which UserBaseKindName shows as "User ()".
QString KindNameOf(uint16_t kind, uint16_t page)
{
    switch (kind) {
    case ColorKind::Normal:
        return page > 0 ? QStringLiteral("Printer Color") : QStringLiteral("Normal Color");
    case ColorKind::Pantone1000:
        return QStringLiteral("PT 1000 Color");
    case ColorKind::PantoneTextile:
        return QStringLiteral("PT Textile Color");
    case ColorKind::LmStandard:
        return QStringLiteral("LM Standard Color");
    case ColorKind::LmTextile:
        return QStringLiteral("LM Textile Color");
    case ColorKind::PantoneColor:
        return QStringLiteral("Pantone Color");
    case ColorKind::PantoneNamed:
        return QStringLiteral("PANTONE Color");
    default:
        return QString();
    }
}

using LibrarySetter = void (TColorData::*)(uint16_t, uint8_t, uint8_t, uint8_t, uint8_t);

// Works for any library whose Search(block, entry, &page) returns an entry pointer with number and
// RGB fields. The setter is a member-function pointer, so one body stamps any of the four kinds.
// When Search returns null, the default-constructed record is returned unchanged.
template<class Library>
TColorData EntryRecord(const Library &library, int block, int entry, LibrarySetter set)
{
    TColorData c;
    uint16_t page = 0;
    if (const auto *e = library.Search(block, entry, &page))
        (c.*set)(page, e->number, e->red, e->green, e->blue);
    return c;
}

} // namespace

// A user colour returns its second name before its kind is looked at. PantoneColor records use the
// PANTONE textile library, like PantoneTextile. PantoneNamed records carry their code in the
// record itself. Unknown kinds leave the text empty.
std::string ColorCodeText(const TColorData &color, const ColourLibraries &libraries)
{
    std::string text;
    if (color.IsUserColor())
        return color.userName2;
    switch (color.GetKind()) {
    case ColorKind::Normal:
        // A page above 0 marks a printer colour, whose code comes from the static printer table.
        // Page 0 is a plain colour shown as CMY digits.
        if (color.page > 0)
            TPrinterColor::PN2Code(color.page, color.number, &text);
        else
            text = CmyText(color, "%d-%d-%d");
        break;
    case ColorKind::Pantone1000:
        libraries.Pantone1000().PN2Code(color.page, color.number, &text);
        break;
    case ColorKind::PantoneTextile:
    case ColorKind::PantoneColor:
        libraries.PantoneTextile().PN2Code(color.page, color.number, &text);
        break;
    case ColorKind::LmStandard:
        libraries.Standard().PN2Code(color.page, color.number, &text);
        break;
    case ColorKind::LmTextile:
        libraries.Textile().PN2Code(color.page, color.number, &text);
        break;
    case ColorKind::PantoneNamed:
        text = color.pantoneCode;
        break;
    default:
        break;
    }
    return text;
}

QString ColorKindName(const TColorData &color)
{
    if (color.IsUserColor())
        return QStringLiteral("User Color");
    return KindNameOf(uint16_t(color.GetKind()), color.page);
}

QString UserBaseKindName(const TColorData &color)
{
    // Keeps only the low four bits of the kind before naming it. The page is passed through, so a
    // user colour based on a printer colour still reads as a printer colour.
    const QString base = KindNameOf(uint16_t(color.GetKind() & 0x0F), color.page);
    return QStringLiteral("User (%1)").arg(base);
}

ColorInfoLines ColorInformation(const TColorData &color, const ColourLibraries &libraries)
{
    ColorInfoLines lines;
    lines.kindName = ColorKindName(color);
    if (color.IsUserColor()) {
        // The base colour: the same record without the user bit and the user names.
        TColorData base = color;
        // Clearing the user bit makes ColorCodeText treat base as its underlying kind instead of
        // returning userName2 again.
        base.kind = uint16_t(color.kind & ~ColorKind::UserBit);
        base.userName1.clear();
        base.userName2.clear();
        const QString name1 = Decode(color.userName1);
        const QString name2 = Decode(color.userName2);
        // A plain base has no code to add, so only the two names are shown, followed by a trailing
        // space.
        if (base.IsPlain())
            lines.code = QStringLiteral("%1 - %2 ").arg(name1, name2);
        else
            lines.code = QStringLiteral("%1 - %2:(%3)").arg(name1, name2, Decode(ColorCodeText(base, libraries)));
        return lines;
    }
    const std::string code = ColorCodeText(color, libraries);
    const int k = color.GetKind();
    // Plain colours fall back to spaced CMY digits, and so do PANTONE textile or PANTONE colours
    // whose library gave no code. For example, RGB (200,100,0) shows " 55 - 155 - 255".
    if (color.IsPlain() || (code.empty() && (k == ColorKind::PantoneTextile || k == ColorKind::PantoneColor)))
        lines.code = QString::fromLatin1(CmyText(color, " %d - %d - %d").c_str());
    else
        lines.code = Decode(code);
    return lines;
}

// Each overload pairs a library type with the setter for its kind. A block and entry the library
// does not hold yield a default record.
TColorData LibraryColor(const TStandardColor &library, int block, int entry)
{
    return EntryRecord(library, block, entry, &TColorData::SetLmStandardColor);
}

TColorData LibraryColor(const TTextileColor &library, int block, int entry)
{
    return EntryRecord(library, block, entry, &TColorData::SetLmTextileColor);
}

TColorData LibraryColor(const TPantone1000 &library, int block, int entry)
{
    return EntryRecord(library, block, entry, &TColorData::SetPantone1000);
}

TColorData LibraryColor(const TPantoneTextile &library, int block, int entry)
{
    return EntryRecord(library, block, entry, &TColorData::SetPantoneTextile);
}

// PageOf maps the 0-based group and sub-page to the record's page. Page 0, or a step outside the
// group's step count, leaves the default record. The step becomes the record's number.
TColorData PrinterColorRecord(const TPrinterColor &printer, int group, int subPage, int step)
{
    TColorData c;
    const int page = TPrinterColor::PageOf(group, subPage);
    if (page > 0 && step >= 0 && step < TPrinterColor::StepCount(group)) {
        const RGBQuad rgb = printer.ColorAt(group, subPage, step);
        c.SetPrinterColor(uint16_t(page), uint8_t(step), rgb.red, rgb.green, rgb.blue);
    }
    return c;
}

namespace {

// The first library sets the baseline, and the second replaces it only when strictly closer, so
// ties keep the first. bestScore stays -1 until some search succeeds; if neither does, the target
// itself becomes a plain colour. block and entry are shared by both searches and only read after a
// successful one.
template<class First, class Second>
TColorData NearestOfTwo(const First &first, const Second &second, uint8_t red, uint8_t green, uint8_t blue)
{
    const RGBQuad target = RGBQuad::FromRGB(red, green, blue);
    TColorData result;
    int bestScore = -1;
    int block, entry;
    if (first.SearchRGB(red, green, blue, &block, &entry)) {
        result = LibraryColor(first, block, entry);
        bestScore = ColorDistance(result.rgb, target);
    }
    if (second.SearchRGB(red, green, blue, &block, &entry)) {
        const TColorData candidate = LibraryColor(second, block, entry);
        const int score = ColorDistance(candidate.rgb, target);
        if (bestScore < 0 || score < bestScore) {
            result = candidate;
            bestScore = score;
        }
    }
    if (bestScore < 0)
        result.SetNormal(red, green, blue);
    return result;
}

} // namespace

TColorData NearestLibraryColor(LibraryPair pair, uint8_t red, uint8_t green, uint8_t blue,
                               const ColourLibraries &libraries)
{
    // InHouse compares Standard then Textile. Any other pair compares Pantone 1000 then PANTONE
    // textile.
    if (pair == LibraryPair::InHouse)
        return NearestOfTwo(libraries.Standard(), libraries.Textile(), red, green, blue);
    return NearestOfTwo(libraries.Pantone1000(), libraries.PantoneTextile(), red, green, blue);
}

} // namespace wc
