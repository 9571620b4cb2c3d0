/*
 * Tests reading and writing layer files, which hold the text of a bar's lapping editor in a chosen
 * code page. Writing then reading gives back the same text, including empty text, blank lines and
 * notes in other scripts. The bytes written end each line with CR LF, and the reader accepts LF,
 * CR and mixed endings. Damaged input is handled as follows: binary data, oversized files, missing
 * files and folders are refused with a status, and the caller's text is left as it was. A
 * truncated multibyte character keeps the lines before it. Each test gets a fresh temporary folder
 * from the fixture.
 */
#include "lapping/layerfile.h"

#include "document/texlayer.h"
#include "lapping/lineform.h"
#include "shell/binaryio.h"
#include "shell/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

class LayerFileTest : public ::testing::Test
{
protected:
    // Gives the path of a file named name inside this test's temporary folder.
    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // This folder is removed when the fixture is destroyed, so files written by one test never
    // reach another.
    QTemporaryDir m_dir;
};

TEST_F(LayerFileTest, EditorTextsComeBackExactly)
{
    Tex bar;
    bar.Resize(12);
    // One course holds a negative and a two-digit position, so the line form written below has
    // signs and different padding.
    bar.chain[3] = {-2, 14, 0};
    const QString lineForm = WriteLineForm(bar).join(u'\n');
    const struct
    {
        const char *name;
        QString text;
        const char *codePage;
    } cases[] = {
        {"empty", QString(), "WINDOWS-1252"},
        {"one line", QStringLiteral("1 0                (  1  )"), "WINDOWS-1252"},
        {"line form", lineForm, "WINDOWS-1252"},
        {"trailing empty line", QStringLiteral("1 0\n1 2\n"), "WINDOWS-1252"},
        {"empty lines only", QStringLiteral("\n\n"), "WINDOWS-1252"},
        {"blank lines inside", QStringLiteral("1 0\n\n  \n2 3"), "WINDOWS-1252"},
        {"korean note", QStringLiteral("1 0  \uC55E\uBA74\n2 3"), "CP949"},
        {"chinese note", QStringLiteral("1 0  \u6B63\u9762"), "CP936"},
        {"latin note", QStringLiteral("1 0  caf\u00E9"), "WINDOWS-1252"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CodePage codePage(c.codePage);
        const QString path = Path("bar.lay");
        ASSERT_TRUE(WriteLayerFile(path, c.text, codePage));
        // This seed would fail the comparison if a read reported Ok without writing the text, even
        // for the empty case.
        QString back = QStringLiteral("untouched");
        ASSERT_EQ(ReadLayerFile(path, codePage, &back), LayerFileStatus::Ok);
        EXPECT_EQ(back, c.text);
    }
}

TEST_F(LayerFileTest, LinesEndWithCarriageReturnAndLineFeed)
{
    const CodePage codePage;
    // A non-empty text gets CR LF after its last line too, while empty text gives no bytes at all.
    EXPECT_EQ(LayerFileBytes(QStringLiteral("1 0\n1 2"), codePage), QByteArray("1 0\r\n1 2\r\n"));
    EXPECT_EQ(LayerFileBytes(QString(), codePage), QByteArray());
    // Korean text is stored in the Korean code page, not as UTF-8.
    EXPECT_EQ(LayerFileBytes(QStringLiteral("\uAC00"), CodePage("CP949")), QByteArray("\xB0\xA1\r\n"));
}

TEST_F(LayerFileTest, FilesFromOtherEditorsAreRead)
{
    const CodePage codePage;
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"line feeds", "1 0\n1 2\n", QStringLiteral("1 0\n1 2")},
        {"no ending on the last line", "1 0\r\n1 2", QStringLiteral("1 0\n1 2")},
        {"carriage returns", "1 0\r1 2\r", QStringLiteral("1 0\n1 2")},
        {"mixed", "1 0\r\n1 2\n2 3\r", QStringLiteral("1 0\n1 2\n2 3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        ASSERT_EQ(LayerFileText(c.bytes, codePage, &text), LayerFileStatus::Ok);
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(LayerFileTest, DamagedFilesAreRefusedOrReadAsFarAsTheyGo)
{
    const CodePage korean("CP949");
    QString text = QStringLiteral("kept");
    // Binary data is not a layer file, and the box keeps its text.
    const QByteArray binary("\x01\x00\xFF\xFE 1 0\r\n", 9);
    EXPECT_EQ(LayerFileText(binary, korean, &text), LayerFileStatus::NotText);
    EXPECT_EQ(text, "kept");

    // A file cut in the middle of a two-byte character still gives the lines before it.
    const QByteArray full = LayerFileBytes(QStringLiteral("1 0\n\uAC00"), korean);
    // The last three bytes are cut, which removes the final CR LF and the second byte of the
    // two-byte character.
    ASSERT_EQ(LayerFileText(full.left(full.size() - 3), korean, &text), LayerFileStatus::Ok);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1 0\n"))) << text.toStdString();

    // Bytes that are no character of the code page are replaced, not dropped silently.
    ASSERT_EQ(LayerFileText(QByteArray("1 0\r\n\xFF\xFF\r\n"), korean, &text), LayerFileStatus::Ok);
    EXPECT_TRUE(text.startsWith(QStringLiteral("1 0\n")));
    EXPECT_TRUE(text.contains(QChar::ReplacementCharacter));

    // A file larger than any layer is not read at all.
    const QString huge = Path("huge.lay");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing makes the file one byte past the limit without writing any content. The file is
        // closed at the end of the block, before it is read.
        ASSERT_TRUE(file.resize(kMaxLayerFileBytes + 1));
    }
    text = QStringLiteral("kept");
    EXPECT_EQ(ReadLayerFile(huge, korean, &text), LayerFileStatus::TooLarge);
    EXPECT_EQ(text, "kept");

    EXPECT_EQ(ReadLayerFile(Path("missing.lay"), korean, &text), LayerFileStatus::Unreadable);
    // A folder path is refused just like a missing file.
    EXPECT_EQ(ReadLayerFile(m_dir.path(), korean, &text), LayerFileStatus::Unreadable);
    EXPECT_EQ(text, "kept");
}

TEST_F(LayerFileTest, FailedSaveLeavesTheOldFile)
{
    const CodePage codePage;
    const QString path = Path("bar.lay");
    ASSERT_TRUE(WriteLayerFile(path, QStringLiteral("1 0"), codePage));
    // A write into a folder that does not exist must fail and must not touch bar.lay.
    EXPECT_FALSE(WriteLayerFile(Path("no-such-folder/bar.lay"), QStringLiteral("2 3"), codePage));
    // A folder in the way of the file cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(Path("taken.lay")));
    EXPECT_FALSE(WriteLayerFile(Path("taken.lay"), QStringLiteral("2 3"), codePage));
    QString back;
    ASSERT_EQ(ReadLayerFile(path, codePage, &back), LayerFileStatus::Ok);
    EXPECT_EQ(back, "1 0");
}

} // namespace
} // namespace wc
