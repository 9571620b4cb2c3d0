/*
 * Loads the yarn design files of one folder into shared records for a grid, and derives from a
 * record what a grid cell and the status bar show. It also keeps the window's saved place and
 * folder in one ini section. ReadYarnTable produces the entries; YarnTablePreview and
 * YarnTableStatusTexts each work on one record, and YarnTableSettings reads and writes the
 * section. The functions share no state but the section name.
 */
#include "yarn/yarntable.h"

#include "shell/inifile.h"
#include "yarn/yarnarrange.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdlib>

namespace wc {

namespace {

// Read and Write both use this section, so every key below lives under it.
const QString kSection = QStringLiteral("YarnTable");

} // namespace

std::vector<YarnTableEntry> ReadYarnTable(const QString &folder)
{
    std::vector<YarnTableEntry> entries;
    const QDir dir(folder);
    // An empty name is refused here, since a QDir of an empty string would name the current
    // directory.
    if (folder.isEmpty() || !dir.exists())
        return entries;
    // Only readable regular files are taken, sorted by name without regard to case, so the grid
    // follows file names.
    const QFileInfoList files
        = dir.entryInfoList({QStringLiteral("*.yan")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        auto record = std::make_shared<TYarnData>();
        // A file whose Load does not return Ok is skipped, so every entry holds a loaded record.
        if (record->Load(file.absoluteFilePath()) != Status::Ok)
            continue;
        // The grid needs no fancy layer; it can be large.
        record->fancyImage.clear();
        entries.push_back({file.absoluteFilePath(), file.fileName(), std::move(record)});
    }
    return entries;
}

int YarnTableColumns(int gridWidth)
{
    // Example: a width of 404 gives (404 - 4) / 100 = 4 columns; any width under 104, zero or
    // negative included, gives 1.
    return std::max(1, (gridWidth - 4) / kYarnTableCellWidth);
}

QImage YarnTablePreview(const TYarnData &record)
{
    QImage cell(kYarnTablePreviewSize, kYarnTablePreviewSize, QImage::Format_BGR888);
    // A null image, for one that could not be allocated, is returned as it is.
    if (cell.isNull())
        return cell;
    cell.fill(Qt::white);
    const QByteArray &bytes = record.preview;
    // A preview is 100 rows of whole pixels; anything else shows nothing.
    const QImage stored = YarnImageFromBytes(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
    if (stored.isNull())
        return cell;
    // The copy is clipped to the cell: rows and columns past 100 are dropped, and a smaller
    // picture leaves white to its right and below. Each row copies three bytes per pixel, as the
    // cell's BGR format holds.
    const int columns = std::min(stored.width(), kYarnTablePreviewSize);
    for (int y = 0; y < std::min(stored.height(), kYarnTablePreviewSize); ++y)
        std::copy_n(stored.constScanLine(y), size_t(columns) * 3, cell.scanLine(y));
    return cell;
}

QStringList YarnTableStatusTexts(const QString &name, const TYarnData &record)
{
    // A twistDir of 1 gives "Z Twist" and any other value "S Twist"; a dyed of 1 gives "Dyed" and
    // any other value "Not Dyed". tpi is widened to 64 bits before its sign is dropped.
    return {name,
            QString::number(record.totalCount) + QLatin1Char(' ') + UnitNameOfCode(record.unit),
            record.twistDir == 1 ? QStringLiteral("Z Twist") : QStringLiteral("S Twist"),
            QString::number(record.plyCount) + QStringLiteral(" Twist Yarn"),
            QString::number(std::abs(int64_t(record.tpi))) + QStringLiteral(" TPI"),
            record.dyed == 1 ? QStringLiteral("Dyed") : QStringLiteral("Not Dyed"),
            QString::number(record.colorTotal) + QStringLiteral(" Colors")};
}

YarnTableSettings YarnTableSettings::Read(const QString &iniPath, const QString &defaultFolder)
{
    const IniFile ini(iniPath);
    YarnTableSettings s;
    // Each key that is missing keeps the struct's default.
    s.left = ini.ReadInteger(kSection, QStringLiteral("FormLeft"), s.left);
    s.top = ini.ReadInteger(kSection, QStringLiteral("FormTop"), s.top);
    s.width = ini.ReadInteger(kSection, QStringLiteral("FormWidth"), s.width);
    s.height = ini.ReadInteger(kSection, QStringLiteral("FormHeight"), s.height);
    s.folder = ini.ReadString(kSection, QStringLiteral("DirectoryName"), defaultFolder);
    // A stored but empty folder falls back to defaultFolder as well.
    if (s.folder.isEmpty())
        s.folder = defaultFolder;
    return s;
}

bool YarnTableSettings::Write(const QString &iniPath) const
{
    IniFile ini(iniPath);
    ini.WriteInteger(kSection, QStringLiteral("FormLeft"), left < 0 ? 10 : left);
    ini.WriteInteger(kSection, QStringLiteral("FormTop"), top < 0 ? 10 : top);
    ini.WriteInteger(kSection, QStringLiteral("FormWidth"), width);
    ini.WriteInteger(kSection, QStringLiteral("FormHeight"), height);
    ini.WriteString(kSection, QStringLiteral("DirectoryName"), folder);
    // Nothing reaches the file until Save, whose result is returned.
    return ini.Save();
}

} // namespace wc
