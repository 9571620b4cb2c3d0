#include "document/undo.h"

#include "document/documentlimits.h"
#include "document/texlayer.h"
#include "shell/binaryio.h"

#include <QDir>

namespace wc {

namespace {

// Copies are stored in the layout of the current design file version.
constexpr int32_t kCopyFileVersion = 102;

bool Recreate(QFile &file)
{
    file.close();
    return file.open(QIODevice::ReadWrite | QIODevice::Truncate);
}

} // namespace

undodata::undodata(const QString &dataFolder)
    : m_undoFile(QDir(dataFolder).filePath(QStringLiteral("temp.und"))),
      m_redoFile(QDir(dataFolder).filePath(QStringLiteral("temp.rnd")))
{
    Clear();
}

undodata::~undodata()
{
    m_undoFile.close();
    m_redoFile.close();
    m_undoFile.remove();
    m_redoFile.remove();
}

void undodata::Clear()
{
    Recreate(m_undoFile);
    Recreate(m_redoFile);
    m_undoMarks.clear();
    m_redoMarks.clear();
}

bool undodata::Append(QFile &file, std::vector<int64_t> &marks, const TexLayer &doc)
{
    if (!file.isOpen())
        return false;
    BinaryWriter out;
    doc.WriteSection(out);
    const int64_t start = file.size();
    if (!file.seek(start) || file.write(out.Buffer()) != out.Buffer().size() || !file.flush()) {
        // Keep the file holding exactly the copies its marks name.
        file.resize(start);
        return false;
    }
    marks.push_back(start);
    return true;
}

bool undodata::TakeTop(QFile &file, std::vector<int64_t> &marks, TexLayer &doc)
{
    const int64_t start = marks.back();
    marks.pop_back();
    bool ok = file.isOpen() && file.seek(start);
    QByteArray bytes;
    if (ok) {
        bytes = file.read(file.size() - start);
        ok = bytes.size() == file.size() - start;
    }
    file.resize(start);
    if (!ok)
        return false;
    // Read into a scratch document so that a damaged copy leaves the document as it was.
    TexLayer scratch;
    BinaryReader in(bytes);
    // A copy holding a value no design may hold is damaged as a design file holding it would be.
    if (!scratch.ReadSection(in, kCopyFileVersion) || DocumentLimitFault(scratch))
        return false;
    doc.yarns = std::move(scratch.yarns);
    doc.yarnUses = std::move(scratch.yarnUses);
    doc.bars = std::move(scratch.bars);
    doc.completeNeedles = scratch.completeNeedles;
    doc.completeNeedlesAuto = scratch.completeNeedlesAuto;
    return true;
}

bool undodata::Step(QFile &from, std::vector<int64_t> &fromMarks, QFile &to, std::vector<int64_t> &toMarks,
                    TexLayer &doc)
{
    if (fromMarks.empty())
        return true;
    const bool saved = Append(to, toMarks, doc);
    return TakeTop(from, fromMarks, doc) && saved;
}

bool undodata::Snapshot(const TexLayer &doc)
{
    const bool ok = Append(m_undoFile, m_undoMarks, doc);
    Recreate(m_redoFile);
    m_redoMarks.clear();
    return ok;
}

bool undodata::Undo(TexLayer &doc)
{
    return Step(m_undoFile, m_undoMarks, m_redoFile, m_redoMarks, doc);
}

bool undodata::Redo(TexLayer &doc)
{
    return Step(m_redoFile, m_redoMarks, m_undoFile, m_undoMarks, doc);
}

} // namespace wc
