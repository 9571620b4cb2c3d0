#include "colour/dtpcolorlibrary_f.h"
#include "colour/palette_f.h"
#include "colour/palettelibrary.h"
#include "shell/progress_f.h"
#include "shell/upload.h"
#include "shellfixture.h"

#include "core/design/loopbackserver.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QTimer>

namespace wc::test {
namespace {

class UploadTest : public ShellTest
{
protected:
    // Starts the program with the server's address in Environment.ini and saves the design as
    // Sample.trc; the address box is answered with what it offers.
    void StartSaved(const QString &address)
    {
        WriteEnvironment("[Upload]\nAddress=" + address.toUtf8() + "\n");
        Start();
        upload = context->Windows().upload;
        ASSERT_NE(upload, nullptr);
        upload->askAddress = [this](const QString &preset) -> std::optional<QString> {
            offered << preset;
            if (typed.empty())
                return preset;
            const std::optional<QString> answer = typed.front();
            typed.pop_front();
            return answer;
        };
        ASSERT_TRUE(main->SaveDesignFile(m_designs.filePath("Sample.trc")));
        messages->shown.clear();
    }

    void Trigger()
    {
        messages->answers = {ButtonYes};
        Find<QAction>("Upload1")->trigger();
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (const auto &s : messages->shown)
            texts << s.text;
        return texts;
    }

    QString SampleFolder() const { return DataFolder() + "/Upload/SAMPLE"; }

    UploadCommand *upload = nullptr;
    QStringList offered;
    std::deque<std::optional<QString>> typed;

private:
    QTemporaryDir m_designs;
};

TEST_F(UploadTest, WritesTheFilesAndPostsThem)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(server.Port());
    StartSaved(address);
    Trigger();

    EXPECT_EQ(offered, QStringList {address});
    EXPECT_EQ(Shown(),
              (QStringList {"Upload SAMPLE?", "Upload to " + address + "/design_data/upload", "Success!!"}));
    EXPECT_EQ(messages->shown[0].buttons, ButtonYes | ButtonNo | ButtonCancel);
    for (const char *file : {"SAMPLE.xml", "SAMPLE_design.jpg", "SAMPLE_simulation.jpg"})
        EXPECT_TRUE(QFile::exists(SampleFolder() + "/" + file)) << file;
    ASSERT_EQ(server.requests.size(), 1u);
    const std::vector<FormPart> parts = server.requests[0].Parts();
    ASSERT_EQ(parts.size(), 3u);
    QFile xml(SampleFolder() + "/SAMPLE.xml");
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_EQ(parts[0].body, xml.readAll()); // what was written is what was sent
    EXPECT_FALSE(context->Windows().progress->isVisible());

    // A password typed into the address is never shown.
    typed = {QStringLiteral("http://user:secret@127.0.0.1:%1").arg(server.Port())};
    messages->shown.clear();
    Trigger();
    EXPECT_EQ(
        Shown(),
        (QStringList {"Upload SAMPLE?",
                      QStringLiteral("Upload to http://user@127.0.0.1:%1/design_data/upload").arg(server.Port()),
                      "Success!!"}));
    EXPECT_EQ(server.requests.size(), 2u);
}

// The summary's PANTONE code comes from the DTP library window: none before that window exists, then
// the code of the book colour nearest to the yarn colour.
TEST_F(UploadTest, PantoneCodeIsTheNearestColourOfTheDtpWindow)
{
    Start();
    upload = context->Windows().upload;
    ASSERT_TRUE(upload->pantoneCode);
    EXPECT_EQ(upload->pantoneCode(0x0000FF), QString());

    TPaletteForm *palette = PaletteWindow(*context);
    ASSERT_NE(palette, nullptr);
    palette->LibraryPanel()->SetMode(LibraryMode::Pantone);
    TDTPColorLibraryForm *dtp = palette->LibraryPanel()->DtpWindow(true);
    ASSERT_NE(dtp, nullptr);
    ASSERT_GT(dtp->Library().Count(), 0);
    // Every book colour names itself.
    int checked = 0;
    for (int i : {0, dtp->Library().Count() / 2, dtp->Library().Count() - 1}) {
        const TColorData &c = dtp->Library().colors[size_t(i)].color;
        const int32_t colour = int32_t(c.GetColor());
        if (NearestDtpColor(dtp->Library(), c.rgb) != i)
            continue; // a colour that occurs twice names its first occurrence
        EXPECT_EQ(upload->pantoneCode(colour), context->Decode(c.pantoneCode)) << i;
        EXPECT_FALSE(upload->pantoneCode(colour).isEmpty());
        ++checked;
    }
    EXPECT_GE(checked, 2);
}

TEST_F(UploadTest, NothingIsWrittenUnlessConfirmedWithAnAddress)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    StartSaved(QString());

    // A design never saved has no name to upload under.
    main->NewDesign();
    messages->shown.clear();
    Trigger();
    ASSERT_EQ(messages->shown.size(), 1u);
    EXPECT_EQ(messages->shown[0].kind, MessageKind::Warning);
    EXPECT_TRUE(offered.isEmpty());
    ASSERT_TRUE(main->SaveDesignFile(QDir(DataFolder()).filePath("../Sample.trc")));

    // No to the question.
    messages->shown.clear();
    messages->answers = {ButtonNo};
    Find<QAction>("Upload1")->trigger();
    EXPECT_EQ(Shown(), QStringList {"Upload SAMPLE?"});

    // An address that is no http address is refused where it was typed; the box comes back with it.
    messages->shown.clear();
    typed = {QString("ftp://127.0.0.1/x"), std::nullopt};
    Trigger();
    EXPECT_EQ(offered, (QStringList {"", "ftp://127.0.0.1/x"}));
    ASSERT_EQ(messages->shown.size(), 2u);
    EXPECT_TRUE(messages->shown[1].text.contains("ftp://127.0.0.1/x"));

    EXPECT_FALSE(QFile::exists(SampleFolder()));
    EXPECT_TRUE(server.requests.empty());
}

TEST_F(UploadTest, FailuresAreReported)
{
    LoopbackServer failing(LoopbackServer::Answer::ServerError);
    StartSaved(QStringLiteral("http://127.0.0.1:%1/design_data/upload").arg(failing.Port()));
    Trigger();
    ASSERT_EQ(messages->shown.size(), 3u);
    EXPECT_EQ(messages->shown[2].kind, MessageKind::Error);
    EXPECT_TRUE(messages->shown[2].text.contains("500 Internal Server Error"))
        << messages->shown[2].text.toStdString();
    EXPECT_TRUE(QFile::exists(SampleFolder() + "/SAMPLE.xml")); // the files stay

    // A server that never answers: given up after the timeout, or when Cancel is pressed.
    LoopbackServer silent(LoopbackServer::Answer::Silent);
    typed = {QStringLiteral("http://127.0.0.1:%1").arg(silent.Port()),
             QStringLiteral("http://127.0.0.1:%1").arg(silent.Port())};
    upload->timeoutMs = 200;
    messages->shown.clear();
    Trigger();
    ASSERT_EQ(messages->shown.size(), 3u);
    EXPECT_EQ(messages->shown[2].text, "The server did not answer within 1 seconds.");

    upload->timeoutMs = 60000;
    TProgress_F *progress = context->Windows().progress;
    QTimer::singleShot(200, progress, [progress] {
        EXPECT_TRUE(progress->isVisible());
        progress->CancelButton()->click();
    });
    messages->shown.clear();
    Trigger();
    ASSERT_EQ(messages->shown.size(), 3u);
    EXPECT_EQ(messages->shown[2].kind, MessageKind::Warning);
    EXPECT_TRUE(messages->shown[2].text.contains("cancelled"));
    EXPECT_EQ(silent.requests.size(), 2u);
}

TEST_F(UploadTest, AFailedWritePostsNothing)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    StartSaved(QStringLiteral("http://127.0.0.1:%1").arg(server.Port()));
    // The design's folder cannot be made: a file has its name.
    QFile blocker(SampleFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Trigger();
    ASSERT_EQ(messages->shown.size(), 3u);
    EXPECT_EQ(messages->shown[2].kind, MessageKind::Error);
    EXPECT_TRUE(messages->shown[2].text.contains(QDir::toNativeSeparators(SampleFolder())));
    EXPECT_TRUE(server.requests.empty());
}

} // namespace
} // namespace wc::test
