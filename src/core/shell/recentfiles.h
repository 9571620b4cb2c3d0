#pragma once

#include <QString>
#include <QStringList>

namespace wc {

class RegistrySettings;

// The list of recently used design files, newest first, at most ten entries, as the "Reopen" menu
// shows it and the settings keep it.
class RecentFiles
{
public:
    static constexpr int MaxEntries = 10;

    // A non-empty path goes to the top; an older entry of the same path is dropped; the list is then
    // cut to ten entries.
    void Add(const QString &path);
    // Takes the stored values in order, leaving out the empty ones.
    void SetEntries(const QStringList &stored);
    const QStringList &Entries() const { return m_entries; }

    void Load(const RegistrySettings &settings);
    bool Store(RegistrySettings &settings) const;

private:
    QStringList m_entries;
};

} // namespace wc
