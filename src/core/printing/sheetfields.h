#pragma once

#include "printing/sheetkind.h"
#include "shell/displaytext.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace wc {

struct DesignData;
struct SheetTexts;

// One filled field of a sheet: its name and its text, exactly as printed.
struct SheetField
{
    QString name;
    QString text;

    friend bool operator==(const SheetField &, const SheetField &) = default;
};

// Fields that repeat once per row of a table (a composition row, a bar, a yarn line).
struct SheetRowGroup
{
    QString name;
    std::vector<std::vector<SheetField>> rows;
};

// What a filler makes of a design: the sheet's single fields and its tables.
struct SheetFields
{
    std::vector<SheetField> fields;
    std::vector<SheetRowGroup> groups;

    void Add(const QString &name, const QString &text) { fields.push_back({name, text}); }
    // The text of a field; empty when there is no such field.
    QString Value(const QString &name) const;
    // The rows of a group; empty when there is none.
    const std::vector<std::vector<SheetField>> &Rows(const QString &group) const;
    // "name<TAB>text" lines: the single fields first, then every row of every group as
    // "<group> <row number> <name><TAB>text".
    QString Text() const;
};

// The choices of the print dialog that change what a sheet shows.
struct PrintOptions
{
    bool threeStepChain = false; // chain notation with the exit position
    // The design image: 1 the chart as the design window shows it, 2 every bar on its own page, 3..9 the
    // bar of bar button 1..7.
    int32_t imageOption = 1;
    bool repeatForm = true; // course data: the repeat-form texts, else every course written out
    BarLabelMode barLabels = BarLabelMode::Layer;
    bool customerEdition = false;
};

// The bars the design image shows, one page each: nothing for the chart as the window shows it (option
// 1), every bar for option 2, and for a bar button (options 3..9) the bar it names: button n is bar
// n - 1 with layer numbering, the n-th bar from the last ("GB n") with guide-bar numbering. False when
// the option names a bar the design does not have.
bool DesignImageBars(const PrintOptions &options, int32_t barCount, std::vector<int32_t> *bars);
// The label of a design-image page: "Design Window", or the bar's button label ("Layer 2", "GB 1").
QString DesignImagePageLabel(int32_t bar, int32_t barCount, const PrintOptions &options, const SheetTexts &texts);

// Fills a sheet from the design. Sheets with composition or cost data first bring the composition rows
// up to date, which is why the design is not const. Every number that would be divided by 0 prints "-".
SheetFields FillSheet(SheetKind kind, DesignData &design, const PrintOptions &options, const SheetTexts &texts);

} // namespace wc
