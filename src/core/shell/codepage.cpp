/*
 * Converts between QString text and the bytes of a named code page through iconv. Decode converts
 * the whole byte string to UTF-8 in one call. Encode converts one UTF-8 character at a time, so a
 * character the code page lacks costs only that character. Both go through Convert, which puts in
 * a replacement for input it cannot convert and carries on.
 */
#include "shell/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace wc {

namespace {

// Runs one iconv conversion; undecodable input bytes are replaced by `replacement`.
std::string Convert(const char *to, const char *from, const std::string &in, const std::string &replacement,
                    size_t unitSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    // Four output bytes per input byte plus slack. If a chunk still does not fit, iconv reports
    // E2BIG, and the loop flushes the buffer and continues.
    std::vector<char> buffer(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char *dst = buffer.data();
        size_t dstLeft = buffer.size();
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer.data(), static_cast<size_t>(dst - buffer.data()));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or incomplete sequence: replace one input unit and go on.
            out += replacement;
            // Decode passes a unit of 1, so each bad byte becomes one U+FFFD. Encode passes the
            // character's length, so the whole character becomes one "?".
            const size_t step = std::min(unitSize, srcLeft);
            src += step;
            srcLeft -= step;
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

CodePage CodePage::ForLanguage(const QString &language)
{
    if (language.compare(QLatin1String("Korean"), Qt::CaseInsensitive) == 0)
        return CodePage("CP949");
    if (language.compare(QLatin1String("Chinese"), Qt::CaseInsensitive) == 0)
        return CodePage("CP936");
    return CodePage("WINDOWS-1252");
}

QString CodePage::Decode(const std::string &bytes) const
{
    if (bytes.empty())
        return {};
    return QString::fromUtf8(Convert("UTF-8", m_name, bytes, "\xEF\xBF\xBD", 1));
}

std::string CodePage::Encode(const QString &text) const
{
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    // Characters outside the code page: skip one UTF-8 character and put a "?".
    std::string in(utf8.constData(), static_cast<size_t>(utf8.size()));
    std::string out;
    size_t start = 0;
    while (start < in.size()) {
        size_t len = 1;
        // The length comes from the lead byte: 0xF0 and above starts 4 bytes, 0xE0 starts 3 and
        // 0xC0 starts 2. ASCII and stray continuation bytes count as 1.
        const auto lead = static_cast<unsigned char>(in[start]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        const std::string ch = in.substr(start, len);
        const std::string converted = Convert(m_name, "UTF-8", ch, "?", len);
        // An empty result, when the character converts to nothing or the converter cannot be
        // opened, still gives one "?".
        out += converted.empty() ? std::string("?") : converted;
        start += len;
    }
    return out;
}

} // namespace wc
