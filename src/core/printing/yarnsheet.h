#pragma once

#include "printing/pagemodel.h"
#include "yarn/yarn.h"

#include <QDate>
#include <QImage>
#include <QString>

#include <functional>

namespace wc {

// Entries of the language section "YarnPrint": the captions of the printed yarn sheet.
enum YarnSheetText {
    YarnSheetTitle = 0,
    YarnSheetTotalCountText = 1,
    YarnSheetPlies = 2,
    YarnSheetTwist = 3,
    YarnSheetLength = 4,
    YarnSheetHair = 5,
    YarnSheetDyed = 6,
    YarnSheetFancy = 7,
    YarnSheetFancyThickness = 8,
    YarnSheetFancyRepeat = 9,
    YarnSheetPly = 10,
    YarnSheetType = 11,
    YarnSheetCountText = 12,
    YarnSheetColours = 13,
    YarnSheetImage = 14,
    YarnSheetYes = 15,
    YarnSheetNo = 16,
    YarnSheetNoName = 17,
    YarnSheetHairValues = 18,
    YarnSheetPrintFailed = 19,
    YarnSheetPrint = 20,
    YarnSheetPreview = 21,
    YarnSheetPdf = 22,
    YarnSheetPdfFilter = 23,
};
// Entry n of "YarnPrint" as the user's language gives it; an empty text takes the English default.
using YarnSheetTexts = std::function<QString(int entry)>;
// The English text of an entry.
QString YarnSheetDefault(int entry);

// What the yarn sheet prints: the yarn as the yarn design window describes it, its made picture
// (W x 100, the full yarn image) and how many picture pixels make one dot of 1/160 inch.
struct YarnSheetInput
{
    TYarnData yarn;
    QImage picture;
    double scale = 1;
    bool lengthInCm = true;
    QString name; // the yarn design file's name; empty for a yarn never saved
    QDate date;
};

// The printed sheet of a yarn design: its data (total count, plies, twist, length, hair, dyed, fancy and
// its measures), a table of the plies (type, count, unit, twist, colours) for a yarn made from plies,
// and the picture cut into strips of kYarnSheetStripColumns pixels over the page width, each captioned
// with the stretch of the repeat it shows; as many pages as the strips need.
inline constexpr int kYarnSheetStripColumns = 800;
PrintedSheet MakeYarnSheet(const YarnSheetInput &input, const YarnSheetTexts &texts);
// The number of picture strips of a picture `width` pixels wide (at least one).
int YarnSheetStrips(int width);

} // namespace wc
