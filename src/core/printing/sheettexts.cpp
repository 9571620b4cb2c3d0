/*
 * Supplies the captions of the printed sheets from the language files, with built-in English
 * wordings for entries the language leaves empty. Load reads four language sections into string
 * tables and keeps the language's code page and the given date. Sheet, Landscape and CostWindow
 * use one index for both the language table and the English array, so each English array must
 * follow its enum's order. Line breaks in translated entries are reduced to single line feeds.
 */
#include "printing/sheettexts.h"

#include <array>

namespace wc {

namespace {

// The size is SheetTextCount, so each SheetText value has the English wording at the same
// position, and a new enum entry needs one here too.
const std::array<const char *, SheetTextCount> kSheetEnglish = {
    "Warp-Knit Design Drawing",
    "Fabric Technical Data Notice",
    "Cost Input Data",
    "Simulation",
    "Design",
    "Yarn Maker",
    "Unique Code",
    "Wale Density",
    "Course Density",
    "Daily Production",
    "Machine Type",
    "Structure",
    "Bar",
    "Lapping",
    "Threading",
    "Yarn",
    "Logo",
    "Fabric Width",
    "Wales / inch",
    "Courses / cm",
    "Zoom",
    "Fuzz",
    "Back View",
    "Color-On-Color",
    "Background",
    "Spandex Effect",
    "Intensity",
    "Invert Shade",
    "Optimization",
    "Randomness",
    "Repeat (wales x courses)",
    "Picture (pixels)",
    "Yes",
    "No",
    "none",
    "solid",
    "wave",
    "No simulated picture: run the simulation before printing.",
    "Machine",
    "Bars",
    "Courses",
    "Gauge",
    "Width",
    "Complete Needles",
    "Shift",
    "Run-in Formula",
    "mm/RACK",
    "Chart",
    "The chart is too large to print.",
    "Design Window",
    "All Layer Separately",
    "Spec.",
    "Use",
    "Beam",
    "Total",
    "m/yard",
    "g/yard",
    "%",
    "Finished",
    "g/m²",
    "Yarns",
    "Denier",
    "Filaments",
    "Maker",
    "Code",
    "Price / kg",
    "Monthly Costs",
    "Repeat Form",
    "All Courses",
    "Run-in (mm/rack)",
};

const std::array<const char *, LandscapeTextCount> kLandscapeEnglish = {
    "Tricot Fabric Knitting Design Sheet",
    "Test Piece",
    "Area",
    "Weight",
    "Finished Fabric",
    "Grey Fabric",
    "Width",
    "Density",
    "Courses",
    "Shrink Rate",
    "Machine",
    "Machine Name",
    "Speed (RPM)",
    "Cut Length (yd)",
    "Total Weight",
    "Knitting Date",
    "Daily Production",
    "Hours",
    "Efficiency",
    "Widths",
    "Daily Output",
    "Bar",
    "Yarn",
    "Ends",
    "Beams",
    "Arrangement",
    "g/yard",
    "Blend (%)",
    "mm/course",
    "mm/RACK",
    "Denier",
};

// Entry 0 is empty and never read, because CostWindow rejects indices below 1; the 19 entries
// cover indices 1 to 18.
const std::array<const char *, 19> kCostWindowEnglish = {
    "",
    "Exchange Rate",
    "Poly Loss",
    "Nylon Loss",
    "Span Loss",
    "CAPA",
    "Machine Count",
    "CMT / Machine",
    "Raw Fabric Margin",
    "Treated Fabric Loss",
    "Treated Fabric Margin",
    "Load",
    "Save",
    "Poly Loss (Treatment)",
    "Nylon Loss (Treatment)",
    "Span Loss (Treatment)",
    "Raw Fabric Loss",
    "Work Day / Month",
    "Treatment Cost",
};

// Entry n of a table as printed (line breaks as single line feeds), or the English wording.
QString TextOrEnglish(const TStringTable &table, int n, const char *english)
{
    // An empty entry in the language table takes the English wording.
    QString text = table.Get(n);
    if (text.isEmpty())
        return QString::fromUtf8(english);
    // For example, "A\r\nB" becomes "A\nB".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

SheetTexts SheetTexts::Load(const LanguageFiles &files, const QDate &today)
{
    SheetTexts t;
    t.sheet.Load(files, QStringLiteral("HiddenPrintData"));
    t.landscape.Load(files, QStringLiteral("Print_landscape"));
    t.cost.Load(files, QStringLiteral("Print_cost"));
    t.costWindow.Load(files, QStringLiteral("Cost"));
    // The code page follows the language and is what Decode uses for the design's byte strings.
    t.codePage = CodePage::ForLanguage(files.Language());
    t.today = today;
    return t;
}

// Reads the language files from `folder` first, then loads exactly as the overload above does.
SheetTexts SheetTexts::Load(const QString &folder, const QString &language, const QDate &today)
{
    LanguageFiles files;
    files.Load(folder, language);
    return Load(files, today);
}

QString SheetTexts::Sheet(SheetText n) const
{
    return TextOrEnglish(sheet, n, kSheetEnglish[static_cast<size_t>(n)]);
}

QString SheetTexts::Landscape(LandscapeText n) const
{
    return TextOrEnglish(landscape, n, kLandscapeEnglish[static_cast<size_t>(n)]);
}

QString SheetTexts::CostWindow(int n) const
{
    // Indices outside 1 to 18 give an empty string instead of reading past the English array.
    if (n < 1 || n >= static_cast<int>(kCostWindowEnglish.size()))
        return {};
    return TextOrEnglish(costWindow, n, kCostWindowEnglish[static_cast<size_t>(n)]);
}

} // namespace wc
