#pragma once

#include "colour/colordata.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace wc {

// What the palette window lends the user and DTP colour library windows: its chosen entry, a way to
// store a colour in an entry (the palette takes its undo snapshot first) and its library path field.
// The palette window installs one with `SetPaletteLink`; without one the windows put nothing on a
// palette.
class PaletteLink
{
public:
    virtual ~PaletteLink() = default;
    // The palette entry chosen now (its selected index, 0 to 255).
    virtual int SelectedEntry() const = 0;
    // Takes the palette's undo snapshot of the entry, then stores the colour in it.
    virtual void StoreColor(int entry, const TColorData &color) = 0;
    // The palette window's library path field receives a library file.
    virtual void SetLibraryPath(const QString &path) { (void)path; }
};

// Asks for a name (of a file, a folder or a book) with a title and a prompt, starting from `initial`.
// Nothing when the question was cancelled. Windows ask through one of these so tests can answer.
using NameQuestion = std::function<std::optional<QString>(QWidget *parent, const QString &title,
                                                          const QString &prompt, const QString &initial)>;
// The question as a dialog with an edit.
NameQuestion DialogNameQuestion();
// Asks until the answer is one plain name (see `IsPlainName`); a refused answer beeps, calls `refused`
// (which says why) and is asked again. Nothing when the question was cancelled.
std::optional<QString> AskPlainName(const NameQuestion &question, QWidget *parent, const QString &title,
                                    const QString &prompt, const std::function<void()> &refused);

// Asks for a file to open (save false) or to save (save true) with a file-type filter in Qt's form;
// nothing when cancelled.
using PathQuestion = std::function<std::optional<QString>(QWidget *parent, const QString &title,
                                                          const QString &start, const QString &filter, bool save)>;
PathQuestion DialogPathQuestion();

} // namespace wc
