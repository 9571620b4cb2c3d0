#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace wc {

// The printed sheets of the system.
enum class SheetKind {
    SimpleLandscape, // the tricot knitting design sheet (landscape)
    Simple, // the warp-knit design drawing
    Simulation, // simulated picture and its settings
    Design, // lapping, threading and chart of every bar
    DesignImage, // the chart: as the design window shows it, every bar on its own page, or one bar
    Composition, // yarn composition and fabric weight
    CompositionMarlow, // composition with the cost inputs (customer edition only)
    Cost, // the finished-fabric cost statement
    Course, // the repeat-form lapping texts of the bars
    MmRack, // run-in of every bar in ranges of courses
};

inline constexpr int kSheetKindCount = 10;

// The name of a sheet on the command line: "simple-landscape", "simple", "simulation", "design",
// "design-image", "composition", "composition-marlow", "cost", "course", "mm-rack".
QString SheetCommandName(SheetKind kind);
std::optional<SheetKind> SheetFromCommandName(const QString &name);
// Every command-line name, in the order above; without "composition-marlow" unless `customerEdition`.
QStringList SheetCommandNames(bool customerEdition);

// The title printed on a sheet, fixed whatever the language.
QString SheetTitle(SheetKind kind);

} // namespace wc
