// Writes the demo colour libraries of the data folder's "color" folder, with our own names and colours:
//
//   color/Pantone/Warpcraft Demo Book.pcl   a colour book of 98 colours (14 hues, 7 lightness steps),
//                                           made by the book maker from a tab-separated text export
//   color/Pantone/Demo DTP Colors.ucl       a DTP library of the user's own (colours that may be edited)
//   color/Demo Colors.ucl                   a user colour library with a colour of every colour book
//
//   makecolourbooks [--text] [COLOR_FOLDER]   (default: data/color below the current folder)
//
// The user library takes its library colours from the colour library files already in COLOR_FOLDER
// (tools/make_colour_libraries.py writes them). With --text the book's text export, the book maker's
// input, is also written to "Warpcraft Demo Book.txt" in the current folder.
#include "colour/colourlibraries.h"
#include "colour/dtpbookmaker.h"
#include "colour/dtplibrary.h"
#include "colour/usercolorlibrary.h"
#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

using namespace wc;

bool Fail(const QString &what)
{
    std::fprintf(stderr, "makecolourbooks: %s\n", qPrintable(what));
    return false;
}

const char *const kHues[] = {"Madder", "Rust",   "Saffron", "Straw",  "Olive",   "Fern", "Jade",
                             "Teal",   "Lagoon", "Cobalt",  "Indigo", "Heather", "Plum", "Rosewood"};
const char *const kSteps[] = {"Deep", "Dark", "Rich", "Mid", "Soft", "Pale", "Mist"};
constexpr int kHueCount = 14;
constexpr int kStepCount = 7;

const char *const kBookName = "Warpcraft Demo Book";

// The book's text export in the cotton columns: 0 page, 1 number, 3 book order, 4 code, 5 name, 18 to 20
// red, green and blue.
QByteArray BookText()
{
    QByteArray text;
    int order = 0;
    for (int h = 0; h < kHueCount; ++h) {
        for (int s = 0; s < kStepCount; ++s) {
            uint8_t r = 0, g = 0, b = 0;
            HLS2RGB(h * 360.0 / kHueCount, 0.22 + s * 0.1, 0.55 - s * 0.03, r, g, b);
            QStringList fields(21);
            fields[0] = QString::number(h + 1);
            fields[1] = QString::number(s);
            fields[2] = QStringLiteral("DEMO");
            fields[3] = QString::number(++order);
            fields[4] = QStringLiteral("%1-%2%3")
                            .arg(11 + s)
                            .arg(h + 1, 2, 10, QLatin1Char('0'))
                            .arg(10 + 5 * s, 2, 10, QLatin1Char('0'));
            fields[5] = QStringLiteral("%1 %2").arg(QLatin1String(kSteps[s]), QLatin1String(kHues[h]));
            fields[18] = QString::number(r);
            fields[19] = QString::number(g);
            fields[20] = QString::number(b);
            text += fields.join(QLatin1Char('\t')).toUtf8() + "\r\n";
        }
    }
    return text;
}

TDtpColor DtpUserColor(const char *name, int order, uint8_t r, uint8_t g, uint8_t b)
{
    TDtpColor c;
    c.color.SetUserColor(0, 0, 0, r, g, b, "Demo DTP Colors", name);
    const int32_t bookOrder = order;
    c.tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &bookOrder);
    const std::string text = name;
    c.tags.AddTag(TAG_PANTONE_COLOR_NAME, TAG_CHAR_TYPE, int32_t(text.size() + 1), text.c_str());
    return c;
}

TUserColorEntry Entry(const char *name, int32_t kind, uint16_t page, uint8_t number, const RGBQuad &rgb)
{
    TUserColorEntry e;
    e.name = name;
    e.kind = kind;
    e.page = page;
    e.number = number;
    e.rgb = rgb;
    return e;
}

template<class Library>
bool AddLibraryColor(std::vector<TUserColorEntry> &entries, const char *name, int32_t kind, const Library &library,
                     int block, int entry)
{
    if (!library.Search(block, entry))
        return Fail(
            QStringLiteral("no library colour at %1, %2 for %3").arg(block).arg(entry).arg(QLatin1String(name)));
    const TColorData c = LibraryColor(library, block, entry);
    entries.push_back(Entry(name, kind, c.page, c.number, c.rgb));
    return true;
}

bool Run(const QString &colorFolder, bool writeText)
{
    const QDir color(colorFolder);
    if (!color.exists() || !QDir().mkpath(color.filePath(QStringLiteral("Pantone"))))
        return Fail(QStringLiteral("no folder %1").arg(colorFolder));

    // The book, through the book maker.
    const QByteArray text = BookText();
    if (writeText && !WriteFileAtomically(QStringLiteral("%1.txt").arg(QLatin1String(kBookName)), text))
        return Fail(QStringLiteral("cannot write the text export"));
    TDtpColorLibrary book;
    const BookMakeResult made = MakeDtpBook(text, kBookName, BookColumns::Cotton, CodePage(), &book);
    if (!made.Ok())
        return Fail(QStringLiteral("book text line %1").arg(made.line));
    const QString bookPath = color.filePath(QStringLiteral("Pantone/%1.pcl").arg(QLatin1String(kBookName)));
    if (!SaveDtpColorLibrary(bookPath, book))
        return Fail(bookPath);

    // A DTP library of the user's own.
    TDtpColorLibrary dtp;
    const struct
    {
        const char *name;
        uint8_t r, g, b;
    } own[] = {
        {"Shop Red", 196, 32, 48},    {"Shop Blue", 22, 64, 140},    {"Shop Cream", 238, 226, 196},
        {"Shop Grey", 120, 124, 128}, {"Shop Green", 40, 120, 72},   {"Shop Ochre", 200, 150, 40},
        {"Shop Black", 24, 24, 28},   {"Shop White", 250, 250, 246}, {"Shop Violet", 104, 60, 140},
    };
    int order = 0;
    for (const auto &c : own)
        dtp.colors.push_back(DtpUserColor(c.name, ++order, c.r, c.g, c.b));
    const QString dtpPath = color.filePath(QStringLiteral("Pantone/Demo DTP Colors.ucl"));
    if (!SaveDtpColorLibrary(dtpPath, dtp))
        return Fail(dtpPath);

    // A user colour library with a colour of every book.
    const ColourLibraries libraries(colorFolder);
    std::vector<TUserColorEntry> entries;
    entries.push_back(Entry("Harbour Navy", ColorKind::UserBit, 0, 0, RGBQuad::FromRGB(24, 40, 92)));
    entries.push_back(Entry("Chalk White", ColorKind::UserBit, 0, 0, RGBQuad::FromRGB(244, 240, 230)));
    entries.push_back(Entry("Signal Orange", ColorKind::UserBit, 0, 0, RGBQuad::FromRGB(240, 110, 30)));
    const int page = TPrinterColor::PageOf(5, 3);
    entries.push_back(
        Entry("Printer Sun", ColorKind::UserBit, uint16_t(page), 20, libraries.Printer().ColorAt(5, 3, 20)));
    AddLibraryColor(entries, "Warp Stone", ColorKind::UserBit | ColorKind::LmStandard, libraries.Standard(), 2, 3);
    AddLibraryColor(entries, "Weft Moss", ColorKind::UserBit | ColorKind::LmTextile, libraries.Textile(), 40, 2);
    AddLibraryColor(entries, "Old Gold", ColorKind::UserBit | ColorKind::Pantone1000, libraries.Pantone1000(), 20,
                    4);
    AddLibraryColor(entries, "Sea Glass", ColorKind::UserBit | ColorKind::PantoneTextile,
                    libraries.PantoneTextile(), 90, 3);
    const TDtpColor &madder = book.colors[2];
    TUserColorEntry fromBook = Entry("Book Madder", ColorKind::UserPantoneNamed, madder.color.page,
                                     madder.color.number, madder.color.rgb);
    fromBook.pantoneCode = madder.color.pantoneCode;
    fromBook.pantoneName = kBookName;
    entries.push_back(fromBook);
    const struct
    {
        const char *name;
        uint8_t r, g, b;
    } plain[] = {
        {"Linen", 226, 214, 190}, {"Denim", 60, 88, 128},   {"Moss", 96, 110, 54},     {"Brick", 150, 64, 48},
        {"Slate", 88, 96, 108},   {"Blush", 232, 180, 176}, {"Mustard", 210, 170, 40}, {"Ink", 20, 24, 40},
    };
    for (const auto &c : plain)
        entries.push_back(Entry(c.name, ColorKind::UserBit, 0, 0, RGBQuad::FromRGB(c.r, c.g, c.b)));
    const QString userPath = color.filePath(QStringLiteral("Demo Colors.ucl"));
    if (!SaveUserColorLibrary(userPath, entries))
        return Fail(userPath);

    QTextStream(stdout) << bookPath << " (" << book.Count() << " colours)\n"
                        << dtpPath << " (" << dtp.Count() << " colours)\n"
                        << userPath << " (" << entries.size() << " colours)\n";
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool writeText = args.removeAll(QStringLiteral("--text")) > 0;
    const QString folder = args.isEmpty() ? QStringLiteral("data/color") : args.first();
    return Run(folder, writeText) ? 0 : 1;
}
