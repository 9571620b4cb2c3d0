/*
 * Backs the yarn list of a design: formats each yarn's cells, checks and applies typed input over
 * a range of rows, cycles and maps material and property choices, inserts and deletes yarns while
 * keeping the yarn references of bars and composition rows valid, and reads and writes single-yarn
 * files. List rows are 1-based, row r showing yarn r - 1, and CheckYarnInput passes input before
 * SetYarnField changes any yarn.
 */
#include "document/yarnlist.h"

#include "document/documentlimits.h"
#include "shell/binaryio.h"
#include "shell/displaytext.h"
#include "shell/readfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace wc {

namespace {

// Indexed by the material and property codes below Other; material 5 and property 9 show the
// yarn's own text instead.
const char *const kMaterials[] = {"P", "N", "-", "SPANDEX", "COTTON"};
const char *const kProperties[] = {"SD", "FD", "CD", "SPK", "BRT", "PDD", "-", "SDY", "AMT"};

// A real typed into the list: digits with at most one ".", and a leading "-" (negative values are
// typed to be kept at the lower end).
bool TypedReal(const QString &text, double *value)
{
    const QString digits = text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
    if (!IsRealNumberText(digits) || !ParseRealNumber(digits, value))
        return false;
    if (text.startsWith(QLatin1Char('-')))
        *value = -*value;
    return true;
}

// Encodes into the code page and cuts at 255 bytes on a character boundary, the most a yarn text
// field holds.
std::string Encoded(const QString &typed, const CodePage &codePage)
{
    return CutText(codePage.Encode(typed), Yarn::TextSize - 1, codePage);
}

bool TakesNumber(int column)
{
    switch (column) {
    case YarnColumn::Count:
    case YarnColumn::Percent:
    case YarnColumn::ShadeA:
    case YarnColumn::ShadeB:
    case YarnColumn::Price:
        return true;
    default:
        return false;
    }
}

// Moves every yarn reference of the document: `remap` gives the new index of an old one.
template<class Remap>
void RenumberYarns(TexLayer &document, Remap remap)
{
    // Each bar's threading is expanded again after its runs are renumbered, so what it derives
    // from them follows the new indices.
    for (Tex &bar : document.bars) {
        for (WaleState &run : bar.threading)
            run.yarnIndex = remap(run.yarnIndex);
        bar.ExpandThreading();
    }
    for (YarnUse &use : document.yarnUses)
        use.yarnIndex = remap(use.yarnIndex);
}

} // namespace

int YarnListRows(int yarnCount)
{
    // At least 30 rows, and 10 free rows below the last yarn once there are more than 20: 25 yarns
    // give 35 rows.
    return yarnCount <= 20 ? 30 : yarnCount + 10;
}

// Rounds half up toward larger values: 0.125 gives floor(13) / 100 = 0.13, and -0.125 gives
// floor(-12) / 100 = -0.12; infinities and NaN show as "-".
QString TwoDecimals(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("-");
    // Half up: add half a hundredth and cut the rest off.
    const double rounded = std::floor(value * 100.0 + 0.5) / 100.0;
    return QString::number(rounded, 'f', 2);
}

QString PercentText(double extraWeight)
{
    // The percent is 100 / (1 + extraWeight): 0 shows 100.00% and -0.5 shows 200.00%; a divisor
    // below 0.01, or NaN, falls back to 1.28.
    double divisor = 1.0 + extraWeight;
    if (!(divisor >= 0.01))
        divisor = 1.28;
    return TwoDecimals(100.0 / divisor) + QLatin1Char('%');
}

QString MaterialText(const Yarn &yarn, const CodePage &codePage)
{
    if (yarn.material < 5)
        return QString::fromLatin1(kMaterials[yarn.material]);
    return yarn.material == 5 ? codePage.Decode(yarn.materialText) : QString();
}

QString PropertyText(const Yarn &yarn, const CodePage &codePage)
{
    if (yarn.property < 9)
        return QString::fromLatin1(kProperties[yarn.property]);
    return yarn.property == 9 ? codePage.Decode(yarn.propertyText) : QString();
}

QString YarnInputRangeText(int column, const QString &typed)
{
    double real = 0;
    TypedReal(typed, &real);
    if (column == YarnColumn::Count)
        return OutOfRangeText(real, YarnLimits::count.lo, YarnLimits::count.hi);
    if (column == YarnColumn::Filaments)
        return OutOfRangeText(int64_t(real), YarnLimits::filaments.lo, YarnLimits::filaments.hi);
    return {};
}

QString CmyText(int32_t color)
{
    return QStringLiteral("%1-%2-%3")
        .arg(255 - (color & 0xFF))
        .arg(255 - (color >> 8 & 0xFF))
        .arg(255 - (color >> 16 & 0xFF));
}

QString YarnCellText(const Yarn &yarn, int row, int column, const CodePage &codePage)
{
    switch (column) {
    case YarnColumn::Letter:
        return YarnLetter(row - 1);
    case YarnColumn::Spec:
        return codePage.Decode(YarnText(yarn.spec));
    case YarnColumn::Code:
        return codePage.Decode(YarnText(yarn.code));
    case YarnColumn::Maker:
        return codePage.Decode(YarnText(yarn.maker));
    case YarnColumn::Count:
        return TwoDecimals(yarn.count);
    case YarnColumn::Filaments:
        return QString::number(yarn.filaments);
    case YarnColumn::Color:
        return CmyText(yarn.color);
    case YarnColumn::Percent:
        return PercentText(yarn.extraWeight);
    case YarnColumn::ShadeA:
        return TwoDecimals(yarn.shadeA);
    case YarnColumn::ShadeB:
        return TwoDecimals(yarn.shadeB);
    case YarnColumn::Material:
        return MaterialText(yarn, codePage);
    case YarnColumn::Property:
        return PropertyText(yarn, codePage);
    case YarnColumn::Price:
        return TwoDecimals(yarn.extraValue);
    case YarnColumn::Remark:
        return codePage.Decode(YarnText(yarn.extraText2));
    default:
        return {};
    }
}

YarnInput CheckYarnInput(int column, const QString &typed)
{
    if (column == YarnColumn::Letter || column == YarnColumn::Color || column == YarnColumn::Image || column < 0
        || column >= YarnColumn::kCount)
        return YarnInput::Ignored;
    // An empty text only clears the spec; in any other column it is ignored.
    if (typed.isEmpty())
        return column == YarnColumn::Spec ? YarnInput::Applied : YarnInput::Ignored;
    double real = 0;
    int whole = 0;
    if (TakesNumber(column) && !TypedReal(typed, &real))
        return YarnInput::NotANumber;
    // A count above the upper limit is refused, while one below the lower limit passes and is
    // clamped by SetYarnField.
    if (column == YarnColumn::Count && real > YarnLimits::count.hi)
        return YarnInput::OutOfRange;
    if (column == YarnColumn::Filaments) {
        if (!(IsWholeNumberText(typed) && ParseWholeNumber(typed, &whole)))
            return YarnInput::NotAWholeNumber;
        if (!YarnLimits::filaments.Contains(whole))
            return YarnInput::OutOfRange;
    }
    return YarnInput::Applied;
}

void SetYarnField(Yarn &yarn, int column, const QString &typed, const CodePage &codePage)
{
    double real = 0;
    if (TakesNumber(column))
        TypedReal(typed, &real);
    switch (column) {
    case YarnColumn::Spec:
        SetYarnText(yarn.spec, Encoded(typed, codePage));
        break;
    case YarnColumn::Code:
        SetYarnText(yarn.code, Encoded(typed, codePage));
        break;
    case YarnColumn::Maker:
        SetYarnText(yarn.maker, Encoded(typed, codePage));
        break;
    case YarnColumn::Remark:
        SetYarnText(yarn.extraText2, Encoded(typed, codePage));
        break;
    case YarnColumn::Count:
        // A count at or below zero is taken as the finest count a design holds.
        yarn.count = std::clamp(real, YarnLimits::count.lo, YarnLimits::count.hi);
        break;
    case YarnColumn::Filaments:
        ParseWholeNumber(typed, &yarn.filaments);
        break;
    case YarnColumn::Percent:
        // Inverse of PercentText for 100 and above: typing 200 stores 1 / 2 - 1 = -0.5; anything
        // below 100 is taken as 100 and stores 0.
        yarn.extraWeight = 1.0 / (std::max(real, 100.0) * 0.01) - 1.0;
        break;
    case YarnColumn::ShadeA:
        yarn.shadeA = std::clamp(real, 0.0, 1.0);
        break;
    case YarnColumn::ShadeB:
        yarn.shadeB = std::clamp(real, 0.0, 1.0);
        break;
    case YarnColumn::Material:
        yarn.materialText = Encoded(typed, codePage);
        // Typed material or property text makes the yarn's code Other, so the cell then shows the
        // typed text.
        yarn.material = static_cast<uint8_t>(YarnMaterial::Other);
        break;
    case YarnColumn::Property:
        yarn.propertyText = Encoded(typed, codePage);
        yarn.property = static_cast<uint8_t>(YarnProperty::Other);
        break;
    case YarnColumn::Price:
        yarn.extraValue = std::max(real, 0.0);
        break;
    default:
        break;
    }
}

YarnInput ApplyYarnInput(TexLayer &document, int topRow, int bottomRow, int column, const QString &typed,
                         const CodePage &codePage)
{
    const YarnInput check = CheckYarnInput(column, typed);
    if (check != YarnInput::Applied)
        return check;
    if (topRow > bottomRow)
        std::swap(topRow, bottomRow);
    // Rows before row 1 are skipped; rows past the last yarn each append a new yarn at the end, so
    // with 3 yarns rows 6 and 7 become yarns 3 and 4.
    for (int row = std::max(topRow, 1); row <= bottomRow; ++row) {
        const int index = row - 1;
        if (index < int(document.yarns.size())) {
            SetYarnField(document.yarns[size_t(index)], column, typed, codePage);
        } else {
            Yarn yarn;
            SetYarnField(yarn, column, typed, codePage);
            document.yarns.push_back(std::move(yarn));
        }
    }
    return YarnInput::Applied;
}

// Steps through the menu order Polyester, Nylon, Spandex, Cotton, None and back; Other stays Other
// and an unknown code restarts at Polyester.
uint8_t NextMaterial(uint8_t material)
{
    switch (material) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 3:
        return 4;
    case 4:
        return 2;
    case 5:
        return 5;
    default:
        return 0;
    }
}

// Steps SD, FD, CD, SPK, BRT, PDD, SDY, AMT, None and back to SD; Other stays Other and an unknown
// code restarts at SD.
uint8_t NextProperty(uint8_t property)
{
    switch (property) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        return uint8_t(property + 1);
    case 5:
        return 7;
    case 7:
        return 8;
    case 8:
        return 6;
    case 9:
        return 9;
    default:
        return 0;
    }
}

// Menu items are None, Polyester, Nylon, Spandex, Cotton, Other; an item outside 0..5 is clamped
// to the nearest end.
uint8_t MaterialOfMenuItem(int item)
{
    static const uint8_t values[] = {2, 0, 1, 3, 4, 5};
    return values[std::clamp(item, 0, 5)];
}

uint8_t PropertyOfMenuItem(int item)
{
    static const uint8_t values[] = {6, 0, 1, 2, 3, 4, 5, 7, 8, 9};
    return values[std::clamp(item, 0, 9)];
}

int InsertYarn(TexLayer &document, int index)
{
    const int count = int(document.yarns.size());
    // Inserting at or past the end appends and renumbers nothing; otherwise references at or above
    // index move up one: with yarns 0..2, inserting at 1 turns references 1 and 2 into 2 and 3.
    index = std::clamp(index, 0, count);
    document.yarns.insert(document.yarns.begin() + index, Yarn());
    if (index < count)
        RenumberYarns(document, [index](int32_t yarn) { return yarn >= index ? yarn + 1 : yarn; });
    return index;
}

bool DeleteYarn(TexLayer &document, int index)
{
    // The last remaining yarn is never deleted, so yarn index 0 always stays valid.
    if (index < 0 || index >= int(document.yarns.size()) || document.yarns.size() <= 1)
        return false;
    document.yarns.erase(document.yarns.begin() + index);
    // References to the deleted yarn fall back to yarn 0 and higher ones move down one: deleting 2
    // turns 2 into 0 and 3 into 2.
    RenumberYarns(document, [index](int32_t yarn) {
        if (yarn == index)
            return int32_t(0);
        return yarn > index ? yarn - 1 : yarn;
    });
    return true;
}

int DeleteYarnRows(TexLayer &document, int topRow, int bottomRow)
{
    if (topRow > bottomRow)
        std::swap(topRow, bottomRow);
    int deleted = 0;
    // Deletes from the bottom up so each deletion leaves the rows still to delete in place; row 1
    // (yarn 0) is never deleted.
    for (int row = bottomRow; row >= std::max(topRow, 2); --row)
        if (DeleteYarn(document, row - 1))
            ++deleted;
    return deleted;
}

StatusCode ReadYarnBytes(const QByteArray &bytes, Yarn &yarn, const CodePage &codePage)
{
    BinaryReader in(bytes);
    // The version is checked on a second reader, since ReadYarnEntry reads nothing and succeeds
    // for a version of 0 or less; reading into a local yarn leaves yarn unchanged on any failure.
    BinaryReader peek(bytes);
    if (peek.I32() <= 0)
        return Status::ReadFailed;
    Yarn read;
    if (!ReadYarnEntry(in, read, codePage))
        return Status::ReadFailed;
    // A yarn no design may hold is refused as it is in a design file.
    std::optional<LimitFault> fault;
    CheckLimits(read, LimitChecker(&fault));
    if (fault)
        return Status::ReadFailed;
    yarn = std::move(read);
    return Status::Ok;
}

StatusCode ReadYarnFile(const QString &path, Yarn &yarn, const CodePage &codePage)
{
    QByteArray bytes;
    const StatusCode read = ReadFileBytes(path, &bytes);
    return read == Status::Ok ? ReadYarnBytes(bytes, yarn, codePage) : read;
}

// A yarn file is exactly one yarn entry, the same bytes a design section holds for that yarn.
QByteArray YarnFileBytes(const Yarn &yarn)
{
    BinaryWriter out;
    WriteYarnEntry(out, yarn);
    return out.TakeBuffer();
}

StatusCode WriteYarnFile(const QString &path, const Yarn &yarn)
{
    return WriteFileAtomically(path, YarnFileBytes(yarn)) ? Status::Ok : Status::WriteFailed;
}

} // namespace wc
