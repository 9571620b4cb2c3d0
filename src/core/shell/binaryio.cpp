/*
 * Implements the little-endian reader and writer and the whole-file helpers. Every reader method
 * goes through Take, which checks the remaining bytes and sets the sticky failure flag, so a
 * caller can read a whole record and check Ok once at the end. The writer only appends to its
 * buffer; PadTo and Patch work on absolute positions in that buffer. The finished buffer goes to
 * disk through WriteFileAtomically, and ReadWholeFile supplies the bytes a reader is built over.
 */
#include "shell/binaryio.h"

#include <QFile>
#include <QSaveFile>

#include <bit>

namespace wc {

namespace {

// Values are copied with memcpy in native byte order, so on a big-endian host the files would come
// out wrong; this stops the build instead.
static_assert(std::endian::native == std::endian::little, "the binary formats are little-endian");

} // namespace

const char *BinaryReader::Take(int64_t count)
{
    // Comparing count with m_size - m_pos, rather than adding count to m_pos, cannot overflow.
    // Once the flag is set nothing more is handed out, and the position stays where the first
    // failure left it.
    if (m_failed || count < 0 || count > m_size - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const char *p = m_data + m_pos;
    m_pos += count;
    return p;
}

bool BinaryReader::Seek(int64_t pos)
{
    if (m_failed || pos < 0 || pos > m_size) {
        m_failed = true;
        return false;
    }
    m_pos = pos;
    return true;
}

bool BinaryReader::Skip(int64_t count)
{
    return Take(count) != nullptr;
}

int32_t BinaryReader::I32()
{
    // v starts at 0, so a failed read yields zero, as in the other number reads.
    int32_t v = 0;
    if (const char *p = Take(4))
        std::memcpy(&v, p, 4);
    return v;
}

int16_t BinaryReader::I16()
{
    int16_t v = 0;
    if (const char *p = Take(2))
        std::memcpy(&v, p, 2);
    return v;
}

uint8_t BinaryReader::U8()
{
    const char *p = Take(1);
    return p ? static_cast<uint8_t>(*p) : 0;
}

double BinaryReader::F64()
{
    double v = 0;
    if (const char *p = Take(8))
        std::memcpy(&v, p, 8);
    return v;
}

bool BinaryReader::Bytes(void *out, int64_t count)
{
    const char *p = Take(count);
    if (!p)
        return false;
    if (count > 0)
        std::memcpy(out, p, static_cast<size_t>(count));
    return true;
}

QByteArray BinaryReader::ByteArray(int64_t count)
{
    const char *p = Take(count);
    return p ? QByteArray(p, static_cast<qsizetype>(count)) : QByteArray();
}

bool BinaryReader::CheckCount(int64_t count, int64_t elementSize)
{
    if (m_failed || count < 0 || elementSize < 0) {
        m_failed = true;
        return false;
    }
    // Dividing the remaining bytes, rather than multiplying count by elementSize, avoids overflow:
    // with 10 bytes left and 4-byte entries, 10 / 4 = 2, so a count of 3 fails. An element size of
    // 0 accepts any count that is not negative.
    if (elementSize > 0 && count > (m_size - m_pos) / elementSize) {
        m_failed = true;
        return false;
    }
    return true;
}

std::string BinaryReader::TerminatedText(int64_t maxLength)
{
    const int32_t length = I32();
    // The L + 1 bytes include the terminator, whose value is not checked. It is consumed with the
    // text, so the next field starts after it.
    if (length < 0 || !CheckCount(int64_t(length) + 1, 1)) {
        m_failed = true;
        return {};
    }
    const char *p = Take(int64_t(length) + 1);
    if (!p)
        return {};
    // Only the first maxLength characters are kept, but all L + 1 bytes have already been
    // consumed; that is how the rest is skipped.
    const int64_t kept = std::min<int64_t>(length, maxLength);
    std::string s(p, static_cast<size_t>(kept));
    // A zero byte inside the stored characters ends the text, as it would in the fixed field.
    s.resize(strnlen(s.c_str(), s.size()));
    return s;
}

std::string BinaryReader::CountedText(int64_t maxLength)
{
    const int32_t length = I32();
    if (length < 0 || !CheckCount(length, 1)) {
        m_failed = true;
        return {};
    }
    const char *p = Take(length);
    if (!p)
        return {};
    const int64_t kept = std::min<int64_t>(length, maxLength);
    std::string s(p, static_cast<size_t>(kept));
    s.resize(strnlen(s.c_str(), s.size()));
    return s;
}

void BinaryWriter::I32(int32_t v)
{
    m_buffer.append(reinterpret_cast<const char *>(&v), 4);
}

void BinaryWriter::I16(int16_t v)
{
    m_buffer.append(reinterpret_cast<const char *>(&v), 2);
}

void BinaryWriter::U8(uint8_t v)
{
    m_buffer.append(static_cast<char>(v));
}

void BinaryWriter::F64(double v)
{
    m_buffer.append(reinterpret_cast<const char *>(&v), 8);
}

void BinaryWriter::Bytes(const void *data, int64_t count)
{
    if (count > 0)
        m_buffer.append(static_cast<const char *>(data), static_cast<qsizetype>(count));
}

void BinaryWriter::Zeros(int64_t count)
{
    if (count > 0)
        m_buffer.append(static_cast<qsizetype>(count), '\0');
}

void BinaryWriter::TerminatedText(const std::string &text)
{
    // The length written leaves out the terminator that follows, which matches what the reader's
    // TerminatedText expects.
    I32(static_cast<int32_t>(text.size()));
    Bytes(text.data(), static_cast<int64_t>(text.size()));
    U8(0);
}

void BinaryWriter::CountedText(const std::string &text)
{
    I32(static_cast<int32_t>(text.size()));
    Bytes(text.data(), static_cast<int64_t>(text.size()));
}

void BinaryWriter::PadTo(int64_t pos)
{
    if (pos > Pos())
        Zeros(pos - Pos());
}

bool BinaryWriter::Patch(int64_t pos, const void *data, int64_t count)
{
    // Only bytes already in the buffer can be overwritten. A range reaching past the end sets the
    // failure flag and writes nothing.
    if (pos < 0 || count < 0 || pos + count > Pos()) {
        m_failed = true;
        return false;
    }
    std::memcpy(m_buffer.data() + pos, data, static_cast<size_t>(count));
    return true;
}

bool ReadWholeFile(const QString &path, QByteArray *out)
{
    // Cleared first, so a file that cannot be opened leaves an empty result.
    out->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *out = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, so the temporary file is dropped and the target is not
    // replaced.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace wc
