#pragma once

#include "document/texlayer.h"
#include "lapping/guidebar.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace wc {

// The run-in of one bar by formula, as the guide-bar window works it out for "Set Default With
// Formula": the mean yarn of the bar's threaded runs, the bar's formula type and the machine basics.
struct BarRunIn
{
    int32_t index = 0;
    int32_t formulaType = 2;
    double runInPerRack = 0; // mm per rack: the formula's mean over the chain links x 480
    double meanStoredRunIn = 0; // mean of the stored runIn
    std::vector<double> perCourse; // mm of yarn for every course of the design
    std::vector<int32_t> defaultRunIn; // the integers the formula button stores
};

std::vector<BarRunIn> RunInByFormula(const TexLayer &document, const MainData &machine,
                                     const GuideBarData &guideBars);

// {"bars": [{"index": 0, "formulaType": 2, "runInPerRack": ..., "meanStoredRunIn": ...,
// "perCourse": [...], "defaultRunIn": [...]}]} with reals in their shortest exact form. A length that is
// not a finite number, and the proposal made from it, is null.
QString RunInJson(const std::vector<BarRunIn> &bars);
// A readable table per bar; a length that is not a finite number, and the proposal made from it, reads
// "not finite".
QString RunInText(const std::vector<BarRunIn> &bars);

// A real in its shortest form that reads back exactly, whole values with ".0"; null when it is not finite.
QString JsonReal(double value);
// A text as a JSON string: quoted, with quotes, backslashes and control characters escaped.
QString JsonString(const QString &text);

} // namespace wc
