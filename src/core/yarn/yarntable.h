#pragma once

#include "yarn/yarn.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace wc {

// The yarn table: the yarn design files (*.yan) of one folder as a grid of previews, used by the yarn
// design window and the yarn list as their file chooser.

// One readable yarn design file of the folder.
struct YarnTableEntry
{
    QString path; // full file name
    QString name; // file name without the folder
    std::shared_ptr<const TYarnData> record; // read whole; shared, the list is rebuilt often
};

// Cells of the grid: 100 x 120 pixels (the preview and the name below it).
inline constexpr int kYarnTableCellWidth = 100;
inline constexpr int kYarnTableCellHeight = 120;
inline constexpr int kYarnTablePreviewSize = 100;

// The readable "*.yan" files of a folder, by name (without regard to case). Files that cannot be read
// are left out.
std::vector<YarnTableEntry> ReadYarnTable(const QString &folder);

// Columns of a grid `gridWidth` pixels wide: (gridWidth - 4) div 100, at least 1.
int YarnTableColumns(int gridWidth);

// The preview a cell shows: the first 100 columns of the stored preview (100 x 100 of a generated yarn,
// the whole picture of a dyed one), on white. A white picture when the record holds none.
QImage YarnTablePreview(const TYarnData &record);

// What the status bar shows while the mouse points at a cell: the name; the total count, a blank and the
// unit name; "Z Twist" or "S Twist"; the ply count and " Twist Yarn"; |tpi| and " TPI"; "Dyed" or
// "Not Dyed"; the colour total and " Colors".
QStringList YarnTableStatusTexts(const QString &name, const TYarnData &record);

// The window's place and folder, section "YarnTable" of Main.ini.
struct YarnTableSettings
{
    int left = 2;
    int top = 60;
    int width = 965;
    int height = 430;
    QString folder;

    // Reads the section; a missing folder setting gives `defaultFolder`.
    static YarnTableSettings Read(const QString &iniPath, const QString &defaultFolder);
    // Writes the section (a negative left or top is stored as 10). False when the file cannot be written.
    bool Write(const QString &iniPath) const;
};

} // namespace wc
