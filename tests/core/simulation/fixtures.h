#pragma once

#include "document/texlayer.h"
#include "lapping/guidebar.h"

#include <QImage>

#include <array>
#include <utility>
#include <vector>

namespace wc::test {

using Lapping = std::vector<std::pair<int32_t, int32_t>>;

// A design of the given bars (lapping repeated over `courses`), each fully threaded with its own yarn
// unless a threading is given.
struct SmallDesign
{
    MainData mainData;
    TexLayer document;
    GuideBarData guideBars;

    SmallDesign(std::vector<Lapping> laps, int32_t courses, int32_t needles)
    {
        mainData.bars = static_cast<int32_t>(laps.size());
        mainData.courses = courses;
        document.yarns.clear();
        for (size_t b = 0; b < laps.size(); ++b) {
            document.AddBar();
            Yarn yarn;
            yarn.color = 0x0000FF << (8 * (b % 3)); // red, green, blue
            document.yarns.push_back(yarn);
        }
        document.SetCourses(courses);
        for (size_t b = 0; b < laps.size(); ++b) {
            Tex &bar = document.bars[b];
            for (size_t c = 0; c < bar.chain.size(); ++c) {
                const auto &[from, to] = laps[b][c % laps[b].size()];
                bar.chain[c] = ChainLink {from, to, 0};
            }
            bar.RecomputeExits();
            bar.threading = {WaleState {static_cast<int32_t>(b), 1, true, false}};
        }
        document.completeNeedlesAuto = 0;
        document.completeNeedles = needles;
    }
    Tex &Bar(size_t b) { return document.bars[b]; }
};

inline const std::array<bool, kMaxBars> kNoFlags {};

inline std::array<bool, kMaxBars> FlagBar(int32_t bar)
{
    std::array<bool, kMaxBars> flags {};
    flags[static_cast<size_t>(bar)] = true;
    return flags;
}

// Blue, green, red of a pixel of a 24-bit picture.
struct Bgr
{
    int b, g, r;
    friend bool operator==(const Bgr &, const Bgr &) = default;
};

inline Bgr PixelAt(const QImage &image, int x, int y)
{
    const uchar *p = image.constScanLine(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

} // namespace wc::test
