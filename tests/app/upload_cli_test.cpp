// Runs "warpcraft --upload-files" and "warpcraft --upload" as a script would, without a display; the
// production server is a small server of the test on the loopback interface.
#include "runwarpcraft.h"

#include "core/design/loopbackserver.h"
#include "design/designfile.h"
#include "design/upload.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

using test::LoopbackServer;
using test::RunWarpcraft;
using test::RunWarpcraftServed;

// Fixture for the upload command tests. Each test gets its own temporary folder holding a saved
// design "Sample.trc" and an empty data folder, and QTemporaryDir deletes the folder when the
// fixture is destroyed.
class UploadCommands : public ::testing::Test
{
protected:
    // Builds a design from known values: fabric code "FC-1", one yarn colour, one yarn use and a
    // machine name. The tests later look for these values, such as "FC-1" in the posted XML. A
    // failed ASSERT_TRUE here stops the test before its body runs.
    void SetUp() override
    {
        DesignData design;
        design.Reset(MachineDefaults {});
        design.mainData.fabricCode = "FC-1";
        design.document.yarns[0].color = 0x2878C8;
        design.document.yarnUses = {{0, 0, 10, 2, 20, 1.0, 100.0, 100.0, 1234}};
        design.metaData.machineName = "KS-3";
        // The tests expect the base name in upper case, SAMPLE, to name the output folder and the
        // files written from this design.
        ASSERT_TRUE(SaveDesign(Path("Sample.trc"), design, 0));
        // Created here so that the folder that Environment() names already exists when a command
        // runs.
        ASSERT_TRUE(QDir().mkpath(Path("data")));
    }

    // Every path the tests use resolves inside the fixture's temporary folder.
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    // A data folder of the test's own, so the user's settings never count.
    QMap<QString, QString> Environment() const { return {{"WARPCRAFT_DATA_DIR", Path("data")}}; }

private:
    QTemporaryDir m_dir;
};

// With -o, the command must write exactly these three files into a subfolder named after the
// design. It must print three non-empty lines, and the XML must match what UploadDocument builds
// for the same design.
TEST_F(UploadCommands, UploadFilesWritesTheThreeFilesWithoutSending)
{
    const test::CommandResult r
        = RunWarpcraft({"--upload-files", Path("Sample.trc"), "-o", Path("out")}, Environment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QDir folder(Path("out/SAMPLE"));
    EXPECT_EQ(folder.entryList(QDir::Files, QDir::Name),
              (QStringList {"SAMPLE.xml", "SAMPLE_design.jpg", "SAMPLE_simulation.jpg"}));
    EXPECT_EQ(r.out.split('\n', Qt::SkipEmptyParts).size(), 3);

    // The summary is that of the design file as the program reads it.
    DesignData design;
    // The design is opened again from disk instead of reusing the value from SetUp, so the
    // expected XML reflects what saving and loading keep.
    ASSERT_EQ(OpenDesign(Path("Sample.trc"), &design, MachineDefaults {}), OpenStatus::Ok);
    QFile xml(folder.filePath("SAMPLE.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Byte-for-byte equality with UploadDocument, called with the upper-cased name and an empty
    // third argument.
    EXPECT_EQ(xml.readAll(), UploadDocument(design, "SAMPLE", {}));
    // Both pictures must decode, and both must be 320 by 240 pixels.
    for (const char *picture : {"SAMPLE_design.jpg", "SAMPLE_simulation.jpg"})
        EXPECT_EQ(QImage(folder.filePath(picture)).size(), QSize(320, 240)) << picture;
}

TEST_F(UploadCommands, UploadFilesReportsWhatCannotBeDone)
{
    // An empty plain file named "out" takes the place where the output folder would go.
    QFile blocker(Path("out"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Exit code 1 marks work that could not be done: the folder is blocked by a file, or the
    // design is missing. Exit code 2 marks a malformed command: -o is missing, or --to is given to
    // --upload-files. Every case must also write to standard error.
    const struct
    {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"--upload-files", Path("Sample.trc"), "-o", Path("out")}, 1}, // the folder is a file
        {{"--upload-files", Path("missing.trc"), "-o", Path("o2")}, 1},
        {{"--upload-files", Path("Sample.trc")}, 2},
        {{"--upload-files", Path("Sample.trc"), "-o", Path("o3"), "--to", "http://127.0.0.1:1"}, 2},
    };
    for (const auto &c : cases) {
        const test::CommandResult r = RunWarpcraft(c.args, Environment());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // The case with the missing design must not leave its output folder behind.
    EXPECT_FALSE(QFile::exists(Path("o2")));
}

// The loopback server answers Ok. It must receive exactly one multipart request with three parts:
// the XML first and a JPEG last.
TEST_F(UploadCommands, UploadPostsToTheServer)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    const test::CommandResult r
        = RunWarpcraftServed({"--upload", Path("Sample.trc"), "--to", server.Url().toString()}, Environment());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Success!!\n");
    ASSERT_EQ(server.requests.size(), 1u);
    const std::vector<test::FormPart> parts = server.requests[0].Parts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].FileName(), "SAMPLE.xml");
    // The project element carries the upper-cased name and the fabric code set in SetUp.
    EXPECT_TRUE(parts[0].body.contains("<project name=\"SAMPLE\" code=\"FC-1\">"));
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    // Without -o, the upload command must not write a folder next to the design.
    EXPECT_FALSE(QFile::exists(Path("SAMPLE"))); // nothing written without -o
}

// A 500 answer and a server that stays silent past --timeout 1 must both end with exit code 1 and
// the matching text. A non-http scheme, a missing --to and --timeout 0 must end with exit code 2.
TEST_F(UploadCommands, UploadFailuresEndWithAnError)
{
    LoopbackServer failing(LoopbackServer::Answer::ServerError);
    LoopbackServer silent(LoopbackServer::Answer::Silent);
    const struct
    {
        QStringList args;
        int exitCode;
        const char *error;
    } cases[] = {
        {{"--upload", Path("Sample.trc"), "--to", failing.Url().toString()}, 1, "500 Internal Server Error"},
        {{"--upload", Path("Sample.trc"), "--to", silent.Url().toString(), "--timeout", "1"}, 1, "did not answer"},
        {{"--upload", Path("Sample.trc"), "--to", "ftp://127.0.0.1/upload"}, 2, "http or https"},
        {{"--upload", Path("Sample.trc")}, 2, "usage"},
        {{"--upload", Path("Sample.trc"), "--to", silent.Url().toString(), "--timeout", "0"}, 2, "--timeout"},
    };
    for (const auto &c : cases) {
        const test::CommandResult r = RunWarpcraftServed(c.args, Environment());
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
    // The --timeout 0 case also names the silent server, so a count of exactly one request shows
    // that the bad timeout was refused before any request was sent.
    EXPECT_EQ(failing.requests.size(), 1u);
    EXPECT_EQ(silent.requests.size(), 1u);
}

} // namespace
} // namespace wc
