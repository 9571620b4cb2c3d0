// Headless commands on the colour systems: look a colour up by its code, or find the nearest colour of a
// library.
#include "commandline.h"

#include "colour/colourlibraries.h"
#include "lapping/runinreport.h"
#include "shell/codepage.h"
#include "shell/displaytext.h"

#include <QDir>
#include <QRegularExpression>

namespace wc {

namespace {

// The folder the colour library files are read from.
QString ColourFolder()
{
    // The colour library files are read from the "color" subfolder of the command data folder.
    return QDir(CommandDataFolder()).filePath(QStringLiteral("color"));
}

// Converts the colour's RGB to HLS and CMY, and decodes the library code through the code page.
// Hue is given with 2 decimals; lightness and saturation are given with 4. In both forms, the
// chained single arg calls fill the lowest placeholders first. The final multi-string arg then
// fills the rest in order: %10 to %14 for JSON, %11 to %14 for text. In JSON, only the code and
// the kind name are quoted through JsonString.
QString ColourText(const TColorData &c, const ColourLibraries &libraries, bool json)
{
    double h, l, s;
    RGBQUAD2HLS(c.rgb, h, l, s);
    const CMY cmy = ToCMY(c.rgb.red, c.rgb.green, c.rgb.blue);
    const QString code = CodePage().Decode(ColorCodeText(c, libraries));
    const QString kindName = ColorKindName(c);
    const QString hue = FormatNumber(h, 2);
    const QString lightness = FormatNumber(l, 4);
    const QString saturation = FormatNumber(s, 4);
    if (json) {
        return QStringLiteral(
                   "{\"kind\": %1, \"page\": %2, \"number\": %3, \"rgb\": [%4, %5, %6], "
                   "\"cmy\": [%7, %8, %9], \"hls\": [%10, %11, %12], \"code\": %13, \"kindName\": %14}\n")
            .arg(c.kind)
            .arg(c.page)
            .arg(c.number)
            .arg(c.rgb.red)
            .arg(c.rgb.green)
            .arg(c.rgb.blue)
            .arg(cmy.cyan)
            .arg(cmy.magenta)
            .arg(cmy.yellow)
            .arg(hue, lightness, saturation, JsonString(code), JsonString(kindName));
    }
    // The text form shows the kind number followed by its name, one field per line.
    return QStringLiteral("Kind: %1 (%2)\nPage: %3\nNumber: %4\nRGB: %5 %6 %7\nCMY: %8 %9 %10\n"
                          "HLS: %11 %12 %13\nCode: %14\n")
        .arg(c.kind)
        .arg(kindName)
        .arg(c.page)
        .arg(c.number)
        .arg(c.rgb.red)
        .arg(c.rgb.green)
        .arg(c.rgb.blue)
        .arg(cmy.cyan)
        .arg(cmy.magenta)
        .arg(cmy.yellow)
        .arg(hue, lightness, saturation, code);
}

// A printer colour code as "GG-SS:LL" (the code search form) or as shown, "g-s:n"; 0-based address.
bool FindPrinterCode(const QString &text, int *group, int *subPage, int *step)
{
    // First tries the library's own search form and turns its 1-based group, sub-page and step
    // into 0-based ones. If that fails, it tries the shown form "g-s:n" with one or two digits in
    // each part. For example, "3-2:5" gives group 2, sub-page 1, step 4.
    int g, s, n;
    if (TPrinterColor::SearchPrinterColor(text.toStdString(), &g, &s, &n)) {
        *group = g - 1;
        *subPage = s - 1;
        *step = n - 1;
        return true;
    }
    static const QRegularExpression shown(QStringLiteral("^(\\d{1,2})-(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = shown.match(text);
    if (!m.hasMatch())
        return false;
    g = m.captured(1).toInt() - 1;
    s = m.captured(2).toInt() - 1;
    n = m.captured(3).toInt() - 1;
    // A shown code is kept only when its group and sub-page make a page (PageOf is not 0) and its
    // step lies within that group's step count.
    if (TPrinterColor::PageOf(g, s) == 0 || n < 0 || n >= TPrinterColor::StepCount(g))
        return false;
    *group = g;
    *subPage = s;
    *step = n;
    return true;
}

// Tries the printer colours first, then the standard, textile, Pantone 1000 and Pantone textile
// libraries, in that order. The first match wins, so a code found in two libraries gives the
// earlier one. Library codes are encoded through the code page before they are searched.
bool FindByCode(const QString &text, const ColourLibraries &libs, TColorData *out)
{
    int g, s, n;
    if (FindPrinterCode(text, &g, &s, &n)) {
        *out = PrinterColorRecord(libs.Printer(), g, s, n);
        return true;
    }
    const std::string code = CodePage().Encode(text);
    int block, entry;
    if (libs.Standard().SearchCode(code, &block, &entry)) {
        *out = LibraryColor(libs.Standard(), block, entry);
        return true;
    }
    if (libs.Textile().SearchCode(code, &block, &entry)) {
        *out = LibraryColor(libs.Textile(), block, entry);
        return true;
    }
    if (libs.Pantone1000().SearchCode(code, &block, &entry)) {
        *out = LibraryColor(libs.Pantone1000(), block, entry);
        return true;
    }
    if (libs.PantoneTextile().SearchCode(code, &block, &entry)) {
        *out = LibraryColor(libs.PantoneTextile(), block, entry);
        return true;
    }
    return false;
}

// Picks the library by name. Any name other than the first four falls through to Pantone textile,
// so the caller must check the name first.
bool FindNearest(const QString &library, const RGBQuad &target, const ColourLibraries &libs, TColorData *out)
{
    const uint8_t r = target.red, g = target.green, b = target.blue;
    int block, entry;
    if (library == QLatin1String("printer")) {
        int group, step, subPage;
        // The printer search gives group, step and sub-page in that order, but PrinterColorRecord
        // takes group, sub-page and step. The arguments are reordered to match.
        if (!libs.Printer().SearchRGB(r, g, b, &group, &step, &subPage))
            return false;
        *out = PrinterColorRecord(libs.Printer(), group, subPage, step);
        return true;
    }
    if (library == QLatin1String("standard")) {
        if (!libs.Standard().SearchRGB(r, g, b, &block, &entry))
            return false;
        *out = LibraryColor(libs.Standard(), block, entry);
        return true;
    }
    if (library == QLatin1String("textile")) {
        if (!libs.Textile().SearchRGB(r, g, b, &block, &entry))
            return false;
        *out = LibraryColor(libs.Textile(), block, entry);
        return true;
    }
    if (library == QLatin1String("pt1000")) {
        if (!libs.Pantone1000().SearchRGB(r, g, b, &block, &entry))
            return false;
        *out = LibraryColor(libs.Pantone1000(), block, entry);
        return true;
    }
    if (!libs.PantoneTextile().SearchRGB(r, g, b, &block, &entry))
        return false;
    *out = LibraryColor(libs.PantoneTextile(), block, entry);
    return true;
}

// Allows an optional leading '#', followed by exactly six hex digits; "FF8000" and "#ff8000" are
// both read as the number 0xFF8000. The text is taken by value, so removing the '#' does not
// change the caller's string.
bool ParseRgb(QString text, RGBQuad *out)
{
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return false;
    *out = RGBQuad::FromValue(text.toUInt(nullptr, 16));
    return true;
}

// Every usage error ends with a pointer to --help and gives the usage exit code.
int UsageError(const QString &text)
{
    PrintError(text + QStringLiteral(" (see --help)"));
    return ExitUsage;
}

// Handles --colour (look up by code) and --nearest (look up by RGB). The value must be the second
// argument and must not start with "--".
std::optional<int> RunColourCommands(const QStringList &args)
{
    const QString command = args.first();
    const bool byCode = command == QLatin1String("--colour");
    if (!byCode && command != QLatin1String("--nearest"))
        return std::nullopt;
    if (args.size() < 2 || args[1].startsWith(QLatin1String("--")))
        return UsageError(command
                          + (byCode ? QStringLiteral(" needs a colour code") : QStringLiteral(" needs RRGGBB")));
    bool json = false;
    QString library = QStringLiteral("printer");
    // --library is only allowed with --nearest; after --colour it counts as an unexpected
    // argument. Giving --library twice keeps the last name.
    for (int i = 2; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--json")) {
            json = true;
        } else if (!byCode && args[i] == QLatin1String("--library") && i + 1 < args.size()) {
            library = args[++i];
            static const QStringList names
                = {QStringLiteral("printer"), QStringLiteral("standard"), QStringLiteral("textile"),
                   QStringLiteral("pt1000"), QStringLiteral("pttextile")};
            if (!names.contains(library))
                return UsageError(QStringLiteral("unknown library %1").arg(library));
        } else {
            return UsageError(QStringLiteral("unexpected argument %1").arg(args[i]));
        }
    }

    // The libraries are loaded only after every argument has been checked, so a usage error reads
    // no files.
    const ColourLibraries libraries(ColourFolder());
    TColorData colour;
    if (byCode) {
        if (!FindByCode(args[1], libraries, &colour)) {
            PrintError(QStringLiteral("no colour has the code %1").arg(args[1]));
            return ExitFailure;
        }
    } else {
        RGBQuad target;
        if (!ParseRgb(args[1], &target))
            return UsageError(QStringLiteral("%1 is not a colour RRGGBB").arg(args[1]));
        // A nearest search fails only when the library gives no match, which is reported as an
        // empty library.
        if (!FindNearest(library, target, libraries, &colour)) {
            PrintError(QStringLiteral("the %1 library has no colours").arg(library));
            return ExitFailure;
        }
    }
    PrintOut(ColourText(colour, libraries, json));
    return ExitOk;
}

const CommandGroup colourCommands(
    40,
    "  --colour CODE [--json]\n"
    "                      print the colour of a printer colour or colour library code\n"
    "  --nearest RRGGBB [--library NAME] [--json]\n"
    "                      print the nearest colour of a library (printer, standard, textile, pt1000,\n"
    "                      pttextile; printer when not given)\n",
    RunColourCommands);

} // namespace

} // namespace wc
