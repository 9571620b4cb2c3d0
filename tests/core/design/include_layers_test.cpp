// The folders of the core library are layers: a file includes headers of its own folder and of the
// folders below it, never of a folder above. This keeps the design aggregate on top, the document
// model in the middle and the shared helpers at the bottom, with no folder depending on itself
// through another.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Lowest first. A new folder takes its place here when it is added.
const QStringList kLayers = {"shell",   "imaging",    "colour",     "yarn",   "document",
                             "lapping", "simulation", "production", "design", "printing"};

QString CoreFolder()
{
    return QDir(QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR "/../src/core")).absolutePath();
}

TEST(IncludeLayers, EveryCoreIncludeRunsDownward)
{
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z_]+)/[^\"]+\""),
                                     QRegularExpression::MultilineOption);
    QStringList faults;
    int files = 0;
    QDirIterator it(CoreFolder(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString folder = QDir(CoreFolder()).relativeFilePath(path).section('/', 0, 0);
        const qsizetype own = kLayers.indexOf(folder);
        if (own < 0) {
            faults << QStringLiteral("%1: folder '%2' has no place in the layer list").arg(path, folder);
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        for (auto m = include.globalMatch(text); m.hasNext();) {
            const QString target = m.next().captured(1);
            const qsizetype layer = kLayers.indexOf(target);
            if (layer < 0 || layer > own)
                faults << QStringLiteral("%1 includes %2/").arg(QDir(CoreFolder()).relativeFilePath(path), target);
        }
    }
    EXPECT_GT(files, 50) << "the core sources were not found under " << CoreFolder().toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

} // namespace
