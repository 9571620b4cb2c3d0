/*
 * Locates the user's config and data folders from the XDG variables and keeps the program's own
 * settings in registry.ini, in a versioned folder under the config home. Each getter opens the
 * file afresh and each setter writes straight to it. Values whose blanks or quotes would be lost
 * on reading are quoted before they are written. The recent-file list is read as ten numbered keys
 * and written back in one load-and-save pass.
 */
#include "shell/settings.h"

#include "shell/inifile.h"

#include <QDir>

namespace wc {

namespace {

const QString kCommon = QStringLiteral("Common");
const QString kRecentFiles = QStringLiteral("Recent Files");

QString XdgFolder(const char *variable, const QString &underHome)
{
    const QString value = qEnvironmentVariable(variable);
    // An empty or relative value falls back to the folder under home.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + QLatin1Char('/') + underHome);
}

// Values are read back with the blanks around them dropped and one pair of enclosing quotes removed;
// quoting such a value keeps it as it was.
QString Protected(const QString &value)
{
    if (value.isEmpty())
        return value;
    const bool blanksAround = value.front().isSpace() || value.back().isSpace();
    const bool quoted
        = value.size() >= 2 && value.front() == value.back() && (value.front() == u'"' || value.front() == u'\'');
    // Example: 'x' with its own quotes is stored wrapped in double quotes, so reading removes only
    // the added pair and gives 'x' back.
    return blanksAround || quoted ? QLatin1Char('"') + value + QLatin1Char('"') : value;
}

} // namespace

QString UserConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString UserDataHome()
{
    return XdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString SettingsFolder()
{
    return UserConfigHome() + QStringLiteral("/Corvane/Warpcraft/" WARPCRAFT_VERSION);
}

RegistrySettings::RegistrySettings(const QString &folder)
    : m_path(QDir(folder).filePath(QStringLiteral("registry.ini")))
{ }

QString RegistrySettings::Value(const QString &section, const QString &key) const
{
    return IniFile(m_path).ReadString(section, key);
}

bool RegistrySettings::SetValue(const QString &section, const QString &key, const QString &value)
{
    return WriteProfileString(m_path, section, key, Protected(value));
}

QString RegistrySettings::DefaultDir() const
{
    return Value(kCommon, QStringLiteral("Defaultdir"));
}

bool RegistrySettings::SetDefaultDir(const QString &folder)
{
    return SetValue(kCommon, QStringLiteral("Defaultdir"), folder);
}

QString RegistrySettings::DefaultFontName() const
{
    return Value(kCommon, QStringLiteral("DefaultFontName"));
}

bool RegistrySettings::SetDefaultFontName(const QString &name)
{
    return SetValue(kCommon, QStringLiteral("DefaultFontName"), name);
}

bool RegistrySettings::IsMarlow() const
{
    return IniFile(m_path).ReadBool(kCommon, QStringLiteral("IsMarlow"), false);
}

QStringList RegistrySettings::RecentFiles() const
{
    const IniFile file(m_path);
    QStringList paths;
    for (int i = 0; i < RecentFileCount; ++i)
        paths << file.ReadString(kRecentFiles, QString::number(i));
    return paths;
}

bool RegistrySettings::SetRecentFiles(const QStringList &paths)
{
    IniFile file;
    // If the file cannot be loaded, nothing is written and false is returned.
    if (!file.Load(m_path))
        return false;
    for (int i = 0; i < RecentFileCount; ++i) {
        const QString key = QString::number(i);
        const QString path = i < paths.size() ? paths.at(i) : QString();
        // A value the file cannot hold on one line is replaced by an empty one, so all ten keys
        // are still written.
        if (!file.WriteString(kRecentFiles, key, Protected(path)))
            file.WriteString(kRecentFiles, key, QString());
    }
    return file.Save();
}

} // namespace wc
