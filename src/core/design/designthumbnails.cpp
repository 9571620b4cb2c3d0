/*
 * Reads a design file's header and, when asked, its preview into a thumbnail. Keeps thumbnails per
 * path in a bounded cache that trusts an entry only while the file's size and modification time
 * are unchanged, and reads lists of files on a worker thread. A job reads its requests in order,
 * hands each result to the deliver callback and then calls finished. A shared atomic flag stops
 * the job between files.
 */
#include "design/designthumbnails.h"

#include "design/designfile.h"

#include <algorithm>
#include <new>

namespace wc {

DesignThumbnail ReadDesignThumbnail(const QString &path, bool withPicture, const MachineDefaults &defaults)
{
    DesignThumbnail thumbnail;
    thumbnail.withPicture = withPicture;
    MainData header;
    QImage preview;
    thumbnail.readable = ReadHeaderPreview(path, withPicture ? &preview : nullptr, &header, defaults);
    if (!thumbnail.readable)
        return thumbnail;
    thumbnail.remarkHead = header.remarkHead;
    // A preview that already has the listing size is only converted to BGR888; a preview of any
    // other size is redrawn by MakePreview.
    if (withPicture) {
        // The listing shows every preview on a white 80 x 100 canvas.
        thumbnail.picture = preview.size() == QSize(DesignFile::PreviewWidth, DesignFile::PreviewHeight)
            ? preview.convertToFormat(QImage::Format_BGR888)
            : MakePreview(preview);
    }
    return thumbnail;
}

const DesignThumbnail *DesignThumbnailCache::Find(const QString &path, const QDateTime &modified, int64_t size,
                                                  bool needPicture) const
{
    const auto it = m_entries.constFind(path);
    if (it == m_entries.constEnd() || it->modified != modified || it->size != size)
        return nullptr;
    if (needPicture && !it->thumbnail.withPicture)
        return nullptr;
    return &it->thumbnail;
}

void DesignThumbnailCache::Store(const QString &path, const QDateTime &modified, int64_t size,
                                 DesignThumbnail thumbnail)
{
    // Eviction happens only when a new path would pass the capacity, and the oldest entry is the
    // one with the lowest stamp, found by a linear scan. Storing a path that is already held
    // replaces its entry with a fresh stamp and removes nothing.
    if (!m_entries.contains(path) && m_entries.size() >= m_capacity) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->stamp < oldest->stamp)
                oldest = it;
        m_entries.erase(oldest);
    }
    m_entries.insert(path, Entry {modified, size, std::move(thumbnail), m_nextStamp++});
}

ThumbnailJob::ThumbnailJob(std::vector<Request> requests, bool withPicture, const MachineDefaults &defaults,
                           Deliver deliver, std::function<void()> finished)
{
    m_thread = std::thread([this, requests = std::move(requests), withPicture, defaults,
                            deliver = std::move(deliver), finished = std::move(finished)] {
        // The flag is checked before each file, so a file that is already being read is read to
        // its end.
        for (size_t i = 0; i < requests.size() && !m_cancel; ++i) {
            DesignThumbnail thumbnail;
            try {
                thumbnail = ReadDesignThumbnail(requests[i].path, withPicture, defaults);
            } catch (const std::bad_alloc &) {
                // A file too large to read shows without a preview.
                thumbnail = DesignThumbnail {};
            }
            // A file that finishes after cancellation is not delivered.
            if (deliver && !m_cancel)
                deliver(static_cast<int>(i), requests[i], std::move(thumbnail));
        }
        // This runs on the worker thread, after cancellation too.
        if (finished)
            finished();
    });
}

ThumbnailJob::~ThumbnailJob()
{
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace wc
