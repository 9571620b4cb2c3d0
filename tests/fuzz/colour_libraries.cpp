// The colour library files of the user: a user colour library, a DTP library (both forms) and the book
// maker's tab-separated text, chosen by the first byte.
#include "colour/dtpbookmaker.h"
#include "colour/dtplibrary.h"
#include "colour/usercolorlibrary.h"
#include "shell/codepage.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 3) {
    case 0: {
        std::vector<wc::TUserColorEntry> entries;
        wc::ReadUserColorLibrary(bytes, &entries);
        break;
    }
    case 1: {
        wc::TDtpColorLibrary library;
        wc::ReadDtpColorLibrary(bytes, &library);
        const std::vector<uint8_t> tags = wc::DtpChooserTags(library);
        wc::SearchDtpText(library, tags, QStringLiteral("a"), true, true, library.Count() / 2, wc::CodePage());
        wc::DtpBookLabel(library, wc::CodePage());
        break;
    }
    default: {
        wc::TDtpColorLibrary book;
        wc::MakeDtpBook(bytes, "fuzz", wc::BookColumns::Cotton, wc::CodePage(), &book);
        break;
    }
    }
    return 0;
}
