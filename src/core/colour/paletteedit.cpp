/*
 * Builds the fallback and start-up palettes, merges another palette into the entries above the
 * used count, and keeps an undo stack of entry records. The caller snapshots an entry before each
 * edit, and Undo restores records newest first. While a restore runs, m_applying makes Snapshot
 * ignore any calls the restore callback causes.
 */
#include "colour/paletteedit.h"

#include <algorithm>

namespace wc {

TPalette BuiltInPalette()
{
    TPalette p;
    p.SetNormal(0, 0, 0, 0);
    p.SetNormal(1, 255, 255, 255);
    p.SetNormal(2, 0, 0, 0);
    p.SetNormal(255, 255, 255, 255);
    int entry = 3;
    // r × 51 steps each channel through 0, 51, … 255, filling the 216 entries 3 to 218.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p.SetNormal(entry++, uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51));
    // 36 greys strictly between black and white.
    for (int i = 1; entry <= 254; ++i, ++entry) {
        // This rounds i × 255 / 37. For i = 1 it gives 7 and for i = 36 it gives 248, so no grey
        // reaches black or white.
        const auto v = uint8_t((i * 255 + 18) / 37);
        p.SetNormal(entry, v, v, v);
    }
    p.useColor = 2;
    return p;
}

TPalette StartPalette(const QString &path, bool *fromFile)
{
    TPalette p;
    const bool read = p.LoadFromFile(path);
    if (fromFile)
        *fromFile = read;
    return read ? p : BuiltInPalette();
}

int MergePalette(TPalette &palette, const TPalette &other)
{
    // With a used count of 40, entries 41 to 250 receive the other palette's entries 2 to 211, 210
    // records in all. A used count of 250 or more skips the loop.
    const int first = std::max<int>(palette.useColor, 1) + 1;
    int copied = 0;
    for (int entry = first; entry <= kLastMergedEntry; ++entry, ++copied)
        palette.SetColorData(entry, other.GetColorData(2 + copied));
    // When nothing was copied, the used count is left unchanged.
    if (copied > 0)
        palette.useColor = uint16_t(kLastMergedEntry);
    return copied;
}

void PaletteUndoList::Snapshot(const TPalette &palette, int entry)
{
    // An out-of-range entry is ignored rather than clamped the way TPalette clamps indexes.
    if (m_applying || entry < 0 || entry >= TPalette::kSize)
        return;
    TColorData copy;
    copy.Copy(palette.GetColorData(entry));
    m_items.emplace_back(entry, std::move(copy));
}

int PaletteUndoList::Undo(TPalette &palette, const std::function<void(int entry)> &restored)
{
    if (m_items.empty())
        return -1;
    // The item is popped before the callback runs. m_applying then turns any Snapshot the callback
    // triggers into a no-op.
    auto [entry, record] = std::move(m_items.back());
    m_items.pop_back();
    m_applying = true;
    palette.SetColorData(entry, record);
    if (restored)
        restored(entry);
    m_applying = false;
    return entry;
}

} // namespace wc
