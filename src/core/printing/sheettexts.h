#pragma once

#include "shell/codepage.h"
#include "shell/stringtable.h"

#include <QDate>
#include <QString>

namespace wc {

class LanguageFiles;

// Entries of the language section "HiddenPrintData": the captions of the printed sheets.
enum SheetText {
    SheetSimpleTitle = 0, // the translations printed under the fixed Korean titles
    SheetMarlowTitle,
    SheetMarlowCostInput,
    SheetSimulationPicture,
    SheetDesignPicture,
    SheetYarnMaker,
    SheetUniqueCode,
    SheetWaleDensity,
    SheetCourseDensity,
    SheetDailyProduction,
    SheetMachineType,
    SheetStructure,
    SheetBar,
    SheetLapping,
    SheetThreading,
    SheetYarn,
    SheetLogo,
    SheetFabricWidth,
    SheetWalesPerInch,
    SheetCoursesPerCm,
    SheetZoom,
    SheetFuzz,
    SheetBackView,
    SheetColourOnColour,
    SheetBackground,
    SheetEffect,
    SheetIntensity,
    SheetInvertShade,
    SheetOptimisation,
    SheetRandomness,
    SheetRepeat,
    SheetPictureSize,
    SheetYes,
    SheetNo,
    SheetEffectNone,
    SheetEffectSolid,
    SheetEffectWave,
    SheetNoPicture,
    SheetMachine,
    SheetBars,
    SheetCourses,
    SheetGauge,
    SheetWidth,
    SheetCompleteNeedles,
    SheetShift,
    SheetFormula,
    SheetMmRack,
    SheetChart,
    SheetChartTooLarge,
    SheetDesignWindow,
    SheetAllBars,
    SheetSpec,
    SheetUse,
    SheetBeam,
    SheetTotal,
    SheetMetersPerYard,
    SheetGramsPerYard,
    SheetRatio,
    SheetFinished,
    SheetGramsPerSquareMetre,
    SheetYarns,
    SheetDenier,
    SheetFilaments,
    SheetMaker,
    SheetCode,
    SheetPrice,
    SheetMonthlyCosts,
    SheetRepeatForm,
    SheetAllCourses,
    SheetRunIn,
    SheetTextCount
};

// Entries of the language section "Print_landscape": the captions of the landscape design sheet.
enum LandscapeText {
    LandscapeTitle = 0, // the translation printed under the fixed Korean title
    LandscapeTestPiece,
    LandscapeArea,
    LandscapeWeight,
    LandscapeFinished,
    LandscapeGrey,
    LandscapeWidth,
    LandscapeDensity,
    LandscapeCourses,
    LandscapeShrinkRate,
    LandscapeMachine,
    LandscapeMachineName,
    LandscapeSpeed,
    LandscapeCutLength,
    LandscapeTotalWeight,
    LandscapeKnittingDate,
    LandscapeDaily,
    LandscapeHours,
    LandscapeEfficiency,
    LandscapeWidthCount,
    LandscapeQuota,
    LandscapeBar,
    LandscapeYarn,
    LandscapeEnds,
    LandscapeBeams,
    LandscapeArrangement,
    LandscapeBarWeight,
    LandscapeBlend,
    LandscapeLength,
    LandscapeMmRack,
    LandscapeDenier,
    LandscapeTextCount
};

// The language texts the sheets are filled and laid out with: "HiddenPrintData", "Print_landscape",
// "Print_cost" and the cost window's captions ("Cost"), each entry in the English wording where the
// language has none; the code page that decodes the design's texts; and today's date.
struct SheetTexts
{
    TStringTable sheet;
    TStringTable landscape;
    TStringTable cost;
    TStringTable costWindow;
    CodePage codePage;
    QDate today;

    static SheetTexts Load(const LanguageFiles &files, const QDate &today);
    static SheetTexts Load(const QString &folder, const QString &language, const QDate &today);

    QString Sheet(SheetText n) const;
    QString Landscape(LandscapeText n) const;
    // A caption of the cost window (entries 1..18 of "Cost").
    QString CostWindow(int n) const;
    QString Decode(const std::string &bytes) const { return codePage.Decode(bytes); }
};

} // namespace wc
