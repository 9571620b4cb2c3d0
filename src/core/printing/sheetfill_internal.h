#pragma once

// The fillers of the single sheets, called by FillSheet.
#include "design/designfile.h"
#include "printing/sheetfields.h"
#include "printing/sheettexts.h"

namespace wc {

namespace sheetfill {

// Title, company (the department), design name and date: the heading fields of every sheet.
void AddHeader(SheetFields &f, SheetKind kind, const DesignData &design, const SheetTexts &texts);
// a / b, NaN when b is 0 (the sheets print "-" for it).
double Ratio(double a, double b);
// The design's own texts, decoded.
QString Decoded(const std::string &bytes, const SheetTexts &texts);
// The bar's name in lists: "L1".."L7".
QString BarName(int32_t bar);

void FillLandscape(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillSimple(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillSimulation(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillDesign(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillDesignImage(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillComposition(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillCompositionMarlow(SheetFields &f, DesignData &design, const PrintOptions &options,
                           const SheetTexts &texts);
void FillCost(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillCourse(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);
void FillMmRack(SheetFields &f, DesignData &design, const PrintOptions &options, const SheetTexts &texts);

} // namespace sheetfill

} // namespace wc
