/*
 * Tests reading the remark head and preview picture of design files, a bounded cache of those
 * results, and a background job that reads many files. The reader must handle current saves and
 * the older layout that LegacyFixture builds, and mark non-designs unreadable. A cache entry is
 * keyed on path, modification time and size, and the cache drops its oldest entry when full. The
 * job reports each result by its request index and calls its finish callback even when destroyed
 * early.
 */
#include "design/designthumbnails.h"

#include "core/design/legacyfixture.h"
#include "design/designfile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace wc {
namespace {

// The remark head and solid-colour picture are easy to recognise in a thumbnail.
DesignData WithPicture(const char *remark, QColor colour)
{
    DesignData d;
    d.Reset(MachineDefaults {});
    d.mainData.remarkHead = remark;
    d.picture = QImage(40, 30, QImage::Format_BGR888);
    d.picture.fill(colour);
    return d;
}

TEST(DesignThumbnails, HeaderAndPreviewOfEveryVersion)
{
    QTemporaryDir dir;
    const QString current = dir.filePath("current.trc");
    ASSERT_TRUE(SaveDesign(current, WithPicture("first line", Qt::red), 2));
    test::LegacyFixture old;
    old.picture = QImage(8, 8, QImage::Format_BGR888);
    old.picture.fill(Qt::blue);
    const QString legacy = dir.filePath("old.trc");
    ASSERT_TRUE(WriteFileAtomically(legacy, old.Bytes()));
    const QString junk = dir.filePath("junk.trc");
    ASSERT_TRUE(WriteFileAtomically(junk, "not a design"));

    // The second argument asks for the picture; the 40 by 30 picture comes back 80 by 100, and its
    // centre pixel keeps the fill colour.
    const DesignThumbnail a = ReadDesignThumbnail(current, true, MachineDefaults {});
    EXPECT_TRUE(a.readable);
    EXPECT_EQ(a.remarkHead, "first line");
    ASSERT_EQ(a.picture.size(), QSize(80, 100));
    EXPECT_EQ(a.picture.pixelColor(40, 50), QColor(Qt::red));

    const DesignThumbnail b = ReadDesignThumbnail(legacy, true, MachineDefaults {});
    EXPECT_TRUE(b.readable);
    // The legacy layout yields an empty remark head, but its picture is still found.
    EXPECT_EQ(b.remarkHead, "");
    EXPECT_EQ(b.picture.pixelColor(10, 10), QColor(Qt::blue));

    // With false the header is read, but no picture is returned.
    const DesignThumbnail c = ReadDesignThumbnail(current, false, MachineDefaults {});
    EXPECT_TRUE(c.readable);
    EXPECT_TRUE(c.picture.isNull());
    EXPECT_FALSE(ReadDesignThumbnail(junk, true, MachineDefaults {}).readable);
}

TEST(DesignThumbnails, CacheHoldsWhileTheFileIsUnchanged)
{
    DesignThumbnailCache cache(2);
    const QDateTime t1(QDate(2020, 1, 1), QTime(10, 0));
    const QDateTime t2 = t1.addSecs(1);
    DesignThumbnail withPicture;
    withPicture.withPicture = true;
    withPicture.remarkHead = "a";
    cache.Store("/d/a.trc", t1, 100, withPicture);
    ASSERT_NE(cache.Find("/d/a.trc", t1, 100, true), nullptr);
    EXPECT_EQ(cache.Find("/d/a.trc", t1, 100, true)->remarkHead, "a");
    // An entry matches only if path, time and size all equal what was stored; a change in any one
    // of them misses.
    EXPECT_EQ(cache.Find("/d/a.trc", t2, 100, false), nullptr); // written again since
    EXPECT_EQ(cache.Find("/d/a.trc", t1, 101, false), nullptr);
    EXPECT_EQ(cache.Find("/d/other.trc", t1, 100, false), nullptr);

    // An entry stored without its picture serves requests that do not want one, but misses for
    // those that do.
    cache.Store("/d/b.trc", t1, 1, DesignThumbnail {});
    EXPECT_NE(cache.Find("/d/b.trc", t1, 1, false), nullptr);
    EXPECT_EQ(cache.Find("/d/b.trc", t1, 1, true), nullptr); // read without its picture
    // Full: the oldest goes.
    cache.Store("/d/c.trc", t1, 1, DesignThumbnail {});
    EXPECT_EQ(cache.Count(), 2);
    // a.trc, stored earliest and found least recently, is the one evicted.
    EXPECT_EQ(cache.Find("/d/a.trc", t1, 100, false), nullptr);
}

TEST(DesignThumbnails, JobReadsEveryFileOnItsThread)
{
    QTemporaryDir dir;
    std::vector<ThumbnailJob::Request> requests;
    // Each file's remark is its index, so the callback's index can be checked against the content
    // it reports.
    for (int i = 0; i < 12; ++i) {
        const QString path = dir.filePath(QStringLiteral("d%1.trc").arg(i));
        ASSERT_TRUE(SaveDesign(path, WithPicture(std::to_string(i).c_str(), Qt::green), 0));
        requests.push_back({path, {}, 0});
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::vector<std::string> remarks(requests.size());
    {
        // The per-file callback may run on the job's thread, so writes to remarks go under the
        // mutex, and the finish callback wakes the waiting test.
        ThumbnailJob job(
            requests, true, MachineDefaults {},
            [&](int index, const ThumbnailJob::Request &, DesignThumbnail t) {
                std::lock_guard lock(mutex);
                remarks[static_cast<size_t>(index)] = t.remarkHead;
            },
            [&] {
                std::lock_guard lock(mutex);
                finished = true;
                done.notify_all();
            });
        // Waiting inside the block means the job is destroyed only after it reports finishing; the
        // 30-second limit keeps a hung job from stalling the test forever.
        std::unique_lock lock(mutex);
        ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(30), [&] { return finished; }));
    }
    for (size_t i = 0; i < remarks.size(); ++i)
        EXPECT_EQ(remarks[i], std::to_string(i));

    // A job destroyed at once stops early and still finishes.
    bool stopped = false;
    {
        // No per-file callback is given; destroying the job right away must still call the finish
        // callback before the destructor returns.
        ThumbnailJob job(requests, true, MachineDefaults {}, {}, [&] { stopped = true; });
    }
    EXPECT_TRUE(stopped);
}

} // namespace
} // namespace wc
