/*
 * Keeps the recent-file list newest first and capped at MaxEntries, and loads it from and stores
 * it to the settings.
 */
#include "shell/recentfiles.h"

#include "shell/settings.h"

namespace wc {

void RecentFiles::Add(const QString &path)
{
    if (!path.isEmpty())
        m_entries.prepend(path);
    // Searching from index 1 skips the copy just put on top, so only an older copy is found.
    const qsizetype older = m_entries.indexOf(path, 1);
    if (older > 0)
        m_entries.removeAt(older);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

void RecentFiles::SetEntries(const QStringList &stored)
{
    m_entries.clear();
    for (const QString &path : stored)
        if (!path.isEmpty() && m_entries.size() < MaxEntries)
            m_entries << path;
}

void RecentFiles::Load(const RegistrySettings &settings)
{
    SetEntries(settings.RecentFiles());
}

bool RecentFiles::Store(RegistrySettings &settings) const
{
    return settings.SetRecentFiles(m_entries);
}

} // namespace wc
