#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <string>

class QIODevice;

namespace wc {

// Little-endian reader over bytes held in memory. Every read checks the bytes that remain; the first
// failed read sets a sticky failure flag, after which reads return zeros and nothing advances. Counts
// read from a file are checked with `CheckCount` before anything is allocated for them.
class BinaryReader
{
public:
    BinaryReader() = default;
    BinaryReader(const char *data, int64_t size) : m_data(data), m_size(size < 0 ? 0 : size) { }
    explicit BinaryReader(const QByteArray &bytes) : BinaryReader(bytes.constData(), bytes.size()) { }

    bool Ok() const { return !m_failed; }
    bool Failed() const { return m_failed; }
    void Fail() { m_failed = true; }

    int64_t Pos() const { return m_pos; }
    int64_t Size() const { return m_size; }
    int64_t Remaining() const { return m_failed ? 0 : m_size - m_pos; }
    bool AtEnd() const { return m_pos >= m_size; }

    // Moves to an absolute position; a position outside the data fails.
    bool Seek(int64_t pos);
    bool Skip(int64_t count);

    int32_t I32();
    uint32_t U32() { return static_cast<uint32_t>(I32()); }
    int16_t I16();
    uint16_t U16() { return static_cast<uint16_t>(I16()); }
    uint8_t U8();
    bool Flag() { return U8() != 0; }
    double F64();

    // Copies count bytes; fails (and copies nothing) when fewer remain.
    bool Bytes(void *out, int64_t count);
    QByteArray ByteArray(int64_t count);

    // True when count entries of elementSize bytes each can still be read. A negative count, or one
    // that the remaining bytes cannot hold, sets the failure flag.
    bool CheckCount(int64_t count, int64_t elementSize);

    // int32 length L, then L + 1 bytes ending in a zero byte. Texts longer than maxLength are cut; the
    // rest of the stored text is skipped.
    std::string TerminatedText(int64_t maxLength = 255);
    // int32 length L, then exactly L bytes. Longer texts are cut at maxLength; the rest is skipped.
    std::string CountedText(int64_t maxLength = 255);
    // Counted text into a fixed zero-terminated field of N bytes.
    template<size_t N>
    void CountedTextInto(char (&field)[N])
    {
        const std::string s = CountedText(N - 1);
        std::memset(field, 0, N);
        std::memcpy(field, s.data(), s.size());
    }

private:
    const char *Take(int64_t count);

    QByteArray m_bytes;
    const char *m_data = nullptr;
    int64_t m_size = 0;
    int64_t m_pos = 0;
    bool m_failed = false;
};

// Little-endian writer that appends to a byte buffer. Writes to a device go through `WriteTo`
// (normally a QSaveFile), so a failure never leaves half a file behind.
class BinaryWriter
{
public:
    BinaryWriter() = default;

    void I32(int32_t v);
    void U32(uint32_t v) { I32(static_cast<int32_t>(v)); }
    void I16(int16_t v);
    void U8(uint8_t v);
    void Flag(bool v) { U8(v ? 1 : 0); }
    void F64(double v);
    void Bytes(const void *data, int64_t count);
    void Zeros(int64_t count);

    void TerminatedText(const std::string &text);
    void CountedText(const std::string &text);
    // Counted text of a fixed zero-terminated field: the bytes up to the terminator.
    template<size_t N>
    void CountedTextOf(const char (&field)[N])
    {
        CountedText(std::string(field, strnlen(field, N)));
    }

    // Pads with zero bytes up to an absolute position (never moves backwards).
    void PadTo(int64_t pos);
    // Overwrites bytes already written at an absolute position.
    bool Patch(int64_t pos, const void *data, int64_t count);

    int64_t Pos() const { return m_buffer.size(); }
    const QByteArray &Buffer() const { return m_buffer; }
    QByteArray TakeBuffer() { return std::move(m_buffer); }

    bool Ok() const { return !m_failed; }
    void Fail() { m_failed = true; }

private:
    QByteArray m_buffer;
    bool m_failed = false;
};

// Reads a whole file into memory. Returns false with an empty result when it cannot be read.
bool ReadWholeFile(const QString &path, QByteArray *out);

// Writes bytes to path through a temporary file beside it that replaces the target only when every
// byte was written. The old file stays untouched on failure.
bool WriteFileAtomically(const QString &path, const QByteArray &bytes);

} // namespace wc
