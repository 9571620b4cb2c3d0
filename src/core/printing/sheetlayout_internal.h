#pragma once

// Shared pieces of the sheet layouts.
#include "printing/pageflow.h"
#include "printing/sheetfields.h"
#include "printing/sheetlayout.h"
#include "printing/sheettexts.h"

#include <vector>

namespace wc {

namespace sheetlayout {

// A column of a table filled from a row group.
struct GroupColumn
{
    QString heading;
    const char *field;
    double weight = 1;
    Qt::Alignment align = Qt::AlignHCenter;
};

// Reads the filled fields for a layout.
class FieldReader
{
public:
    FieldReader(const SheetFields &fields, const SheetTexts &texts) : m_fields(fields), m_texts(texts) { }

    QString Value(const char *name) const { return m_fields.Value(QString::fromLatin1(name)); }
    KeyValue Pair(const QString &caption, const char *name) const
    {
        return {caption, Value(name), QString::fromLatin1(name)};
    }
    // The text of a field of one row of a group.
    static QString Cell(const std::vector<SheetField> &row, const char *name);
    const std::vector<std::vector<SheetField>> &Rows(const char *group) const
    {
        return m_fields.Rows(QString::fromLatin1(group));
    }
    // A table with one line per row of a group.
    TableBlock GroupTable(const char *group, const std::vector<GroupColumn> &columns) const;
    const SheetTexts &Texts() const { return m_texts; }

private:
    const SheetFields &m_fields;
    const SheetTexts &m_texts;
};

// The header of a sheet: its fixed title with the language's wording under it when that differs.
SheetHeader Header(SheetKind kind, const FieldReader &f, const QString &translatedTitle);

PrintedSheet LayoutComposition(const FieldReader &f);
PrintedSheet LayoutCompositionMarlow(const FieldReader &f);
PrintedSheet LayoutCost(const FieldReader &f);
PrintedSheet LayoutCourse(const FieldReader &f);
PrintedSheet LayoutMmRack(const FieldReader &f);

} // namespace sheetlayout

} // namespace wc
