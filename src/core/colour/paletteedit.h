#pragma once

#include "colour/palettes.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace wc {

// The palette used when no palette file can be read: entries 0 and 2 black, 1 and 255 white, and
// between them a 6 × 6 × 6 colour cube (entries 3 to 218) followed by 36 greys from dark to light
// (entries 219 to 254). The used count is 2.
TPalette BuiltInPalette();

// The working palette at start-up: the palette file at `path`, or the built-in palette when that file
// cannot be read. `fromFile` tells which.
TPalette StartPalette(const QString &path, bool *fromFile = nullptr);

// The entries merging fills: used count + 1 up to 250.
inline constexpr int kLastMergedEntry = 250;

// Copies the other palette's entries 2, 3, … into the palette's entries used count + 1 … 250 and raises
// the used count to the last entry filled. The number of entries copied (0 when the palette is full).
int MergePalette(TPalette &palette, const TPalette &other);

// The undo list of palette edits: (entry, copy of the entry's record before the change), newest last.
class PaletteUndoList
{
public:
    // Remembers the entry as it is now. Ignored while an undo is being applied, so that the work an undo
    // triggers (choosing the entry, resetting a panel) never records itself.
    void Snapshot(const TPalette &palette, int entry);
    // Puts the newest remembered record back into its entry and drops it; `restored` runs with the entry
    // while the undo is being applied. The entry, or −1 when the list is empty.
    int Undo(TPalette &palette, const std::function<void(int entry)> &restored = {});

    bool IsEmpty() const { return m_items.empty(); }
    int Count() const { return int(m_items.size()); }
    bool Applying() const { return m_applying; }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::pair<int, TColorData>> m_items;
    bool m_applying = false;
};

} // namespace wc
