/*
 * Builds the printed yarn sheet. MakeYarnSheet looks up each caption through the caller's texts or
 * the English table, fills a header and feeds a PageFlow in a fixed order: key/value data, then an
 * optional ply table, then the yarn picture cut into fixed-width strips. Finish then returns the
 * paged sheet. PlyTable turns each ply into one table row, and the small formatters turn dots,
 * twist and colours into printed text. Lengths are in dots of 1/160 inch; values taken from
 * picture pixels are divided by the picture scale first.
 */
#include "printing/yarnsheet.h"

#include "printing/pageflow.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace wc {

namespace {

// Read by position with the YarnSheetText values 0 to 23, so the order must follow that enum.
constexpr std::array<const char *, 24> kDefaults = {
    "Yarn Design",
    "Total Count",
    "Plies",
    "Twist",
    "Length",
    "Hair Effect",
    "Dyed Yarn",
    "Fancy",
    "Fancy Thickness",
    "Fancy Repeat",
    "Ply",
    "Type",
    "Count",
    "Colours",
    "Yarn Image",
    "Yes",
    "No",
    "(not saved)",
    "length %1 %, density %2 %",
    "The yarn could not be printed.",
    "Print...",
    "Preview",
    "PDF...",
    "PDF Files (*.pdf)",
};

// Dots of 1/160 inch in the length unit, two decimals.
QString LengthText(double dots, bool cm)
{
    // 0.00625 is 1/160, so 160 dots print as "1.00 inch", or "2.54 cm" when cm is set.
    const double inches = dots * 0.00625;
    return QString::asprintf("%.2f %s", cm ? inches * 2.54 : inches, cm ? "cm" : "inch");
}

// Direction 0 prints S and any other value prints Z. The magnitude follows the primary unit:
// direction 1, TPI primary and magnitude 12 give "Z 12 TPI".
QString TwistText(uint8_t direction, bool tpiPrimary, int32_t tpiMagnitude, int32_t tpmMagnitude)
{
    return QStringLiteral("%1 %2 %3")
        .arg(direction ? QStringLiteral("Z") : QStringLiteral("S"))
        .arg(tpiPrimary ? tpiMagnitude : tpmMagnitude)
        .arg(tpiPrimary ? QStringLiteral("TPI") : QStringLiteral("TPM"));
}

// At least six upper-case hex digits of Value(), zero-padded on the left: a value of 0xff prints
// as "0000FF".
QString ColourText(const RGBQuad &c)
{
    return QStringLiteral("%1").arg(c.Value(), 6, 16, QLatin1Char('0')).toUpper();
}

// The plies' rows: number, type, count, unit, twist and their colours (with the melange shares or the
// rainbow stretches).
TableBlock PlyTable(const TYarnData &yarn, bool cm, const std::function<QString(int)> &text)
{
    TableBlock table;
    // One column builder for all five headings; a column is centred unless an alignment is passed.
    const auto column = [](const QString &heading, double weight, Qt::Alignment align = Qt::AlignHCenter) {
        TableColumn c;
        c.heading = heading;
        c.weight = weight;
        c.align = align;
        return c;
    };
    table.columns
        = {column(text(YarnSheetPly), 0.5), column(text(YarnSheetType), 1), column(text(YarnSheetCountText), 1),
           column(text(YarnSheetTwist), 1.2), column(text(YarnSheetColours), 4, Qt::AlignLeft)};
    table.rowGroup = QStringLiteral("ply");
    for (size_t i = 0; i < yarn.plies.size(); ++i) {
        const TInfor &ply = yarn.plies[i];
        QStringList colours;
        // The colour count is clamped to 1..kMaxColors, so a ply with count 0 still prints its
        // first colour and no loop passes the colour limit.
        const int n = std::clamp<int>(ply.colorCount, 1, TInfor::kMaxColors);
        for (int c = 0; c < n; ++c) {
            QString entry = ColourText(ply.colors[size_t(c)]);
            // Only non-normal yarns that have a segment for this colour get a suffix. Melange
            // prints the value as a percent ("FF0000 30 %"); any other type prints it as a length,
            // so 160 dots add " 1.00 inch".
            if (ply.yarnType != YarnNormal && size_t(c) < ply.segments.size()) {
                const int value = ply.segments[size_t(c)].value;
                entry += ply.yarnType == YarnMelange ? QStringLiteral(" %1 %").arg(value)
                                                     : QStringLiteral(" ") + LengthText(value, cm);
            }
            colours << entry;
        }
        // Ply numbers are 1-based; the count is followed by its unit name, and the colours are
        // joined by a comma and two spaces.
        table.rows.push_back({QString::number(i + 1), YarnTypeName(ply.yarnType),
                              CountLabelText(ply.count, ply.unit) + QLatin1Char(' ') + UnitNameOfCode(ply.unit),
                              TwistText(ply.twistDir, ply.TpiIsPrimary(), ply.TpiMagnitude(), ply.TpmMagnitude()),
                              colours.join(QStringLiteral(",  "))});
    }
    return table;
}

} // namespace

QString YarnSheetDefault(int entry)
{
    // Negative entries, and entries past the last default, give an empty string.
    return entry >= 0 && size_t(entry) < kDefaults.size() ? QString::fromUtf8(kDefaults[size_t(entry)]) : QString();
}

int YarnSheetStrips(int width)
{
    // Ceiling division by the strip width, never below one: widths of 0 or less give 1, 800 gives
    // 1 and 801 gives 2.
    return std::max(1, (std::max(0, width) + kYarnSheetStripColumns - 1) / kYarnSheetStripColumns);
}

PrintedSheet MakeYarnSheet(const YarnSheetInput &input, const YarnSheetTexts &texts)
{
    // A caller text is used only when it is non-empty; a null function or an empty entry falls
    // back to the English default.
    const auto text = [&texts](int n) {
        const QString t = texts ? texts(n) : QString();
        return t.isEmpty() ? YarnSheetDefault(n) : t;
    };
    const TYarnData &yarn = input.yarn;
    SheetHeader header;
    header.title = text(YarnSheetTitle);
    header.designName = input.name.isEmpty() ? text(YarnSheetNoName) : input.name;
    // An invalid date prints as today; the C locale keeps the yyyy-MM-dd form the same whatever
    // the user's locale.
    header.date = QLocale::c().toString(input.date.isValid() ? input.date : QDate::currentDate(),
                                        QStringLiteral("yyyy-MM-dd"));
    PageFlow flow(header, false);

    const QString yes = text(YarnSheetYes), no = text(YarnSheetNo);
    // Each entry holds a caption, its value text and a fixed key. Fancy prints Yes only when the
    // field is exactly 1.
    std::vector<KeyValue> data = {
        {text(YarnSheetTotalCountText),
         CountLabelText(yarn.totalCount, yarn.unit) + QLatin1Char(' ') + UnitNameOfCode(yarn.unit),
         QStringLiteral("TotalCount")},
        {text(YarnSheetPlies), QString::number(yarn.dyed ? 1 : yarn.plies.size()), QStringLiteral("Plies")},
        {text(YarnSheetTwist),
         TwistText(yarn.twistDir, yarn.TpiIsPrimary(), yarn.TpiMagnitude(), yarn.TpmMagnitude()),
         QStringLiteral("Twist")},
        {text(YarnSheetLength), LengthText(yarn.length, input.lengthInCm), QStringLiteral("Length")},
        {text(YarnSheetHair),
         yarn.hairEffect ? yes + QStringLiteral(" (")
                 + text(YarnSheetHairValues).arg(yarn.hairLength).arg(yarn.hairDensity) + QLatin1Char(')')
                         : no,
         QStringLiteral("Hair")},
        {text(YarnSheetDyed), yarn.dyed ? yes : no, QStringLiteral("Dyed")},
        {text(YarnSheetFancy), yarn.fancy == 1 ? yes : no, QStringLiteral("Fancy")},
    };
    // A non-positive scale falls back to 1, so the pixel-to-dot divisions never divide by zero or
    // flip sign. With scale 2, a 320-pixel repeat becomes 160 dots, which prints as 1.00 inch.
    const double scale = input.scale > 0 ? input.scale : 1.0;
    // The fancy measures are printed only when they are positive.
    if (yarn.fancyThickness > 0)
        data.push_back({text(YarnSheetFancyThickness), LengthText(yarn.fancyThickness / scale, input.lengthInCm),
                        QStringLiteral("FancyThickness")});
    if (yarn.fancyRepeat > 0)
        data.push_back({text(YarnSheetFancyRepeat), LengthText(yarn.fancyRepeat / scale, input.lengthInCm),
                        QStringLiteral("FancyRepeat")});
    flow.KeyValues(data, 2);
    // Dyed yarns and yarns without plies get no ply table.
    if (!yarn.dyed && !yarn.plies.empty()) {
        flow.Gap(2);
        flow.Table(PlyTable(yarn, input.lengthInCm, text));
    }

    // The picture in strips over the page width, at one scale: the last strip is filled out with white.
    flow.Gap(2);
    flow.Heading(text(YarnSheetImage));
    // RGB32 gives 4-byte pixels, so scan lines can be copied as QRgb below. A null picture stays
    // null and prints no strips.
    const QImage picture = input.picture.convertToFormat(QImage::Format_RGB32);
    const int width = picture.width();
    const int strips = picture.isNull() ? 0 : YarnSheetStrips(width);
    for (int i = 0; i < strips; ++i) {
        const int x0 = i * kYarnSheetStripColumns;
        // The last strip takes only the columns left: a 1000-pixel picture gives strips of 800 and
        // 200, and the 200 is padded to 800 with white.
        const int columns = std::min(kYarnSheetStripColumns, width - x0);
        QImage strip(kYarnSheetStripColumns, picture.height(), QImage::Format_RGB32);
        // If a strip cannot be allocated, the picture ends early rather than failing the sheet.
        if (strip.isNull())
            break;
        // White is filled first so the columns past the copied ones stay white.
        strip.fill(Qt::white);
        for (int y = 0; y < picture.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb *>(picture.constScanLine(y)) + x0, columns,
                        reinterpret_cast<QRgb *>(strip.scanLine(y)));
        // With scale 1, the second strip of a 1000-pixel picture covers 800 to 1000 dots and is
        // captioned "5.00 inch - 6.25 inch".
        const QString caption = LengthText(x0 / scale, input.lengthInCm) + QStringLiteral(" - ")
            + LengthText((x0 + columns) / scale, input.lengthInCm);
        flow.Images({{caption, strip, false, {}}}, 24);
    }
    PrintedSheet sheet = flow.Finish();
    // The sheet returned by Finish is given the resolved title.
    sheet.title = header.title;
    return sheet;
}

} // namespace wc
