// Speed of the layered canvas of the yarn windows: one repaint of a 1600 x 1000 view of a
// 20000 x 2000 picture of 3 layers at zoom 4 (milliseconds per repaint, screen pixels per second) -
// composing the visible window of the layers, stretching it to the view, the grid, and copying the
// result to a window-sized screen buffer. Only the visible part is touched, so the position in the
// picture must not matter. Also the rebuild of the composites when the active layer changes.

#include "imaging/imageview.h"
#include "imaging/layerstack.h"

#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 20000;
constexpr int kHeight = 2000;
const QSize kView(1600, 1000);

// The bottom picture has a pattern of its own; the two layers above are opaque in stripes and blocks,
// so that every composition step has pixels to combine.
wc::TLmLayerStack &Stack()
{
    static wc::TLmLayerStack *stack = [] {
        auto *s = new wc::TLmLayerStack;
        wc::TLumoraBitmap &bottom = s->ActiveImage();
        bottom.Create(kWidth, kHeight, {}, 24);
        for (int y = 0; y < kHeight; ++y) {
            uchar *row = bottom.Image().scanLine(y);
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = static_cast<uchar>(x ^ y);
        }
        s->AddLayer(QStringLiteral("Fancy"), kWidth, kHeight, 24, wc::ColourValue(255, 255, 255));
        wc::TLmLayer &fancy = *s->Layer(1);
        for (int x = 0; x < kWidth; x += 16) {
            fancy.image.FillRect(wc::ColourValue(200, 40, 40), x, 0, x + 5, kHeight);
            fancy.mask.FillRect(0, x, 0, x + 5, kHeight);
        }
        s->AddLayer(QStringLiteral("Marks"), kWidth, kHeight, 24, wc::ColourValue(255, 255, 255));
        wc::TLmLayer &marks = *s->Layer(2);
        for (int y = 0; y < kHeight; y += 40) {
            marks.image.FillRect(wc::ColourValue(20, 20, 220), 0, y, kWidth, y + 9);
            marks.mask.FillRect(0, 0, y, kWidth, y + 9);
        }
        s->SetIndex(0);
        return s;
    }();
    return *stack;
}

void Repaint(benchmark::State &state, QPoint position, bool grid)
{
    wc::TLmLayerStack &stack = Stack();
    wc::LmView view {kView, QSize(kWidth, kHeight), 4, 1, 0, 0};
    const QPoint clamped = view.ClampedPosition(position);
    view.x = clamped.x();
    view.y = clamped.y();
    wc::LmGrid settings;
    settings.visible = grid;
    settings.gapX = settings.gapY = 2;
    QImage window;
    QImage surface;
    // What a window's backing store is on the desktop.
    QImage screen(kView, QImage::Format_RGB32);
    for (auto _ : state) {
        if (!stack.RenderView(view, window, surface)) {
            state.SkipWithError("nothing painted");
            break;
        }
        wc::DrawGrid(surface, view, settings);
        QPainter painter(&screen);
        painter.drawImage(0, 0, surface);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.counters["screen_pixels/s"]
        = benchmark::Counter(double(kView.width()) * kView.height(), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CanvasRepaintTopLeft(benchmark::State &state)
{
    Repaint(state, QPoint(0, 0), false);
}
BENCHMARK(BM_CanvasRepaintTopLeft)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasRepaintScrolledToCorner(benchmark::State &state)
{
    Repaint(state, QPoint(kWidth, kHeight), false);
}
BENCHMARK(BM_CanvasRepaintScrolledToCorner)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasRepaintWithGrid(benchmark::State &state)
{
    Repaint(state, QPoint(kWidth / 2, kHeight / 2), true);
}
BENCHMARK(BM_CanvasRepaintWithGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

// Switching the active layer rebuilds the composites over the whole picture.
void BM_CanvasSwitchActiveLayer(benchmark::State &state)
{
    wc::TLmLayerStack &stack = Stack();
    int index = 0;
    for (auto _ : state) {
        index = (index + 1) % stack.LayerCount();
        stack.SetIndex(index);
    }
    stack.SetIndex(0);
    state.counters["picture_pixels/s"]
        = benchmark::Counter(double(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CanvasSwitchActiveLayer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
