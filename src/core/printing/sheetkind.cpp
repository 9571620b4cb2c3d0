/*
 * Maps each sheet kind to its command-line name and its fixed title through one table, and looks a
 * kind up again from its command name. Entry indexes the table directly by the enum's numeric
 * value, so the table order is what ties a kind to its row.
 */
#include "printing/sheetkind.h"

#include <array>

namespace wc {

namespace {

struct SheetName
{
    SheetKind kind;
    const char *command;
    const char *title; // UTF-8
};

// Rows must stay in the enum's order because Entry indexes by the enum value; Design is value 3,
// so it must be row 3.
const std::array<SheetName, kSheetKindCount> kSheets = {{
    {SheetKind::SimpleLandscape, "simple-landscape", "TRICOT 원단 편직 설계표"},
    {SheetKind::Simple, "simple", "경편 설계도"},
    {SheetKind::Simulation, "simulation", "Simulation Data"},
    {SheetKind::Design, "design", "Design Data"},
    {SheetKind::DesignImage, "design-image", "Design Image"},
    {SheetKind::Composition, "composition", "Composition Data"},
    {SheetKind::CompositionMarlow, "composition-marlow", "원단기술자료통보"},
    {SheetKind::Cost, "cost", "가공 원단 원가 계산서(예상)"},
    {SheetKind::Course, "course", "Course Data"},
    {SheetKind::MmRack, "mm-rack", "mm/Rack Data"},
}};

const SheetName &Entry(SheetKind kind)
{
    return kSheets[static_cast<size_t>(kind)];
}

} // namespace

QString SheetCommandName(SheetKind kind)
{
    return QString::fromLatin1(Entry(kind).command);
}

std::optional<SheetKind> SheetFromCommandName(const QString &name)
{
    // This is a linear, case-sensitive exact match on the command name; an unknown name gives
    // nullopt.
    for (const SheetName &sheet : kSheets)
        if (name == QLatin1String(sheet.command))
            return sheet.kind;
    return std::nullopt;
}

QStringList SheetCommandNames(bool customerEdition)
{
    QStringList names;
    for (const SheetName &sheet : kSheets)
        if (customerEdition || sheet.kind != SheetKind::CompositionMarlow)
            names << QString::fromLatin1(sheet.command);
    return names;
}

QString SheetTitle(SheetKind kind)
{
    // Titles are stored as UTF-8 byte strings, so they are decoded with fromUtf8 and not
    // fromLatin1 like the commands.
    return QString::fromUtf8(Entry(kind).title);
}

} // namespace wc
