/*
 * Tests for undodata, an undo/redo store that keeps document copies in files inside a given
 * folder. Snapshot saves the document before an edit. Undo puts that copy back and keeps the
 * current state for Redo. A new Snapshot discards the redo side. A copy that fails to read, or
 * holds a value outside the design limits, is refused and the document is left as it was. The
 * files are removed when the store is destroyed, and a store on a missing folder does not open.
 */
#include "document/undo.h"

#include "document/texlayer.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// In this two-bar document the first chain link of bar 0 starts with from = 2.
TexLayer TwoBars()
{
    TexLayer doc;
    doc.AddBar();
    doc.AddBar();
    doc.SetCourses(4);
    return doc;
}

int32_t FirstFrom(const TexLayer &doc)
{
    return doc.bars[0].chain[0].from;
}

TEST(Undo, SnapshotEditUndoRedo)
{
    QTemporaryDir dir;
    undodata undo(dir.path());
    ASSERT_TRUE(undo.IsOpen());
    TexLayer doc = TwoBars();
    EXPECT_FALSE(undo.CanUndo());

    ASSERT_TRUE(undo.Snapshot(doc));
    doc.bars[0].chain[0].from = 9;
    ASSERT_TRUE(undo.Undo(doc));
    EXPECT_EQ(FirstFrom(doc), 2);
    EXPECT_TRUE(undo.CanRedo());
    ASSERT_TRUE(undo.Redo(doc));
    EXPECT_EQ(FirstFrom(doc), 9);
    EXPECT_FALSE(undo.CanRedo());
    // When nothing is left to redo, Redo still returns true and changes nothing.
    EXPECT_TRUE(undo.Redo(doc)); // nothing to redo: nothing changes
    EXPECT_EQ(FirstFrom(doc), 9);
}

TEST(Undo, ACopyOutsideTheLimitsOfEveryReaderIsRefused)
{
    // A copy holding a value no design may hold reads as damaged, as a design file would.
    QTemporaryDir dir;
    undodata undo(dir.path());
    TexLayer doc = TwoBars();
    doc.bars[1].threading[0].needleCount = 2147483647;
    // Snapshot accepts the out-of-limit value. The check happens only when the copy is read back.
    ASSERT_TRUE(undo.Snapshot(doc));
    doc.bars[1].threading[0].needleCount = 3;
    doc.bars[0].chain[0].from = 7;
    EXPECT_FALSE(undo.Undo(doc));
    EXPECT_EQ(FirstFrom(doc), 7);
    // Both the chain edit and the needle count keep their current values, so the refused copy is
    // not applied even in part.
    EXPECT_EQ(doc.bars[1].threading[0].needleCount, 3);
}

TEST(Undo, ThreeStepsBackToTheStartEmptyTheFile)
{
    QTemporaryDir dir;
    undodata undo(dir.path());
    TexLayer doc = TwoBars();
    for (int i = 1; i <= 3; ++i) {
        // Each pass saves the state before the edit: from = 2, 10 and 20, with one, two and three
        // yarns.
        undo.Snapshot(doc);
        doc.bars[0].chain[0].from = 10 * i;
        doc.yarns.emplace_back();
    }
    for (int i = 0; i < 3; ++i)
        undo.Undo(doc);
    EXPECT_EQ(FirstFrom(doc), 2);
    EXPECT_EQ(doc.yarns.size(), 1u);
    EXPECT_FALSE(undo.CanUndo());
    // Undoing back to the first copy leaves the undo file with zero bytes.
    EXPECT_EQ(QFileInfo(undo.UndoPath()).size(), 0);
    for (int i = 0; i < 2; ++i)
        undo.Redo(doc);
    // Two redos reach the state saved before the third edit, with from = 20, and one redo is still
    // left.
    EXPECT_EQ(FirstFrom(doc), 20);
    EXPECT_TRUE(undo.CanRedo());
}

TEST(Undo, NewSnapshotDropsTheRedoDirectionAndClearEmptiesBoth)
{
    QTemporaryDir dir;
    undodata undo(dir.path());
    TexLayer doc = TwoBars();
    undo.Snapshot(doc);
    doc.bars[1].shift = 3;
    undo.Undo(doc);
    EXPECT_EQ(doc.bars[1].shift, 0);
    ASSERT_TRUE(undo.CanRedo());
    // A snapshot taken after an undo empties the redo file.
    undo.Snapshot(doc);
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(QFileInfo(undo.RedoPath()).size(), 0);
    undo.Clear();
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(QFileInfo(undo.UndoPath()).size(), 0);
}

TEST(Undo, TheDocumentObjectStaysAndKeepsItsChartState)
{
    QTemporaryDir dir;
    undodata undo(dir.path());
    TexLayer doc = TwoBars();
    doc.completeNeedlesAuto = 0;
    doc.completeNeedles = 24;
    undo.Snapshot(doc);
    doc.completeNeedles = 48;
    doc.cursorX = 5;
    doc.pickMode = 0;
    undo.Undo(doc);
    // The complete needle fields come back from the copy. The cursor and pick mode keep their
    // values from after the edit, so the copy does not hold them.
    EXPECT_EQ(doc.completeNeedles, 24);
    EXPECT_EQ(doc.completeNeedlesAuto, 0);
    EXPECT_EQ(doc.cursorX, 5);
    EXPECT_EQ(doc.pickMode, 0);
}

TEST(Undo, DamagedCopyLeavesTheDocumentAsItWas)
{
    QTemporaryDir dir;
    undodata undo(dir.path());
    TexLayer doc = TwoBars();
    undo.Snapshot(doc);
    doc.bars[0].chain[0].from = 7;
    {
        QFile file(undo.UndoPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Cutting the file to half its size makes the copy unreadable.
        file.resize(file.size() / 2);
    }
    EXPECT_FALSE(undo.Undo(doc));
    EXPECT_EQ(FirstFrom(doc), 7);
    EXPECT_EQ(doc.BarCount(), 2);
}

TEST(Undo, TemporaryFilesGoWithTheStore)
{
    QTemporaryDir dir;
    QString undoPath;
    {
        undodata undo(dir.path());
        undoPath = undo.UndoPath();
        EXPECT_TRUE(QFileInfo::exists(undoPath));
    }
    // The undo file goes when the store is destroyed.
    EXPECT_FALSE(QFileInfo::exists(undoPath));
    undodata missing(dir.filePath(QStringLiteral("no/such/folder")));
    EXPECT_FALSE(missing.IsOpen());
    TexLayer doc = TwoBars();
    EXPECT_FALSE(missing.Snapshot(doc));
    EXPECT_FALSE(missing.CanUndo());
}

} // namespace
} // namespace wc
