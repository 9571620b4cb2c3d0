#pragma once

#include <QString>

#include <cstdint>

namespace wc {

// The print dialog's choices kept in section "Printer" of Environment.ini.
struct PrintDialogSettings
{
    int32_t style = 0; // `Style`: 0 "Simple", 1 "Simple LandScape", 2 "Standard"
    int32_t data = 0; // `Data`: the position of the chosen "Data" item
    int32_t chain = 0; // `Chain`: 0 "2 Step", 1 "3 Step"
    int32_t option = 1; // `Option`: 1 "Design Window", 2 "All Layer Separately", 3..9 bar 1..7
    int32_t coursePrint = 1; // `CoursePrint`: 1 the repeat form, 2 every course
};

// Reads the section; values out of range take their defaults.
PrintDialogSettings ReadPrintSettings(const QString &environmentIni, int32_t dataItems);
// Writes the section into the file (other lines unchanged); false when the file cannot be written.
bool WritePrintSettings(const QString &environmentIni, const PrintDialogSettings &settings);

} // namespace wc
