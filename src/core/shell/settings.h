#pragma once

#include <QString>
#include <QStringList>

namespace wc {

// $XDG_CONFIG_HOME (an absolute path), else ~/.config.
QString UserConfigHome();
// $XDG_DATA_HOME (an absolute path), else ~/.local/share.
QString UserDataHome();

// The folder of the program's own settings: <config home>/Corvane/Warpcraft/4.1.
QString SettingsFolder();

// The program's settings that do not belong to a data folder, kept in registry.ini in the settings
// folder with the sections "Common" and "Recent Files". Every call reads or writes the file itself,
// so two windows never work on different copies.
class RegistrySettings
{
public:
    static constexpr int RecentFileCount = 10;

    // Settings in registry.ini of the given folder (default: SettingsFolder()).
    explicit RegistrySettings(const QString &folder = SettingsFolder());

    const QString &Path() const { return m_path; }

    // `Common`/`Defaultdir`: the data folder chosen by the user; empty when not set.
    QString DefaultDir() const;
    bool SetDefaultDir(const QString &folder);
    // `Common`/`DefaultFontName`: overrides the font of Environment.ini when not empty.
    QString DefaultFontName() const;
    bool SetDefaultFontName(const QString &name);
    // `Common`/`IsMarlow`: the customer edition flag, false unless set.
    bool IsMarlow() const;

    // `Recent Files`/`0`..`9` in order; an empty text where there is no entry.
    QStringList RecentFiles() const;
    // Writes the ten values: entry i, or an empty text when the list is shorter. Entries that cannot be
    // stored on one line (line breaks in a file name) are written as empty.
    bool SetRecentFiles(const QStringList &paths);

    QString Value(const QString &section, const QString &key) const;
    bool SetValue(const QString &section, const QString &key, const QString &value);

private:
    QString m_path;
};

} // namespace wc
