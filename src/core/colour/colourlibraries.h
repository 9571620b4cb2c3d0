#pragma once

#include "colour/colordata.h"
#include "colour/colorlibrary.h"
#include "colour/printercolor.h"

#include <QString>

#include <string>

namespace wc {

// The five colour systems, created once at start-up from the data folder's "color" folder and shared
// by every window through the application context. A library whose file is missing stays empty.
class ColourLibraries
{
public:
    static constexpr const char *kStandardFile = "Standard.lmc";
    static constexpr const char *kTextileFile = "Textile.lmc";
    static constexpr const char *kPantone1000File = "Thousand.ptc";
    static constexpr const char *kPantoneTextileFile = "Textile.ptc";

    // All four file libraries empty.
    ColourLibraries() = default;
    // Loads the four library files from colorFolder (the data folder's "color" folder).
    explicit ColourLibraries(const QString &colorFolder);

    const TPrinterColor &Printer() const { return m_printer; }
    TPrinterColor &Printer() { return m_printer; }
    const TStandardColor &Standard() const { return m_standard; }
    TStandardColor &Standard() { return m_standard; }
    const TTextileColor &Textile() const { return m_textile; }
    TTextileColor &Textile() { return m_textile; }
    const TPantone1000 &Pantone1000() const { return m_pantone1000; }
    TPantone1000 &Pantone1000() { return m_pantone1000; }
    const TPantoneTextile &PantoneTextile() const { return m_pantoneTextile; }
    TPantoneTextile &PantoneTextile() { return m_pantoneTextile; }

private:
    TPrinterColor m_printer;
    TStandardColor m_standard;
    TTextileColor m_textile;
    TPantone1000 m_pantone1000;
    TPantoneTextile m_pantoneTextile;
};

// The code text of a colour record: the printer code, "c-m-y" of a plain colour, the library code, the
// PANTONE code or the user colour's second name. Empty when the colour's library does not know it.
std::string ColorCodeText(const TColorData &color, const ColourLibraries &libraries);

// "Printer Color", "Normal Color", "PT 1000 Color", ..., "User Color".
QString ColorKindName(const TColorData &color);
// The name of the kind a user colour is based on: "User (Printer Color)", "User (Normal Color)", ...
QString UserBaseKindName(const TColorData &color);

// The information shown when pointing at a colour: its kind name, and its code text (" c - m - y" for a
// plain colour and for a PANTONE textile colour without code; "name1 - name2:(base code)" for a user
// colour). Texts of records and libraries are decoded as Windows-1252.
struct ColorInfoLines
{
    QString kindName;
    QString code;
};
ColorInfoLines ColorInformation(const TColorData &color, const ColourLibraries &libraries);

// A colour record of a library entry.
TColorData LibraryColor(const TStandardColor &library, int block, int entry);
TColorData LibraryColor(const TTextileColor &library, int block, int entry);
TColorData LibraryColor(const TPantone1000 &library, int block, int entry);
TColorData LibraryColor(const TPantoneTextile &library, int block, int entry);
// A printer colour record of a (0-based) address.
TColorData PrinterColorRecord(const TPrinterColor &printer, int group, int subPage, int step);

// The two libraries the palette converts a colour with.
enum class LibraryPair { InHouse, Pantone };

// The nearest colour of the pair: the first library's nearest colour, replaced by the second's only when
// that is strictly closer; the target as a plain colour when neither library has a colour.
TColorData NearestLibraryColor(LibraryPair pair, uint8_t red, uint8_t green, uint8_t blue,
                               const ColourLibraries &libraries);

} // namespace wc
