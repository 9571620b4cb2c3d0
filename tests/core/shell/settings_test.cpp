/*
 * Checks where settings and data are kept and how they are stored. Folders follow the XDG
 * variables, registry values go to registry.ini, and the recent list holds ten distinct paths. The
 * data folder is filled from shipped data without overwriting the user's changes. Environment
 * values fall back to defaults and are clamped to ranges, and machine basics are written back
 * truncated. The fixture points HOME and the XDG folders into a temporary folder so that no test
 * touches the real user's files.
 */
#include "shell/binaryio.h"
#include "shell/datafolder.h"
#include "shell/environmentsettings.h"
#include "shell/inifile.h"
#include "shell/recentfiles.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

// Points HOME and the XDG folders into a temporary folder for the length of a test.
class SettingsTest : public ::testing::Test
{
protected:
    // Records each variable and whether it was set before overriding it, so that TearDown can put
    // it back exactly.
    void SetUp() override
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
            saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("HOME", dir.filePath("home").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("share").toUtf8());
    }
    // A variable that was not set before is unset again, not left set to an empty value.
    void TearDown() override
    {
        for (const auto &s : saved) {
            if (s.wasSet)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    QString Path(const QString &relative) const { return QDir(dir.path()).filePath(relative); }
    // Parent folders are made first, since the atomic write fails when the folder is missing.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(WriteFileAtomically(path, bytes));
    }
    // Returns an empty array when the file cannot be read.
    static QByteArray Read(const QString &path)
    {
        QByteArray bytes;
        ReadWholeFile(path, &bytes);
        return bytes;
    }

    struct Saved
    {
        const char *name;
        QByteArray value;
        bool wasSet;
    };
    std::vector<Saved> saved;
    // The temporary folder is removed when the fixture is destroyed, taking every file the test
    // wrote with it.
    QTemporaryDir dir;
};

TEST_F(SettingsTest, FoldersFollowTheXdgVariables)
{
    EXPECT_EQ(SettingsFolder(), Path("config/Corvane/Warpcraft/4.1"));
    EXPECT_EQ(DefaultDataFolder(), Path("share/warpcraft"));
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", "relative/path"); // not absolute: ignored
    // Without XDG_CONFIG_HOME, and with a relative XDG_DATA_HOME, both folders fall back to
    // .config and .local/share under HOME.
    EXPECT_EQ(SettingsFolder(), Path("home/.config/Corvane/Warpcraft/4.1"));
    EXPECT_EQ(DefaultDataFolder(), Path("home/.local/share/warpcraft"));
}

TEST_F(SettingsTest, RegistryValuesLiveInRegistryIni)
{
    RegistrySettings settings;
    EXPECT_EQ(settings.Path(), Path("config/Corvane/Warpcraft/4.1/registry.ini"));
    EXPECT_EQ(settings.DefaultDir(), "");
    EXPECT_FALSE(settings.IsMarlow());
    ASSERT_TRUE(settings.SetDefaultDir("/data/warp"));
    // Values are stored as given, leading and trailing blanks included, and a new RegistrySettings
    // reads them back from disk.
    ASSERT_TRUE(settings.SetDefaultFontName(" Padded Font "));
    EXPECT_EQ(RegistrySettings().DefaultDir(), "/data/warp");
    EXPECT_EQ(RegistrySettings().DefaultFontName(), " Padded Font ");
    const IniFile file(settings.Path());
    // The value sits in the common section under the defaultdir key, which is found here without
    // regard to case.
    EXPECT_EQ(file.ReadString("COMMON", "defaultdir"), "/data/warp");
    ASSERT_TRUE(settings.SetValue("common", "IsMarlow", "1"));
    EXPECT_TRUE(settings.IsMarlow());
}

TEST_F(SettingsTest, RecentFilesKeepTenNewestWithoutRepeats)
{
    RecentFiles recent;
    recent.Add("/d/a.trc");
    recent.Add("/d/b.trc");
    // Adding a path that is already listed moves it to the front instead of repeating it; an empty
    // path is ignored.
    recent.Add("/d/a.trc");
    EXPECT_EQ(recent.Entries(), (QStringList {"/d/a.trc", "/d/b.trc"}));
    recent.Add("");
    EXPECT_EQ(recent.Entries().size(), 2);
    for (int i = 0; i < 10; ++i)
        recent.Add(QStringLiteral("/d/%1.trc").arg(i));
    EXPECT_EQ(recent.Entries().size(), 10);
    EXPECT_EQ(recent.Entries().first(), "/d/9.trc");
    EXPECT_EQ(recent.Entries().last(), "/d/0.trc");
    EXPECT_FALSE(recent.Entries().contains("/d/a.trc"));
    // Paths differ by case on this system: both stay.
    recent.Add("/d/9.TRC");
    // The comparison is exact, so a path differing only in case is a separate entry.
    EXPECT_EQ(recent.Entries().mid(0, 2), (QStringList {"/d/9.TRC", "/d/9.trc"}));
}

TEST_F(SettingsTest, RecentFilesAreStoredAsTenValues)
{
    RegistrySettings settings;
    RecentFiles recent;
    recent.Add("/d/old.trc");
    recent.Add(" /d/with blanks .trc");
    recent.Add("/d/\"quoted\"");
    recent.Add("/d/line\nbreak.trc");
    // Blanks at either end and quotes are kept, but the path with a line break cannot be stored.
    ASSERT_TRUE(recent.Store(settings));
    const QStringList stored = settings.RecentFiles();
    ASSERT_EQ(stored.size(), 10);
    // All ten slots are written, newest first. The line-break path leaves slot 0 empty, the unused
    // slots are empty too, and no Common section is created.
    EXPECT_EQ(stored.mid(0, 4), (QStringList {"", "/d/\"quoted\"", " /d/with blanks .trc", "/d/old.trc"}));
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(stored.at(i), "");
    EXPECT_FALSE(IniFile(settings.Path()).HasSection("Common"));

    RecentFiles loaded;
    loaded.Load(settings);
    // Load skips empty slots and keeps the stored order.
    EXPECT_EQ(loaded.Entries(), (QStringList {"/d/\"quoted\"", " /d/with blanks .trc", "/d/old.trc"}));
}

TEST_F(SettingsTest, DataFolderIsSeededFromTheShippedData)
{
    const QString source = Path("shipped");
    Write(source + "/English.tdw", "[Main]\nLength=1\n0=New\n");
    Write(source + "/color/Standard.lmc", "CL1");
    Write(source + "/.keep", "");
    QStringList problems;
    // With no chosen folder, the default data folder is used, filled from the source and given
    // every data subfolder; the .keep placeholder is not copied.
    const QString folder = ChooseDataFolder("", source, &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    EXPECT_EQ(folder, Path("share/warpcraft"));
    EXPECT_EQ(Read(folder + "/English.tdw"), "[Main]\nLength=1\n0=New\n");
    EXPECT_EQ(Read(folder + "/color/Standard.lmc"), "CL1");
    EXPECT_FALSE(QFileInfo::exists(folder + "/.keep"));
    for (const QString &sub : DataSubfolders())
        EXPECT_TRUE(QFileInfo(folder + "/" + sub).isDir()) << sub.toStdString();

    // A newer shipped file replaces one the user left alone, never one the user changed or added.
    Write(folder + "/color/Standard.lmc", "mine");
    Write(folder + "/Own.tdw", "own");
    Write(source + "/English.tdw", "[Main]\nLength=1\n0=&New\n");
    Write(source + "/color/Standard.lmc", "CL2");
    Write(source + "/Own.tdw", "shipped");
    // English.tdw, which the user left alone, takes the new shipped text. Standard.lmc, which the
    // user changed, and Own.tdw, which the user added, are kept.
    ASSERT_TRUE(PrepareDataFolder(folder, source));
    EXPECT_EQ(Read(folder + "/English.tdw"), "[Main]\nLength=1\n0=&New\n");
    EXPECT_EQ(Read(folder + "/color/Standard.lmc"), "mine");
    EXPECT_EQ(Read(folder + "/Own.tdw"), "own");

    // Missing sub-folders and files come back at the next start.
    ASSERT_TRUE(QDir(folder + "/Backup").removeRecursively());
    ASSERT_TRUE(QFile::remove(folder + "/English.tdw"));
    // With no source, only the subfolders are recreated; the deleted file returns once a source is
    // given again.
    ASSERT_TRUE(PrepareDataFolder(folder, ""));
    EXPECT_TRUE(QFileInfo(folder + "/Backup").isDir());
    EXPECT_FALSE(QFileInfo::exists(folder + "/English.tdw"));
    ASSERT_TRUE(PrepareDataFolder(folder, source));
    EXPECT_TRUE(QFileInfo::exists(folder + "/English.tdw"));
}

TEST_F(SettingsTest, DefaultdirIsUsedWhenItCanBeUsed)
{
    const QString chosen = Path("chosen data");
    QStringList problems;
    // A usable chosen folder, blank in its name included, is created with its subfolders and
    // returned as it is.
    EXPECT_EQ(ChooseDataFolder(chosen, "", &problems), chosen);
    EXPECT_TRUE(QFileInfo(chosen + "/yarn").isDir());
    // A folder that cannot be created (a file is in the way) falls back to the default folder.
    Write(Path("file"), "x");
    // file/data cannot be created because file is a regular file, so the default folder is
    // returned and one problem is reported.
    EXPECT_EQ(ChooseDataFolder(Path("file/data"), "", &problems), Path("share/warpcraft"));
    EXPECT_EQ(problems.size(), 1);
}

TEST_F(SettingsTest, EnvironmentDefaultsAndRanges)
{
    // A missing file gives every default, with the font taken from the default family passed in.
    const EnvironmentSettings none = ReadEnvironmentSettings(IniFile(Path("missing.ini")), "DejaVu Sans");
    EXPECT_EQ(none.language, "English");
    EXPECT_EQ(none.fontName, "DejaVu Sans");
    EXPECT_EQ(none.chartMaxNeedles, 150);
    EXPECT_EQ(none.layerMode, 0);
    EXPECT_EQ(none.machine.bars, 2);
    EXPECT_EQ(none.machine.courses, 16);
    EXPECT_EQ(none.machine.gauge, 28);
    EXPECT_EQ(none.machine.coursesPerCm, 20);
    EXPECT_EQ(none.machine.width, 105);

    IniFile file;
    file.Parse("[Environment]\nLanguage=Korean\nTexMaxWidth=300\nLayerMode=1\n[Font]\nName=Arial\n"
               "[Main]\nBar=4\nCourse=48\nGauge=32\nCpc=18\nWidth=210\n");
    const EnvironmentSettings s = ReadEnvironmentSettings(file, "DejaVu Sans");
    EXPECT_EQ(s.language, "Korean");
    EXPECT_EQ(s.fontName, "Arial");
    EXPECT_EQ(s.chartMaxNeedles, 300);
    EXPECT_EQ(s.layerMode, 1);
    EXPECT_EQ(s.machine.bars, 4);
    EXPECT_EQ(s.machine.courses, 48);
    EXPECT_EQ(s.machine.gauge, 32);
    EXPECT_EQ(s.machine.coursesPerCm, 18);
    EXPECT_EQ(s.machine.width, 210);

    const struct
    {
        const char *main;
        MachineDefaults expected;
    } ranges[] = {
        {"Bar=9\nCourse=6000\nGauge=0\nCpc=-3\nWidth=0", {7, 5000, 28, 20, 1}},
        {"Bar=0\nCourse=0\nGauge=-1\nCpc=0\nWidth=-8", {1, 1, 28, 20, 1}},
        {"Bar=x\nCourse=20.5\nGauge=\nCpc=20.5\nWidth=1e3", {2, 16, 28, 20, 105}},
    };
    // Bars are clamped to 1..7, courses to 1..5000 and width to at least 1, while gauge and
    // courses per cm fall back to 28 and 20 when not positive. Text that is not a whole integer
    // ("x", "20.5", "1e3") or an empty value gives the default.
    for (const auto &r : ranges) {
        IniFile f;
        f.Parse(QByteArray("[Main]\n") + r.main + "\n");
        const MachineDefaults m = ReadMachineDefaults(f);
        EXPECT_EQ(m.bars, r.expected.bars) << r.main;
        EXPECT_EQ(m.courses, r.expected.courses) << r.main;
        EXPECT_EQ(m.gauge, r.expected.gauge) << r.main;
        EXPECT_EQ(m.coursesPerCm, r.expected.coursesPerCm) << r.main;
        EXPECT_EQ(m.width, r.expected.width) << r.main;
    }
}

TEST_F(SettingsTest, ShutdownWritesTheMachineBasicsTruncated)
{
    // The environment file's path is derived from the data folder.
    const QString path = EnvironmentIniPath(Path("data"));
    Write(path, "[Environment]\nLanguage=Chinese\n[Main]\nBar=2\n");
    MachineBasics data;
    data.bars = 5;
    data.courses = 120;
    data.gauge = 40;
    data.coursesPerCm = 22.9;
    data.width = 130.75;
    // Fractions are cut toward zero (22.9 gives 22, 130.75 gives 130), and the width limit is
    // written as TexMaxWidth2. Bar is replaced in place, the new keys follow it in [Main], and
    // [Environment] is left as it was.
    ASSERT_TRUE(WriteMachineBasics(path, data, 600));
    EXPECT_EQ(Read(path),
              "[Environment]\nLanguage=Chinese\n[Main]\nBar=5\nCourse=120\nGauge=40\nCpc=22\n"
              "Width=130\nTexMaxWidth2=600\n");
}

} // namespace
} // namespace wc
