// Making yarn images: a four-ply yarn of ten inches with hair (goal: well under 50 ms a Make), and the
// longest repeat the yarn design window allows, with the peak memory of the process.

#include "shell/random.h"
#include "yarn/yarnmake.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Four 75 Denier plies (plain, melange, rainbow, plain) twisted at 6 TPI into a 300 Denier yarn with hair:
// drawn 8 times larger (12800 pixels for ten inches), the plies as beads.
wc::TYarnData FourPlyYarn(int16_t lengthDots)
{
    using namespace wc;
    TYarnData yarn;
    yarn.unit = CountUnit::Denier;
    yarn.totalCount = 300;
    yarn.SetTwistByTpi(6);
    yarn.length = lengthDots;
    yarn.hairEffect = 1;
    const RGBQuad colors[] = {RGBQuad::FromRGB(200, 40, 40), RGBQuad::FromRGB(40, 60, 190),
                              RGBQuad::FromRGB(230, 200, 40), RGBQuad::FromRGB(30, 140, 60)};
    const uint8_t types[] = {YarnNormal, YarnMelange, YarnRainbow, YarnNormal};
    for (int i = 0; i < 4; ++i) {
        TInfor ply;
        ply.unit = CountUnit::Denier;
        ply.count = 75;
        ply.yarnType = types[i];
        ply.SetTwistByTpi(5 + i);
        ply.colorCount = types[i] == YarnNormal ? 1 : 3;
        for (int k = 0; k < 3; ++k)
            ply.colors[size_t(k)] = colors[(i + k) % 4];
        if (types[i] != YarnNormal)
            ply.segments = {{0, 40}, {1, 30}, {2, 30}};
        ply.segmentCount = int32_t(ply.segments.size());
        yarn.plies.push_back(ply);
    }
    yarn.plyCount = 4;
    return yarn;
}

void Make(benchmark::State &state, int16_t lengthDots)
{
    const wc::TYarnData yarn = FourPlyYarn(lengthDots);
    wc::Random random(1);
    int64_t pixels = 0;
    for (auto _ : state) {
        wc::YarnImages images;
        if (wc::MakeYarnImages(yarn, random, &images) != wc::YarnMakeStatus::Ok) {
            state.SkipWithError("Make failed");
            return;
        }
        pixels += int64_t(images.full.width()) * images.full.height();
        benchmark::DoNotOptimize(images.full.constBits());
    }
    const wc::YarnGeometry geometry = wc::ComputeYarnGeometry(yarn);
    state.counters["pixels/s"] = benchmark::Counter(double(pixels), benchmark::Counter::kIsRate);
    state.counters["width"] = double(geometry.width);
    state.counters["estimate_MB"] = double(wc::EstimateYarnMakeBytes(geometry)) / (1 << 20);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_MakeFourPlyTenInchesWithHair(benchmark::State &state)
{
    Make(state, 1600);
}
BENCHMARK(BM_MakeFourPlyTenInchesWithHair)->Unit(benchmark::kMillisecond);

// 32767 dots (204.8 inches), the longest repeat the length box takes.
void BM_MakeLongestRepeat(benchmark::State &state)
{
    Make(state, 32767);
}
BENCHMARK(BM_MakeLongestRepeat)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
