// The command-line simulation finishes the fabric as the design says, or leaves it out on request.
#include "design/designfile.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Waits at most 60 seconds and gives -1 on a timeout or a crash, otherwise the exit code; standard
// error goes to *err only when the run finished, and standard output is never read.
int Warpcraft(const QStringList &args, QString *err = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(WARPCRAFT_BINARY), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        return -1;
    }
    if (err)
        *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(SimulateCommand, AppliesTheDesignsTreatmentUnlessLeftOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath(QStringLiteral("plain.trc"));
    // The example is saved as a design file first so it can be opened, changed and saved again
    // here.
    ASSERT_EQ(Warpcraft({"--example", "locknit", "-o", plainFile}), 0);
    wc::DesignData design;
    ASSERT_EQ(wc::OpenDesign(plainFile, &design, wc::MachineDefaults {}), wc::OpenStatus::Ok);
    // Every course of every bar sheared.
    design.treatment.method = static_cast<int32_t>(wc::TreatmentMethod::Shearing);
    // The marks are fitted to the design's course count before the loop sets every one of them to
    // true.
    design.treatment.FitTo(design.mainData.courses);
    for (wc::TreatmentMarks &marks : design.treatment.courseMarks)
        marks.fill(true);
    const QString shearedFile = dir.filePath(QStringLiteral("sheared.trc"));
    ASSERT_TRUE(wc::SaveDesign(shearedFile, design, 0));

    // Seed 5 in every run, so the pictures differ only by the design's treatment and the extra
    // arguments.
    auto simulate = [&](const QString &file, const char *name, QStringList extra = {}) {
        const QString out = dir.filePath(QString::fromLatin1(name));
        QString err;
        EXPECT_EQ(Warpcraft(QStringList {"--simulate", file, "-o", out, "--seed", "5"} + extra, &err), 0)
            << err.toStdString();
        return QImage(out);
    };
    const QImage plain = simulate(plainFile, "plain.png");
    const QImage sheared = simulate(shearedFile, "sheared.png");
    const QImage left = simulate(shearedFile, "left.png", {"--no-treatment"});
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(sheared.size(), plain.size());
    // Shearing changes how the fabric looks but not the picture's size.
    EXPECT_NE(sheared, plain);
    // "--no-treatment" must give exactly the unfinished picture, pixel for pixel.
    EXPECT_EQ(left, plain);
    // The back of the fabric is never finished.
    EXPECT_EQ(simulate(shearedFile, "back.png", {"--back"}), simulate(plainFile, "plainback.png", {"--back"}));
}

} // namespace
