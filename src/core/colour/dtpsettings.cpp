/*
 * Each DTP mode is mapped to its ini section, its file pattern and its working copy in the data
 * folder's "Backup" folder. ReadDtpSettings and WriteDtpSettings pass a mode's file name and
 * folder through an IniFile under the same section and keys. DtpBookNames lists the colour books
 * of a folder. CopyLibraryFile puts a library file over a working copy.
 */
#include "colour/dtpsettings.h"

#include "shell/filenames.h"
#include "shell/inifile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace wc {

QString DtpSection(DtpMode mode)
{
    return mode == DtpMode::Pantone ? QStringLiteral("PantoneColor") : QStringLiteral("UserDTPColor");
}

QString DtpFilePattern(DtpMode mode)
{
    return mode == DtpMode::Pantone ? QStringLiteral("*.pcl") : QStringLiteral("*.ucl");
}

QString DtpBookFolder(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("color/Pantone"));
}

QString DtpWorkingCopy(const QString &dataFolder, DtpMode mode)
{
    const QString name
        = mode == DtpMode::Pantone ? QStringLiteral("pantonecolorlib.bak") : QStringLiteral("userdtpcolorlib.bak");
    return QDir(dataFolder).filePath(QStringLiteral("Backup/") + name);
}

DtpLibrarySettings ReadDtpSettings(const IniFile &ini, DtpMode mode, const QString &dataFolder)
{
    const QString section = DtpSection(mode);
    const QString defaultFile = QString::fromLatin1(kDefaultBookFile);
    DtpLibrarySettings settings;
    settings.fileName = ini.ReadString(section, QStringLiteral("FileName"), defaultFile);
    // The name is checked before the directory is read; a rejected name falls back to the default
    // book even when the stored directory is kept.
    if (!IsPlainName(settings.fileName))
        settings.fileName = defaultFile;
    settings.directoryName = ini.ReadString(section, QStringLiteral("DirectoryName"), DtpBookFolder(dataFolder));
    // A stored directory that is empty or only whitespace also falls back to the book folder, so a
    // blank value never becomes the folder of the file list.
    if (settings.directoryName.trimmed().isEmpty())
        settings.directoryName = DtpBookFolder(dataFolder);
    return settings;
}

void WriteDtpSettings(IniFile &ini, DtpMode mode, const DtpLibrarySettings &settings)
{
    const QString section = DtpSection(mode);
    ini.WriteString(section, QStringLiteral("FileName"), settings.fileName);
    ini.WriteString(section, QStringLiteral("DirectoryName"), settings.directoryName);
}

QStringList DtpBookNames(const QString &folder)
{
    QStringList names;
    const QFileInfoList files
        = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        // The test is on the full name with no dot required. The listed name drops only the last
        // extension: "PANTONE f + h paper.pcl" gives "PANTONE f + h paper".
        if (name.endsWith(QLatin1String("pcl"), Qt::CaseInsensitive))
            names << info.completeBaseName();
    }
    return names;
}

bool CopyLibraryFile(const QString &source, const QString &target, QString *problem)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = in.errorString();
        return false;
    }
    const QByteArray bytes = in.readAll();
    // readAll can return part of the file when reading fails; checking the error keeps a truncated
    // file from replacing the working copy.
    if (in.error() != QFileDevice::NoError) {
        if (problem)
            *problem = in.errorString();
        return false;
    }
    QSaveFile out(target);
    // QSaveFile writes to a temporary file and only commit renames it over the target. When open
    // fails or the write is short, commit is never reached and the temporary file is discarded, so
    // the old working copy stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        if (problem)
            *problem = out.errorString();
        return false;
    }
    return true;
}

} // namespace wc
