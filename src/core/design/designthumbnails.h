#pragma once

#include "shell/machinedefaults.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace wc {

// What the file manager shows of a design file besides its name, size and date.
struct DesignThumbnail
{
    bool readable = false; // a design file whose header (and preview, when asked for) could be read
    bool withPicture = false; // the preview was asked for
    std::string remarkHead; // first remark line, bytes in the code page of the files
    QImage picture; // the 80 x 100 preview; null when it was not asked for or could not be read
};

// Reads the header and, when asked, the preview of a design file and nothing else (files older than
// version 100 are read whole into a scratch design). Touches nothing shared: safe on a worker thread.
DesignThumbnail ReadDesignThumbnail(const QString &path, bool withPicture, const MachineDefaults &defaults);

// Thumbnails of design files by path, each valid while its file keeps the size and modification time it
// had when it was read. Holds at most `capacity` files; the oldest stored go first.
class DesignThumbnailCache
{
public:
    explicit DesignThumbnailCache(int capacity = 1000) : m_capacity(std::max(capacity, 1)) { }

    // The thumbnail of a file as it is now, or none when it is not held, the file changed since, or a
    // picture is needed and the held one was read without.
    const DesignThumbnail *Find(const QString &path, const QDateTime &modified, int64_t size,
                                bool needPicture) const;
    void Store(const QString &path, const QDateTime &modified, int64_t size, DesignThumbnail thumbnail);
    int Count() const { return static_cast<int>(m_entries.size()); }
    void Clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QDateTime modified;
        int64_t size = 0;
        DesignThumbnail thumbnail;
        uint64_t stamp = 0;
    };

    int m_capacity;
    uint64_t m_nextStamp = 0;
    QHash<QString, Entry> m_entries;
};

// Reads the thumbnails of a list of files one after another on a worker thread, so a window stays
// responsive while a large folder is listed. Each result goes to `deliver`, called on the worker thread
// (hand it on to the window's thread there); `finished` is called last, also when the job was
// cancelled. Destroying the job cancels it and waits for the file being read.
class ThumbnailJob
{
public:
    struct Request
    {
        QString path;
        QDateTime modified;
        int64_t size = 0;
    };
    using Deliver = std::function<void(int index, const Request &request, DesignThumbnail thumbnail)>;

    ThumbnailJob(std::vector<Request> requests, bool withPicture, const MachineDefaults &defaults, Deliver deliver,
                 std::function<void()> finished);
    ~ThumbnailJob();
    ThumbnailJob(const ThumbnailJob &) = delete;
    ThumbnailJob &operator=(const ThumbnailJob &) = delete;

    void Cancel() { m_cancel = true; }

private:
    std::atomic<bool> m_cancel {false};
    std::thread m_thread;
};

} // namespace wc
