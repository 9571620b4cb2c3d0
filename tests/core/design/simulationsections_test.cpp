// The simulation window's sections inside the design file: a picture that cannot be stored fails the
// save, and files from before the randomness switch keep the switch that was set.
#include "design/designfile.h"

#include "imaging/compress.h"
#include "shell/binaryio.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

DesignData WithPicture()
{
    DesignData d;
    d.Reset(MachineDefaults {});
    d.picture = QImage(30, 20, QImage::Format_BGR888);
    d.picture.fill(QColor(10, 200, 30));
    return d;
}

TEST(SimulationSections, PictureThatCannotBeStoredFailsTheWholeSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.trc"));
    const QByteArray before("an older design");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
    // A storage mode the picture cannot be written in.
    bool ok = true;
    EncodeDesign(WithPicture(), kBlockNone, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(SaveDesign(path, WithPicture(), kBlockNone));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);

    // Without a picture there is nothing to store in that mode.
    DesignData empty = WithPicture();
    empty.picture = QImage();
    EXPECT_TRUE(SaveDesign(path, empty, kBlockNone));
    for (uint8_t mode : {uint8_t(kBlockPlain), uint8_t(kBlockCompressed)}) {
        EncodeDesign(WithPicture(), mode, &ok);
        EXPECT_TRUE(ok) << int(mode);
    }
}

// A file whose simulation settings are of version 5 (no randomness byte).
QByteArray FileWithVersion5Settings(const DesignData &d)
{
    const QByteArray full = EncodeDesign(d, 0);
    BinaryWriter before;
    WriteHeaderSection(before, d.mainData);
    d.metaData.Write(before);
    d.document.WriteSection(before);
    d.treatment.Write(before);
    d.guideBars.Write(before);
    const qsizetype at = DesignFile::SectionsOffset + before.Pos();
    BinaryWriter settings;
    d.simulation.Write(settings);
    QByteArray v5 = settings.Buffer();
    EXPECT_EQ(v5.size(), SimulationSettings::SectionSize);
    EXPECT_EQ(full.mid(at, v5.size()), v5);
    v5[0] = 5;
    v5.chop(1);
    return full.left(at) + v5 + full.mid(at + SimulationSettings::SectionSize);
}

TEST(SimulationSections, OpeningAnOlderFileKeepsTheRandomnessSwitch)
{
    DesignData saved = WithPicture();
    saved.simulation.zoom = 3;
    const QByteArray bytes = FileWithVersion5Settings(saved);
    for (uint8_t randomness : {uint8_t(0), uint8_t(1)}) {
        DesignData open;
        open.Reset(MachineDefaults {});
        open.simulation.randomness = randomness;
        ASSERT_EQ(DecodeDesign(bytes, &open, MachineDefaults {}), OpenStatus::Ok);
        EXPECT_EQ(open.simulation.randomness, randomness);
        EXPECT_EQ(open.simulation.zoom, 3);
        EXPECT_EQ(open.picture, saved.picture);
    }
    // A current file brings its own switch.
    saved.simulation.randomness = 1;
    DesignData open;
    open.Reset(MachineDefaults {});
    ASSERT_EQ(DecodeDesign(EncodeDesign(saved, 2), &open, MachineDefaults {}), OpenStatus::Ok);
    EXPECT_EQ(open.simulation.randomness, 1);
}

} // namespace
} // namespace wc
