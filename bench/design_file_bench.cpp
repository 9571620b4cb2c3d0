// Open and save of a large design, and one undo snapshot of it.
#include "design/designfile.h"
#include "document/undo.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

#include <benchmark/benchmark.h>

namespace {

// 7 bars, 5000 courses, 7 yarns, a 960 x 640 simulated picture.
wc::DesignData LargeDesign()
{
    wc::MachineDefaults defaults;
    defaults.bars = 7;
    defaults.courses = 5000;
    wc::DesignData d;
    d.Reset(defaults);
    for (int i = 1; i < 7; ++i)
        d.document.yarns.emplace_back();
    for (int b = 0; b < 7; ++b) {
        wc::Tex &bar = d.document.bars[static_cast<size_t>(b)];
        bar.threading = {{b, 2, true, false}, {0, 1, false, false}};
        for (size_t c = 0; c < bar.chain.size(); ++c)
            bar.chain[c] = {int(c % 3), int((c + b) % 4), 1};
    }
    d.picture = QImage(960, 640, QImage::Format_BGR888);
    d.picture.fill(QColor(120, 80, 40));
    return d;
}

void BM_SaveDesign(benchmark::State &state)
{
    QTemporaryDir dir;
    const wc::DesignData design = LargeDesign();
    const QString path = dir.filePath(QStringLiteral("large.trc"));
    const auto mode = static_cast<uint8_t>(state.range(0));
    int64_t bytes = 0;
    for (auto _ : state) {
        if (!wc::SaveDesign(path, design, mode))
            state.SkipWithError("save failed");
        bytes += QFileInfo(path).size();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SaveDesign)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The simulated picture of a 7-bar, 5000-course design at zoom 4: 1230 x 41000 pixels of one repeat
// tile drawn with some grain, as the simulation tiles its repeat over the picture.
QImage LargeFabricPicture()
{
    QImage tile(123, 82, QImage::Format_BGR888);
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, QColor((x * 37 + y * 11) % 256, (x * x + y) % 200, (y * 29) % 256));
    QImage picture(1230, 41000, QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *from = tile.constScanLine(y % tile.height());
        uchar *to = picture.scanLine(y);
        for (int x = 0; x < picture.width(); x += tile.width())
            std::memcpy(to + x * 3, from, size_t(std::min(tile.width(), picture.width() - x)) * 3);
    }
    return picture;
}

// Saving the large picture in plain (0) and compressed (2) image mode: bytes of picture per second, and
// the size of the file.
void BM_SaveLargePicture(benchmark::State &state)
{
    QTemporaryDir dir;
    wc::DesignData design = LargeDesign();
    design.picture = LargeFabricPicture();
    const QString path = dir.filePath(QStringLiteral("large.trc"));
    const auto mode = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        if (!wc::SaveDesign(path, design, mode, [](int32_t) { return true; }))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(state.iterations() * design.picture.sizeInBytes());
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1 << 20);
}
BENCHMARK(BM_SaveLargePicture)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenDesign(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.trc"));
    wc::SaveDesign(path, LargeDesign(), static_cast<uint8_t>(state.range(0)));
    const int64_t size = QFileInfo(path).size();
    wc::DesignData design;
    for (auto _ : state) {
        if (wc::OpenDesign(path, &design, wc::MachineDefaults {}) != wc::OpenStatus::Ok)
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(design.document.bars.data());
    }
    state.SetBytesProcessed(size * state.iterations());
}
BENCHMARK(BM_OpenDesign)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_UndoSnapshot(benchmark::State &state)
{
    QTemporaryDir dir;
    wc::undodata undo(dir.path());
    const wc::DesignData design = LargeDesign();
    int steps = 0;
    for (auto _ : state) {
        if (!undo.Snapshot(design.document))
            state.SkipWithError("snapshot failed");
        // Keep the file from growing without bound.
        if (++steps % 50 == 0) {
            state.PauseTiming();
            undo.Clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

void BM_UndoStep(benchmark::State &state)
{
    QTemporaryDir dir;
    wc::undodata undo(dir.path());
    wc::DesignData design = LargeDesign();
    undo.Snapshot(design.document);
    for (auto _ : state) {
        // One undo and one redo: each writes one copy and reads one back.
        undo.Undo(design.document);
        undo.Redo(design.document);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
