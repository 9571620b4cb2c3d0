/*
 * Parses a tab-separated colour book export into a TDtpColorLibrary. MakeDtpBook decodes the whole
 * text and walks its lines. For each line that is not blank, it reads the columns chosen by a
 * ColumnMap and builds one tagged colour. The colours go into a local library that is moved into
 * the caller's only after every line has parsed, so a failing line leaves the caller's book
 * untouched.
 */
#include "colour/dtpbookmaker.h"

#include "shell/codepage.h"

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace wc {

namespace {

struct ColumnMap
{
    int page, number, order, code, name, red, green, blue;
    // The field count a line must reach is one past the highest column: 21 for cotton and 40 for
    // paper.
    int Needed() const { return std::max({page, number, order, code, name, red, green, blue}) + 1; }
};

constexpr ColumnMap kCotton {0, 1, 3, 4, 5, 18, 19, 20};
constexpr ColumnMap kPaper {0, 1, 2, 3, 4, 37, 38, 39};

// The text as characters: UTF-8 when it is valid UTF-8, else the code page.
QString DecodeText(const QByteArray &text, const CodePage &codePage)
{
    // A fresh decoder per call, so its error flag covers only this text. Any invalid byte sends
    // the whole text through the code page.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(text);
    if (!utf8.hasError())
        return decoded;
    return codePage.Decode(std::string(text.constData(), size_t(text.size())));
}

// Accepts real numbers and truncates them. With a range of 0 to 255, "254.9" gives 254 and "255.5"
// gives 255 because it is below 256. "256" and "-0.5" fail, and NaN and infinities are refused.
bool WholeNumber(const QString &field, int low, int high, int *value)
{
    bool ok = false;
    const double v = field.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v >= double(high) + 1)
        return false;
    *value = int(std::trunc(v));
    return true;
}

// Text tags are stored with their terminating NUL, and the size passed includes it.
void AddTextTag(TAdditionalColorData &tags, uint8_t tag, const std::string &text)
{
    std::string data = text;
    data.push_back('\0');
    tags.AddTag(tag, TAG_CHAR_TYPE, int32_t(data.size()), data.data());
}

} // namespace

BookColumns BookColumnsFor(const std::string &bookName)
{
    static const std::string paper = " f + h paper";
    // Only the end of the name is compared, case-sensitively.
    const bool isPaper = bookName.size() >= paper.size()
        && bookName.compare(bookName.size() - paper.size(), paper.size(), paper) == 0;
    return isPaper ? BookColumns::Paper : BookColumns::Cotton;
}

BookMakeResult MakeDtpBook(const QByteArray &text, const std::string &bookName, BookColumns columns,
                           const CodePage &codePage, TDtpColorLibrary *book)
{
    BookMakeResult result;
    const ColumnMap &map = columns == BookColumns::Paper ? kPaper : kCotton;
    TDtpColorLibrary made;
    const QStringList lines = DecodeText(text, codePage).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n].left(kBookLineLength);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        // Line numbers count every line, blank ones included, so the reported line matches the
        // text.
        result.line = int(n + 1);
        // Fields beyond the first 40 are dropped.
        const QStringList fields = line.split(QLatin1Char('\t')).mid(0, kBookFields);
        if (fields.size() < map.Needed()) {
            result.problem = BookMakeResult::TooFewFields;
            return result;
        }
        int page = 0, number = 0, order = 0, red = 0, green = 0, blue = 0;
        // Page must fit 16 bits and number 8 bits, the widths of the record fields they are cast
        // into.
        if (!WholeNumber(fields[map.page], 0, 0xFFFF, &page) || !WholeNumber(fields[map.number], 0, 0xFF, &number)
            || !WholeNumber(fields[map.order], INT32_MIN, INT32_MAX - 1, &order)
            || !WholeNumber(fields[map.red], 0, 255, &red) || !WholeNumber(fields[map.green], 0, 255, &green)
            || !WholeNumber(fields[map.blue], 0, 255, &blue)) {
            result.problem = BookMakeResult::BadValue;
            return result;
        }
        const std::string code = codePage.EncodeCut(fields[map.code].trimmed(), kBookTextBytes);
        const std::string name = codePage.EncodeCut(fields[map.name].trimmed(), kBookTextBytes);
        // Colours are numbered from 1 in the order they were added. The number decides the
        // book-name tag and the pearl warning.
        const int colorNumber = made.Count() + 1;

        TDtpColor color;
        // The record starts from an empty base and the code. Page, number and RGB are then
        // overwritten from the columns.
        color.color.SetPantoneColor2(TColorData(), code, std::nullopt);
        color.color.page = uint16_t(page);
        color.color.number = uint8_t(number);
        color.color.rgb = RGBQuad::FromRGB(uint8_t(red), uint8_t(green), uint8_t(blue));
        const int32_t bookOrder = order;
        color.tags.AddTag(TAG_PANTONE_BOOK_ORDER, TAG_INT_TYPE, 1, &bookOrder);
        AddTextTag(color.tags, TAG_PANTONE_COLOR, code);
        AddTextTag(color.tags, TAG_PANTONE_COLOR_NAME, name);
        const uint8_t notModifiable = 0;
        color.tags.AddTag(TAG_IS_MODIFYABLE, TAG_BYTE_TYPE, 1, &notModifiable);
        if (colorNumber == 1)
            AddTextTag(color.tags, TAG_BOOK_NAME, bookName);
        if (colorNumber >= kPearlFirst && colorNumber <= kPearlLast) {
            const uint8_t warning = 1;
            color.tags.AddTag(TAG_PANTONE_PEARL_COLOR_WARNING_MSG, TAG_BYTE_TYPE, 1, &warning);
        }
        made.colors.push_back(std::move(color));
    }
    if (made.colors.empty()) {
        result.problem = BookMakeResult::NoColors;
        result.line = 0;
        return result;
    }
    result.colors = made.Count();
    result.line = 0;
    *book = std::move(made);
    return result;
}

} // namespace wc
