#pragma once

#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

namespace wc {

class TexLayer;

// Undo and redo of the design document without limit. Each step is a complete copy of the document
// section, appended to one of two temporary files in the data folder ("temp.und" and "temp.rnd"); only
// the offsets at which the copies start are kept in memory.
class undodata
{
public:
    explicit undodata(const QString &dataFolder);
    ~undodata();
    undodata(const undodata &) = delete;
    undodata &operator=(const undodata &) = delete;

    // False when the temporary files could not be created.
    bool IsOpen() const { return m_undoFile.isOpen() && m_redoFile.isOpen(); }

    void Clear();
    // Stores a copy of doc before an edit and throws away the redo direction. False when the copy could
    // not be written (nothing is stored then).
    bool Snapshot(const TexLayer &doc);
    bool CanUndo() const { return !m_undoMarks.empty(); }
    bool CanRedo() const { return !m_redoMarks.empty(); }
    // Both return false when a stored copy could not be read or written; the document then stays as it
    // was.
    bool Undo(TexLayer &doc);
    bool Redo(TexLayer &doc);

    QString UndoPath() const { return m_undoFile.fileName(); }
    QString RedoPath() const { return m_redoFile.fileName(); }

private:
    static bool Append(QFile &file, std::vector<int64_t> &marks, const TexLayer &doc);
    static bool TakeTop(QFile &file, std::vector<int64_t> &marks, TexLayer &doc);
    bool Step(QFile &from, std::vector<int64_t> &fromMarks, QFile &to, std::vector<int64_t> &toMarks,
              TexLayer &doc);

    QFile m_undoFile;
    QFile m_redoFile;
    std::vector<int64_t> m_undoMarks;
    std::vector<int64_t> m_redoMarks;
};

} // namespace wc
