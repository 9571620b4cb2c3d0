/*
 * Tests SaveDesignWithProgress, which writes a design while the progress window is shown and
 * reports Saved, Cancelled or Failed. SetUp builds a design with a tall striped picture so the
 * save takes many progress steps. Timers started with interval 0 fire only while the event loop
 * runs during the save, which lets a test sample the window's percentage or press its Cancel
 * button from inside the call. The checks cover a round trip in image modes 0 and 2, a cancel that
 * leaves the old file's bytes, and a save into a missing folder.
 */
#include "shell/designsave.h"

#include "design/designfile.h"
#include "shell/progress_f.h"
#include "shellfixture.h"

#include <QPushButton>
#include <QTimer>

namespace wc::test {
namespace {

class DesignSaveTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Start();
        design.Reset(MachineDefaults {});
        // Large enough for many progress steps.
        design.picture = QImage(600, 2000, QImage::Format_BGR888);
        // Each row is filled with y % 251, so rows differ; BGR888 takes three bytes per pixel,
        // hence width * 3.
        for (int y = 0; y < design.picture.height(); ++y)
            std::fill_n(design.picture.scanLine(y), design.picture.width() * 3, uchar(y % 251));
    }
    QString File(const char *name) const { return m_files.filePath(QString::fromLatin1(name)); }

    DesignData design;

private:
    QTemporaryDir m_files;
};

TEST_F(DesignSaveTest, SavesUnderTheProgressWindowInBothImageModes)
{
    TProgress_F *progress = context->Windows().progress;
    ASSERT_NE(progress, nullptr);
    for (const uint8_t mode : {uint8_t(0), uint8_t(2)}) {
        std::vector<int> shown;
        QTimer watch;
        // Samples are taken only while the window is visible; a non-empty list shows events kept
        // flowing during the save.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (progress->isVisible())
                shown.push_back(progress->Percent());
        });
        watch.start(0);
        const QString path = File(mode == 0 ? "plain.trc" : "packed.trc");
        EXPECT_EQ(SaveDesignWithProgress(*context, main, path, design, mode), SaveOutcome::Saved);
        watch.stop();
        EXPECT_FALSE(progress->isVisible());
        EXPECT_FALSE(shown.empty()) << "the window kept painting while the worker wrote";
        DesignData back;
        ASSERT_EQ(OpenDesign(path, &back, MachineDefaults {}), OpenStatus::Ok);
        EXPECT_EQ(back.picture, design.picture);
    }
    // The repetitive rows let mode 2 write a file under a tenth of mode 0's size.
    EXPECT_LT(QFileInfo(File("packed.trc")).size(), QFileInfo(File("plain.trc")).size() / 10);
}

TEST_F(DesignSaveTest, CancelLeavesTheOldFile)
{
    ASSERT_TRUE(WriteFileAtomically(File("kept.trc"), "old content"));
    // A picture that takes the worker a while to compress, so the press comes first.
    design.picture = QImage(3000, 6000, QImage::Format_BGR888);
    design.picture.fill(Qt::darkCyan);
    TProgress_F *progress = context->Windows().progress;
    // Cancel as soon as the window shows.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        // Clicking waits until Cancel is enabled, so the press is not lost.
        if (progress->isVisible() && progress->CancelButton()->isEnabled())
            progress->CancelButton()->click();
    });
    press.start(0);
    EXPECT_EQ(SaveDesignWithProgress(*context, main, File("kept.trc"), design, 2), SaveOutcome::Cancelled);
    press.stop();
    QFile kept(File("kept.trc"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old content");

    // A path in a folder that does not exist gives Failed.
    EXPECT_EQ(SaveDesignWithProgress(*context, main, File("no/such/folder/x.trc"), design, 0), SaveOutcome::Failed);
}

} // namespace
} // namespace wc::test
