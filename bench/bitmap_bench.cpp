// Throughput of the bitmap class: scaling pictures and writing / reading stored blocks, in bytes of
// picture per second.

#include "imaging/compress.h"
#include "imaging/lmmemory.h"
#include "shell/binaryio.h"
#include "shell/random.h"

#include <benchmark/benchmark.h>

namespace {

// A picture like a simulated fabric: a repeating loop pattern with some noise, so that it compresses
// about as well as the real thing.
void MakeFabric(wc::TLumoraBitmap &picture, int width, int height)
{
    // Depth 24 gives three bytes per pixel, which the writes at 3 * x, 3 * x + 1 and 3 * x + 2
    // depend on.
    picture.Create(width, height, {}, 24);
    // A fixed seed makes the same picture on every run, so stored sizes and timings can be
    // compared between runs.
    wc::Random random(3);
    for (int y = 0; y < height; ++y) {
        uchar *row = picture.Image().scanLine(y);
        for (int x = 0; x < width; ++x) {
            // The loop term ranges over 0 to 159 before the noise: at x = 10, y = 5 it is (10 * 5)
            // % 160 = 50.
            const int shade = ((x % 24) * (y % 16)) % 160 + random.Below(8);
            row[3 * x] = uchar(60 + shade / 2);
            row[3 * x + 1] = uchar(40 + shade / 3);
            row[3 * x + 2] = uchar(90 + shade / 2);
        }
    }
}

void StretchPicture(benchmark::State &state, bool resample)
{
    wc::TLumoraBitmap source;
    MakeFabric(source, 2000, 1500);
    const int width = int(state.range(0));
    // The target keeps a 4:3 shape: argument 80 gives 80 x 60, and 4000 gives 4000 x 3000.
    const int height = width * 3 / 4;
    wc::TLumoraBitmap target;
    for (auto _ : state) {
        // The target is freed and created again in each iteration, so the timing includes
        // allocating it.
        target.FreeImage();
        target.Create(width, height, {}, 24);
        target.StretchDraw(target.Image().rect(), source, source.Image().rect(), resample);
        benchmark::DoNotOptimize(target.Image().constBits());
    }
    // Throughput counts the target's bytes, not the source's.
    state.SetBytesProcessed(int64_t(state.iterations()) * target.BlockSize());
}

void BM_StretchNearest(benchmark::State &state)
{
    StretchPicture(state, false);
}
BENCHMARK(BM_StretchNearest)->Arg(80)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_StretchResample(benchmark::State &state)
{
    StretchPicture(state, true);
}
BENCHMARK(BM_StretchResample)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

void BM_BlockWrite(benchmark::State &state)
{
    wc::TLumoraBitmap picture;
    MakeFabric(picture, 2000, 1500);
    const int mode = int(state.range(0));
    int64_t written = 0;
    for (auto _ : state) {
        wc::BinaryWriter out;
        picture.WriteToFile(out, mode);
        // Only the size from the last iteration is kept; it feeds the stored% counter.
        written = out.Pos();
        benchmark::DoNotOptimize(out.Buffer().constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * picture.BlockSize());
    // For example, 1.8 MB written from a 9 MB block reports 20.
    state.counters["stored%"] = 100.0 * double(written) / double(picture.BlockSize());
}
BENCHMARK(BM_BlockWrite)->Arg(wc::kBlockPlain)->Arg(wc::kBlockCompressed)->Unit(benchmark::kMillisecond);

void BM_BlockRead(benchmark::State &state)
{
    wc::TLumoraBitmap picture;
    MakeFabric(picture, 2000, 1500);
    const int mode = int(state.range(0));
    wc::BinaryWriter out;
    picture.WriteToFile(out, mode);
    const QByteArray bytes = out.Buffer();
    wc::TLumoraBitmap target;
    // The target is made once, before the loop, so the loop times only the reading.
    target.Create(2000, 1500, {}, 24);
    for (auto _ : state) {
        // A fresh reader in each iteration reads the same stored bytes from their start.
        wc::BinaryReader in(bytes);
        if (!target.ReadFromFile(in, mode))
            state.SkipWithError("block did not read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * picture.BlockSize());
}
BENCHMARK(BM_BlockRead)->Arg(wc::kBlockPlain)->Arg(wc::kBlockCompressed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
