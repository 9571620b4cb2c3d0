/*
 * Loads and saves the print dialog's five choices in the "Printer" section through IniFile.
 * Reading falls back to each choice's default whenever a stored integer lies outside its allowed
 * range, so the dialog never gets an index it lacks. Writing loads the file before it changes the
 * five keys, and it reports failure when either the load or the save fails.
 */
#include "printing/printsettings.h"

#include "shell/inifile.h"

namespace wc {

namespace {

const QString kSection = QStringLiteral("Printer");

// Both ends are inclusive, so a value with low <= value <= high is kept as it is; anything else
// gives the fallback. For example, InRange(3, 0, 2, 0) gives 0.
int32_t InRange(int32_t value, int32_t low, int32_t high, int32_t fallback)
{
    return value >= low && value <= high ? value : fallback;
}

} // namespace

PrintDialogSettings ReadPrintSettings(const QString &environmentIni, int32_t dataItems)
{
    const IniFile file(environmentIni);
    PrintDialogSettings s;
    s.style = InRange(file.ReadInteger(kSection, QStringLiteral("Style"), 0), 0, 2, 0);
    // The upper bound follows the caller's item count: with 4 items, 0..3 are kept. With dataItems
    // of 0 the range is 0..-1, which is empty, so any stored value becomes 0.
    s.data = InRange(file.ReadInteger(kSection, QStringLiteral("Data"), 0), 0, dataItems - 1, 0);
    s.chain = InRange(file.ReadInteger(kSection, QStringLiteral("Chain"), 0), 0, 1, 0);
    // Option and CoursePrint start at 1, so their default and fallback are 1, not 0.
    s.option = InRange(file.ReadInteger(kSection, QStringLiteral("Option"), 1), 1, 9, 1);
    s.coursePrint = InRange(file.ReadInteger(kSection, QStringLiteral("CoursePrint"), 1), 1, 2, 1);
    return s;
}

bool WritePrintSettings(const QString &environmentIni, const PrintDialogSettings &settings)
{
    // A file that cannot be loaded is left alone and the function returns false before it writes
    // any key.
    IniFile file;
    if (!file.Load(environmentIni))
        return false;
    file.WriteInteger(kSection, QStringLiteral("Style"), settings.style);
    file.WriteInteger(kSection, QStringLiteral("Data"), settings.data);
    file.WriteInteger(kSection, QStringLiteral("Chain"), settings.chain);
    file.WriteInteger(kSection, QStringLiteral("Option"), settings.option);
    file.WriteInteger(kSection, QStringLiteral("CoursePrint"), settings.coursePrint);
    return file.Save();
}

} // namespace wc
