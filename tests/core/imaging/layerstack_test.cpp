/*
 * Tests the layer stack: how layers are added, limited, shown, hidden, resized and composed.
 * BuildStack makes small one-row stacks in which each layer is opaque over its own two columns.
 * For each active layer, Composed reads the stack's own ComposeWindow output and Reference
 * recomputes the expected result bottom up from the layers' images and masks, so the two must
 * match. Other tests check the pictures the stack keeps around the active layer: when it points
 * straight at a neighbour layer ("borrowed") and when it builds its own composite, plus how
 * SetIndex moves the selection. The last tests cover palette layers, the byte-level masked combine
 * and refusal without a picture.
 */
#include "imaging/layerstack.h"

#include <gtest/gtest.h>

#include <vector>

namespace wc {
namespace {

// Six columns leave room for layer i's opaque columns i and i + 1 up to five layers: layer 4
// covers columns 4 and 5.
constexpr int kWidth = 6;
const uint32_t kWhite = ColourValue(255, 255, 255);

// Gives each layer its own colour that stays within a byte for the layers used here, e.g. layer 0
// gives (10, 200, 5) and layer 2 gives (90, 140, 45).
uint32_t LayerColour(int layer)
{
    return ColourValue(uint8_t(10 + 40 * layer), uint8_t(200 - 30 * layer), uint8_t(5 + 20 * layer));
}

// Unpacks a colour value with red in the low byte and blue in bits 16–23 into a QRgb, so
// expectations compare in the same form as composed pixels.
QRgb Rgb(uint32_t colour)
{
    return qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

// A stack of `layers` layers, kWidth × 1 pixels, each filled with its own colour; layer i ≥ 1 is
// opaque at columns i and i + 1 only.
void BuildStack(TLmLayerStack &stack, int layers)
{
    ASSERT_TRUE(stack.ActiveImage().Create(kWidth, 1, {}, 24));
    stack.ActiveImage().Fill(LayerColour(0));
    for (int i = 1; i < layers; ++i) {
        ASSERT_TRUE(stack.AddLayer(QStringLiteral("L%1").arg(i), kWidth, 1, 24, LayerColour(i)));
        // A new layer's mask starts white (transparent), so clearing it to 0 over columns i to i +
        // 1 (right edge exclusive) makes only those two columns opaque.
        stack.Layer(i)->mask.FillRect(0, i, 0, i + 2, 1);
    }
    // AddLayer makes each new layer active, so the bottom layer is made active again before the
    // tests choose their own.
    stack.SetIndex(0);
    stack.MakeBeforeBitmap();
}

// Every visible layer composed over the bottom one, bottom up, as a user sees the stack.
std::vector<QRgb> Reference(const TLmLayerStack &stack)
{
    // Later layers overwrite earlier ones where they are opaque. With 3 layers the row is layer 0,
    // 1, 2, 2, 0, 0: column 2 goes to layer 2 because it lies above layer 1.
    std::vector<QRgb> pixels(kWidth, qRgb(255, 255, 255));
    for (int i = 0; i < stack.LayerCount(); ++i) {
        const TLmLayer &layer = *stack.Layer(i);
        if (!layer.visible)
            continue;
        for (int x = 0; x < kWidth; ++x) {
            // A pixel is opaque when the layer has no mask or its mask pixel is black; hidden
            // layers were skipped above.
            const bool opaque = !layer.hasMask || layer.mask.PixelAt(x, 0) == ColourValue(0, 0, 0);
            if (opaque)
                pixels[size_t(x)] = Rgb(layer.image.PixelAt(x, 0));
        }
    }
    return pixels;
}

std::vector<QRgb> Composed(const TLmLayerStack &stack)
{
    QImage out;
    // EXPECT rather than ASSERT because this helper returns a value, which gtest's fatal
    // assertions cannot do.
    EXPECT_TRUE(stack.ComposeWindow(QRect(0, 0, kWidth, 1), out));
    std::vector<QRgb> pixels;
    for (int x = 0; x < out.width(); ++x)
        pixels.push_back(out.pixel(x, 0) | 0xFF000000u);
    return pixels;
}

TEST(LayerStack, NewStackHasOneBackgroundLayerAndTheFirstAddedLayerIsTransparent)
{
    TLmLayerStack stack;
    ASSERT_EQ(stack.LayerCount(), 1);
    EXPECT_EQ(stack.ActiveIndex(), 0);
    EXPECT_EQ(stack.Layer(0)->name, QStringLiteral("Background"));
    EXPECT_EQ(stack.Layer(0)->hasMask, 0);
    EXPECT_EQ(stack.Layer(0)->visible, 1);
    // The background layer starts without a picture and without a mask, so ActiveMask is null
    // until a masked layer is active.
    EXPECT_FALSE(stack.ActiveImage().Allocated());
    EXPECT_EQ(stack.ActiveMask(), nullptr);

    ASSERT_TRUE(stack.ActiveImage().Create(kWidth, 1, {}, 24));
    stack.ActiveImage().Fill(LayerColour(0));
    ASSERT_TRUE(stack.AddLayer(QStringLiteral("Fancy"), kWidth, 1, 24, kWhite));
    EXPECT_EQ(stack.LayerCount(), 2);
    EXPECT_EQ(stack.ActiveIndex(), 1);
    ASSERT_NE(stack.ActiveMask(), nullptr);
    EXPECT_EQ(stack.ActiveMask()->BitsPerPixel(), 1);
    for (int x = 0; x < kWidth; ++x)
        EXPECT_EQ(stack.ActiveMask()->PixelAt(x, 0), kWhite);
    // With layer 1 active, the only layer below is used directly, and its white 1-bit mask lets
    // the background show through everywhere.
    EXPECT_TRUE(stack.LowerBorrowed());
    EXPECT_EQ(Composed(stack), std::vector<QRgb>(kWidth, Rgb(LayerColour(0))));
}

TEST(LayerStack, NinetyNineLayersAreTheMost)
{
    TLmLayerStack stack;
    for (int i = 1; i < TLmLayerStack::kMaxLayers; ++i)
        ASSERT_TRUE(stack.AddLayer(QStringLiteral("L"), 1, 1, 24, kWhite)) << i;
    // The loop adds kMaxLayers − 1 layers to the background one, reaching 99; the refused add
    // leaves both the count and the active index alone.
    EXPECT_EQ(stack.LayerCount(), 99);
    EXPECT_FALSE(stack.AddLayer(QStringLiteral("one too many"), 1, 1, 24, kWhite));
    EXPECT_EQ(stack.LayerCount(), 99);
    EXPECT_EQ(stack.ActiveIndex(), 98);
}

TEST(LayerStack, AddLayerRefusesSizesTheBitmapClassCannotHold)
{
    TLmLayerStack stack;
    const std::pair<int, int> sizes[]
        = {{0, 10},          {10, 0}, {-5, 10}, {10, -1}, {TLumoraBitmap::kMaxSide + 1, 1},
           {100000, 100000}, // 30 GB of pixels: refused before allocating
           {60000, 12000}, // 2.1 GB of 24-bit rows: beyond the bitmap class
           {40000, 10000}}; // 1.2 GB: with its composite beyond the stack
    // Every refused size must leave the stack exactly as it was: one layer, and that layer active.
    for (auto [w, h] : sizes) {
        EXPECT_FALSE(stack.AddLayer(QStringLiteral("x"), w, h, 24, kWhite)) << w << " x " << h;
        EXPECT_EQ(stack.LayerCount(), 1);
        EXPECT_EQ(stack.ActiveIndex(), 0);
    }
}

// Whichever layer is active, the three pictures painting combines give the stack as the user sees it.
TEST(LayerStack, CompositesOfMaskedLayersGiveTheStackForEveryActiveLayer)
{
    // Five layers is the most whose opaque columns fit in kWidth.
    for (int layers = 2; layers <= 5; ++layers) {
        TLmLayerStack stack;
        BuildStack(stack, layers);
        for (int active = 0; active < layers; ++active) {
            stack.SetIndex(active);
            EXPECT_EQ(Composed(stack), Reference(stack)) << layers << " layers, active " << active;
        }
    }
}

TEST(LayerStack, CompositesBorrowTheNeighbourLayersAndOwnTheRest)
{
    TLmLayerStack stack;
    BuildStack(stack, 4);
    stack.SetIndex(0);
    // The pattern checked here: no neighbour gives null, a single neighbour layer is used in
    // place, and two or more are combined into a picture the stack owns.
    EXPECT_EQ(stack.LowerComposite(), nullptr);
    EXPECT_FALSE(stack.UpperBorrowed());
    ASSERT_NE(stack.UpperImage(), nullptr);
    stack.SetIndex(1);
    EXPECT_EQ(stack.LowerComposite(), &stack.Layer(0)->image);
    EXPECT_FALSE(stack.UpperBorrowed());
    stack.SetIndex(2);
    EXPECT_FALSE(stack.LowerBorrowed());
    EXPECT_EQ(stack.UpperImage(), &stack.Layer(3)->image);
    EXPECT_EQ(stack.UpperMask(), &stack.Layer(3)->mask);
    stack.SetIndex(3);
    EXPECT_EQ(stack.UpperImage(), nullptr);
    ASSERT_NE(stack.LowerComposite(), nullptr);
    EXPECT_FALSE(stack.LowerBorrowed());
}

TEST(LayerStack, HiddenLayersLeaveTheComposites)
{
    TLmLayerStack stack;
    BuildStack(stack, 5);
    for (int active = 0; active < 5; ++active) {
        stack.SetIndex(active);
        // The layer hidden is never the active one: layer 3 while layer 2 is active, layer 2
        // otherwise; both are shown again before the next round.
        stack.SetVisible(active == 2 ? 3 : 2, false);
        EXPECT_EQ(Composed(stack), Reference(stack)) << "active " << active;
        stack.SetVisible(2, true);
        stack.SetVisible(3, true);
    }
    // The hidden top layer is not borrowed: its neighbour below shows nothing of it.
    stack.SetIndex(3);
    stack.SetVisible(4, false);
    // With layer 4 hidden, nothing visible lies above layer 3, so there is no upper picture at
    // all.
    EXPECT_EQ(stack.UpperImage(), nullptr);
}

TEST(LayerStack, PaintingTheUpperLayerShowsWhereItsMaskIsCleared)
{
    TLmLayerStack stack;
    ASSERT_TRUE(stack.ActiveImage().Create(kWidth, 1, {}, 24));
    stack.ActiveImage().Fill(LayerColour(0));
    ASSERT_TRUE(stack.AddLayer(QStringLiteral("Fancy"), kWidth, 1, 24, kWhite));
    stack.SetIndex(0);

    // The windows paint into the upper layer while the bottom one stays active: no rebuild needed.
    TLmLayer &fancy = *stack.Layer(1);
    const uint32_t pen = ColourValue(9, 99, 199);
    // Pen over columns 2–3, mask cleared at column 2 only. Only column 2 shows the pen; column 3
    // keeps the background because its mask is still white.
    fancy.image.FillRect(pen, 2, 0, 4, 1);
    fancy.mask.FillRect(0, 2, 0, 3, 1); // column 3 painted, but its mask bit left white
    const std::vector<QRgb> pixels = Composed(stack);
    EXPECT_EQ(pixels[2], Rgb(pen));
    EXPECT_EQ(pixels[3], Rgb(LayerColour(0)));
    EXPECT_EQ(pixels[0], Rgb(LayerColour(0)));
}

TEST(LayerStack, LowerCompositeStartsFromTheBackgroundColour)
{
    TLmLayerStack stack;
    BuildStack(stack, 3);
    const uint32_t background = ColourValue(1, 2, 3);
    stack.SetBackgroundColor(background);
    // With layer 0 hidden, column 0 has no visible opaque layer and must show the background
    // colour; columns 1 and 2 still show layers 1 and 2.
    stack.SetVisible(0, false);
    stack.SetIndex(2);
    const std::vector<QRgb> pixels = Composed(stack);
    EXPECT_EQ(pixels[0], Rgb(background));
    EXPECT_EQ(pixels[1], Rgb(LayerColour(1)));
    EXPECT_EQ(pixels[2], Rgb(LayerColour(2)));
}

TEST(LayerStack, SetIndexIgnoresTheActiveLayerAndIndexesOutOfRangeAndCarriesTheSelection)
{
    TLmLayerStack stack;
    BuildStack(stack, 3);
    stack.SetIndex(1);
    const QRegion selection(1, 0, 3, 1);
    stack.ActiveImage().SetRegion(selection);
    int changes = 0;
    stack.OnActiveImageChange = [&] { ++changes; };
    // The active index itself and every index outside 0–2 are ignored, and none of them raises
    // OnActiveImageChange.
    for (const int index : {1, -1, 3, 99, 100, -1000}) {
        stack.SetIndex(index);
        EXPECT_EQ(stack.ActiveIndex(), 1) << index;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(stack.Layer(-1), nullptr);
    EXPECT_EQ(stack.Layer(3), nullptr);
    // An out-of-range layer in SetVisible is simply tolerated.
    stack.SetVisible(7, false);

    // Layer 2's own region is replaced by the selection carried over from layer 1.
    stack.Layer(2)->image.SetRegion(QRegion(0, 0, 1, 1));
    stack.SetIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(stack.ActiveImage().TakeRegion(false), selection);
    // Without a selection on the layer left, the new one has none either.
    stack.ActiveImage().RemoveRegion();
    stack.Layer(0)->image.SetRegion(QRegion(0, 0, 2, 1));
    stack.SetIndex(0);
    EXPECT_FALSE(stack.ActiveImage().HasRegion());
}

TEST(LayerStack, ResizeLayerResizesEveryPictureAndKeepsNewMaskAreaTransparent)
{
    TLmLayerStack stack;
    BuildStack(stack, 4);
    stack.SetIndex(0);
    // New area gets the fill colour (7, 7, 7), old pixels stay at the top left, and every mask's
    // new area is white, i.e. transparent.
    ASSERT_TRUE(stack.ResizeLayer(9, 3, ColourValue(7, 7, 7)));
    for (int i = 0; i < 4; ++i) {
        const TLmLayer &layer = *stack.Layer(i);
        EXPECT_EQ(layer.image.Width(), 9);
        EXPECT_EQ(layer.image.Height(), 3);
        EXPECT_EQ(layer.image.PixelAt(8, 2), ColourValue(7, 7, 7));
        EXPECT_EQ(layer.image.PixelAt(0, 0), LayerColour(i));
        if (layer.hasMask) {
            EXPECT_EQ(layer.mask.Width(), 9);
            EXPECT_EQ(layer.mask.PixelAt(8, 2), kWhite);
        }
    }
    // The stack's own upper composite for active layer 0 is resized with the layers.
    ASSERT_NE(stack.UpperImage(), nullptr);
    EXPECT_EQ(stack.UpperImage()->Width(), 9);
    EXPECT_EQ(stack.UpperMask()->Height(), 3);

    for (auto [w, h] : {std::pair {0, 3}, {9, -2}, {TLumoraBitmap::kMaxSide + 1, 1}, {200000, 200000}}) {
        EXPECT_FALSE(stack.ResizeLayer(w, h, 0)) << w << " x " << h;
        EXPECT_EQ(stack.Layer(2)->image.Width(), 9);
    }
}

TEST(LayerStack, PaletteLayersComposeByIndexWithAMaskOfIndex255)
{
    std::vector<RgbQuad> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[size_t(i)] = RgbQuad {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    TLmLayerStack stack;
    ASSERT_TRUE(stack.ActiveImage().Create(kWidth, 1, palette, 8));
    // kPaletteIndexFlag marks the value as a palette index: the bottom layer is index 3 and the
    // new layer index 40.
    stack.ActiveImage().Fill(kPaletteIndexFlag | 3);
    ASSERT_TRUE(stack.AddLayer(QStringLiteral("Fancy"), kWidth, 1, 8, kPaletteIndexFlag | 40, palette));
    TLmLayer &fancy = *stack.Layer(1);
    EXPECT_EQ(fancy.image.BitsPerPixel(), 8);
    EXPECT_EQ(fancy.mask.BitsPerPixel(), 8);
    // An 8-bit layer's mask marks transparency with index 255; clearing it at column 4 below makes
    // only that column show index 40.
    EXPECT_EQ(fancy.mask.PixelAt(0, 0), 255u);
    EXPECT_EQ(stack.Palette()[7], palette[7]);
    fancy.mask.FillRect(kPaletteIndexFlag | 0, 4, 0, 5, 1);
    stack.SetIndex(0);

    QImage out;
    ASSERT_TRUE(stack.ComposeWindow(QRect(0, 0, kWidth, 1), out));
    ASSERT_EQ(out.format(), QImage::Format_Indexed8);
    EXPECT_EQ(out.pixelIndex(0, 0), 3);
    EXPECT_EQ(out.pixelIndex(4, 0), 40);
}

TEST(LayerStack, MaskBytesCombineBitByBit)
{
    // (dest AND mask) OR (picture AND NOT mask) on every byte, also for masks that are neither black
    // nor white.
    QImage dest(2, 1, QImage::Format_BGR888);
    dest.fill(QColor(0xAA, 0xAA, 0xAA));
    QImage picture(2, 1, QImage::Format_BGR888);
    picture.fill(QColor(0x55, 0x55, 0x55));
    QImage mask(2, 1, QImage::Format_Indexed8);
    mask.setColorCount(256);
    mask.setPixel(0, 0, 0x0F);
    mask.setPixel(1, 0, 0xFF);
    // Column 0: (0xAA AND 0x0F) OR (0x55 AND 0xF0) = 0x0A OR 0x50 = 0x5A. Column 1's mask 0xFF
    // keeps the destination.
    ComposeMasked(dest, 0, 0, picture, &mask, 0, 0, 2, 1);
    EXPECT_EQ(QRgb(dest.pixel(0, 0)), qRgb(0x5A, 0x5A, 0x5A));
    EXPECT_EQ(QRgb(dest.pixel(1, 0)), qRgb(0xAA, 0xAA, 0xAA));

    // Blocks are clipped to every picture, also with negative offsets.
    ComposeMasked(dest, -1, 0, picture, nullptr, 0, 0, 5, 1);
    EXPECT_EQ(QRgb(dest.pixel(0, 0)), qRgb(0x55, 0x55, 0x55));
    EXPECT_EQ(QRgb(dest.pixel(1, 0)), qRgb(0xAA, 0xAA, 0xAA));
}

TEST(LayerStack, NothingIsComposedWithoutAnActivePicture)
{
    TLmLayerStack stack;
    QImage out(3, 3, QImage::Format_BGR888);
    EXPECT_FALSE(stack.ComposeWindow(QRect(0, 0, 3, 3), out));
    // A failed compose also empties the output picture it was given.
    EXPECT_TRUE(out.isNull());
    QImage scratch;
    QImage surface;
    EXPECT_FALSE(stack.RenderView(LmView {QSize(50, 50), QSize(0, 0), 1, 1, 0, 0}, scratch, surface));
    ASSERT_TRUE(stack.ActiveImage().Create(4, 4, {}, 24));
    // A window reaching past the 4 × 4 picture is refused rather than clipped.
    EXPECT_FALSE(stack.ComposeWindow(QRect(2, 2, 4, 4), out)); // a window beyond the picture
}

} // namespace
} // namespace wc
