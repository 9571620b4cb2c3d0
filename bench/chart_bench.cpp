// Drawing of the lapping chart: a full redraw of the visible chart as the window makes it on every
// scroll, drag and edit, and the whole chart picture of a design as printing and --chart make it.
#include "document/texlayer.h"
#include "lapping/chartdraw.h"
#include "lapping/chartview.h"

#include <benchmark/benchmark.h>

namespace {

// Seven bars with the usual lappings (tricot, cord, satin, velvet, pillar, laid-in, atlas) on
// threadings of 1 to 4 needles, seven yarns, 480 courses.
wc::TexLayer SevenBarDesign(int courses, bool repeated)
{
    const std::vector<std::vector<wc::ChainLink>> lappings = {
        {{1, 0, 0}, {1, 2, 0}}, // tricot
        {{1, 0, 0}, {3, 4, 0}}, // cord
        {{1, 0, 0}, {4, 5, 0}}, // satin
        {{1, 0, 0}, {5, 6, 0}}, // velvet
        {{0, 1, 0}, {1, 0, 0}}, // pillar
        {{0, 0, 0}, {4, 4, 0}}, // laid in
        {{1, 0, 0}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0}, {4, 3, 0}, {3, 2, 0}, {2, 1, 0}, {1, 0, 0}}, // atlas
    };
    wc::TexLayer doc;
    for (int i = 1; i < 7; ++i) {
        doc.yarns.emplace_back();
        doc.yarns.back().color = 0x203040 * (i + 1) & 0xFFFFFF;
    }
    for (int b = 0; b < 7; ++b) {
        doc.AddBar();
        wc::Tex &bar = doc.bars.back();
        bar.threading = {{b, 1 + b % 3, true, false}, {b, 1, false, false}};
        bar.repeatInChart = repeated;
        bar.shift = b;
    }
    doc.SetCourses(courses);
    for (int b = 0; b < 7; ++b) {
        std::vector<wc::ChainLink> &chain = doc.bars[static_cast<size_t>(b)].chain;
        const std::vector<wc::ChainLink> &lapping = lappings[static_cast<size_t>(b)];
        for (size_t c = 0; c < chain.size(); ++c)
            chain[c] = lapping[c % lapping.size()];
    }
    return doc;
}

QImage CellPicture()
{
    QImage cell(wc::kChartCellPictureSide, wc::kChartCellPictureSide, QImage::Format_BGR888);
    cell.fill(Qt::black);
    for (int i = 0; i < cell.width(); ++i) {
        cell.setPixelColor(cell.width() - 1, i, QColor(72, 72, 72));
        cell.setPixelColor(i, cell.height() - 1, QColor(72, 72, 72));
    }
    return cell;
}

// Argument: 0 every bar drawn once, 1 every bar repeated across the chart (one line per threaded
// needle: the heaviest redraw).
void BM_RedrawVisibleChart(benchmark::State &state)
{
    const bool repeated = state.range(0) != 0;
    const int courses = 480;
    wc::TexLayer doc = SevenBarDesign(courses, repeated);
    const int cell = wc::ChartCellSize(4);
    const QImage background = wc::BuildChartBackground(CellPicture(), cell, cell, 150, courses);
    const QSize window(1600, 1000);
    const wc::ChartScroll range
        = wc::ChartScrollRange(wc::ChartPixelWidth(cell, 150), wc::ChartPixelHeight(cell, courses), window);
    QImage picture(window, QImage::Format_BGR888);
    int64_t step = 0;
    for (auto _ : state) {
        // Scrolled a little every redraw, as when the chart is dragged.
        const wc::ChartView view = wc::ChartViewAt(cell, cell, courses, range, range.maxX - (step * 7) % 1400,
                                                   range.maxY - (step * 13) % 8000);
        wc::RenderChart(doc, picture, background, view);
        benchmark::DoNotOptimize(picture.constBits());
        ++step;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(window.width()) * window.height());
}
BENCHMARK(BM_RedrawVisibleChart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole chart of a 480-course design at zoom 4: 3000 x 9600 pixels.
void BM_FullChartImage(benchmark::State &state)
{
    const bool repeated = state.range(0) != 0;
    wc::TexLayer doc = SevenBarDesign(480, repeated);
    wc::ChartImageSettings settings;
    settings.zoom = 4;
    settings.courses = 480;
    settings.cellPicture = CellPicture();
    int64_t pixels = 0;
    for (auto _ : state) {
        const QImage picture = wc::ChartFullImage(doc, settings);
        if (picture.isNull())
            state.SkipWithError("no picture");
        pixels += int64_t(picture.width()) * picture.height();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.SetItemsProcessed(pixels);
}
BENCHMARK(BM_FullChartImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
