// The yarn design window: Make, dyed mode, and reading and writing yarn design files.
#include "yarn/yarndesign_f.h"

#include "imaging/lmlayerimage.h"
#include "imaging/lmselectimage.h"
#include "shell/appcontext.h"
#include "shell/main_f.h"
#include "shell/statuscodes.h"
#include "shell/uitext.h"
#include "yarn/yarndesign.h"
#include "yarn/yarntable_f.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

#include <new>

namespace wc {

namespace {

// A dyed yarn is painted at zoom 8.
constexpr int kDyedZoom = 8;
constexpr int kFileExists = 4; // "Message": a file of that name is there already

// The rows a picture's non-white pixels span: the drawn thickness of a dyed yarn.
int16_t PaintedRows(const QImage &picture)
{
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *row = picture.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const uchar *p = row + 3 * x;
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                if (top < 0)
                    top = y;
                bottom = y;
                // Only whether a row has any mark matters, so the scan leaves the row at its first
                // non-white pixel.
                break;
            }
        }
    }
    return static_cast<int16_t>(top < 0 ? 1 : bottom - top + 1);
}

} // namespace

// Gives a null image before the first Make or in a window with no pictures, so callers check
// isNull before writing.
QImage TYarnDesignForm::FullYarnImage() const
{
    return HasPictures() ? ComposeYarnImage(BaseImage(), Fancy()) : QImage();
}

bool TYarnDesignForm::HasPictures() const
{
    return m_havePictures;
}

QImage TYarnDesignForm::BaseImage() const
{
    const TLmLayer *bottom = m_partImage->Layer(0);
    return m_havePictures && bottom ? bottom->image.Image() : QImage();
}

FancyLayer TYarnDesignForm::Fancy() const
{
    const TLmLayer *top = m_partImage->Layer(1);
    if (!m_havePictures || !top)
        return {};
    return FancyLayer {top->image.Image(), top->mask.Image()};
}

// Puts a new base and fancy pair into the two-layer editor and returns false, leaving the editor
// as it was, if a layer is missing, either image is null, or their sizes differ. On success it
// drops any region and canvas marks first, so none are left over the new picture. It then takes
// the new before-bitmap once both layers hold the new images, and clamps both zoom factors to the
// allowed range.
bool TYarnDesignForm::InstallPictures(QImage base, FancyLayer fancy, int zoomIn, int zoomOut)
{
    TLmLayer *bottom = m_partImage->Layer(0);
    TLmLayer *top = m_partImage->Layer(1);
    if (!bottom || !top || base.isNull() || fancy.IsNull() || base.size() != fancy.image.size())
        return false;
    m_partImage->Image()->RemoveRegion();
    m_partImage->ClearCanvas();
    m_undoBase = QImage(); // a new picture: no earlier one to go back to
    top->image.Adopt(std::move(fancy.image));
    top->mask.Adopt(std::move(fancy.mask));
    bottom->image.Adopt(std::move(base));
    m_partImage->MakeBeforeBitmap();
    m_partImage->SetZoom(std::clamp(zoomIn, kMinZoomFactor, kMaxZoomFactor),
                         std::clamp(zoomOut, kMinZoomFactor, kMaxZoomFactor));
    m_partImage->Invalidate();
    return true;
}

// Turns a failed Make into a message: a missing count or length gets its own warning, and both
// TooLarge and NoMemory are shown as the NoMemory status. Ok shows nothing.
void TYarnDesignForm::ReportFailure(YarnMakeStatus status)
{
    switch (status) {
    case YarnMakeStatus::Ok:
        return;
    case YarnMakeStatus::NoCount:
        m_context.Msg().Warn(Text(TextNoCount, "The yarn has no total count."));
        return;
    case YarnMakeStatus::NoLength:
        m_context.Msg().Warn(Text(TextNoLength, "The yarn's repeat has no length."));
        return;
    case YarnMakeStatus::TooLarge:
    case YarnMakeStatus::NoMemory:
        ReportStatus(
            Status::NoMemory, ButtonOk, {}, [this](int n) { return m_context.MessageTexts().Get(n); },
            m_context.Msg());
        return;
    }
}

// The painted fancy layer is passed on only when "LF" is ticked and a layer exists. Otherwise
// MakeYarn builds a fresh one. The window counts as modified only when Make succeeds.
void TYarnDesignForm::MakeButtonClick()
{
    // "LF" keeps the painted fancy layer across Make.
    const FancyLayer current = m_cbLeaveFancy->isChecked() ? Fancy() : FancyLayer();
    if (MakeYarn(current.IsNull() ? nullptr : &current))
        m_modified = true;
}

// Builds new band and fancy images from the record the controls give. The wait cursor is restored
// on both the success path and the out-of-memory path. On success it resets everything tied to the
// old picture: undo, the block, the window corner, the selection and marked stretches. On failure
// it leaves the present pictures alone and returns false.
bool TYarnDesignForm::MakeYarn(const FancyLayer *keep)
{
    const TYarnData yarn = YarnRecord();
    FancyLayer recoloured;
    YarnImages made;
    YarnMakeStatus status = YarnMakeStatus::NoMemory;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The kept layer is recoloured on a copy, so the caller's layer stays unchanged. If the
        // copy cannot be made, the layer goes through as it is.
        if (keep && m_recolourFancy && recoloured.CopyFrom(*keep)) {
            // A fancy layer read from a file takes the plies' present colours.
            RecolourFancyLayer(recoloured, yarn.plies);
            keep = &recoloured;
        }
        status = MakeYarnImages(yarn, m_context.Rng(), &made, keep, m_plyCountsInYarnUnit, false);
    } catch (const std::bad_alloc &) {
        status = YarnMakeStatus::NoMemory;
    }
    QApplication::restoreOverrideCursor();
    if (status != YarnMakeStatus::Ok) {
        ReportFailure(status);
        return false;
    }
    // Lets go of the recoloured copy once the made images are in hand.
    recoloured = FancyLayer();
    if (!InstallPictures(std::move(made.band), std::move(made.fancy), made.geometry.zoomIn,
                         made.geometry.zoomOut)) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return false;
    }
    m_geometry = made.geometry;
    m_havePictures = true;
    m_made = true;
    ForgetStretch(true);
    m_undo.Clear();
    m_undoBase = QImage();
    m_block = FancyBlock();
    m_windowCorner.reset();
    SetSelection(QRect());
    // Move, Copy and Window act on the selection or corner just cleared, so those tools fall back
    // to the pen.
    if (m_tool == Tool::Move || m_tool == Tool::Copy || m_tool == Tool::Window)
        SetTool(Tool::Pen);
    ShowImages();
    ShowUndoHint();
    EnableControls();
    return true;
}

void TYarnDesignForm::ShowImages()
{
    // The full view scrolls over the dots beyond its 800.
    const double scale = m_dyed ? 1.0 : m_geometry.scale;
    const int dots = HasPictures() && scale > 0 ? int(BaseImage().width() / scale) : 0;
    const int range = std::max(0, dots - kFullViewWidth);
    {
        // Signals are blocked so that resetting the range does not fire a scroll handler while the
        // views are still stale.
        const QSignalBlocker block(m_fullScroll);
        m_fullScroll->setRange(0, range);
        m_fullScroll->setPageStep(kFullViewWidth);
    }
    m_fullScroll->setEnabled(range > 0);
    SyncScrollBars();
    RefreshViews();
}

// Design controls work only for generated yarns. Picture tools need a picture. Move and Copy stay
// usable while their own tool is active even with no selection, so the user can leave that tool.
void TYarnDesignForm::EnableControls()
{
    const bool generated = !m_dyed;
    for (QWidget *w : std::initializer_list<QWidget *> {m_seYarnNumber, m_seCount, m_sbCountUnit, m_cbSameUnit,
                                                        m_seLength, m_lbLengthUnit, m_makeButton})
        w->setEnabled(generated);
    m_sbSameUnit->setEnabled(generated && m_cbSameUnit->isChecked());
    ShowPlies();
    m_sbDyedYarn->setChecked(m_dyed);

    const bool pictures = HasPictures();
    for (QWidget *w : std::initializer_list<QWidget *> {m_sbErase, m_spPenWidth, m_sbPenColor, m_sbWindow,
                                                        m_sbFancyThickMeasure, m_cbFancy, m_cbLeaveFancy})
        w->setEnabled(pictures);
    const bool selected = pictures && !m_selection.isEmpty();
    m_sbMove->setEnabled(selected || m_tool == Tool::Move);
    m_sbCopy->setEnabled(selected || m_tool == Tool::Copy);
    m_sbUndo->setEnabled(pictures && m_undo.CanUndo());
    // The grid needs a magnification of at least five: zoom 8 over 1 allows it, 4 over 1 does not.
    // A grid that becomes unavailable is also switched off in the editor.
    m_sbGrid->setEnabled(pictures && m_partImage->GetZoomIn() >= 5 * m_partImage->GetZoomOut());
    if (!m_sbGrid->isEnabled() && m_sbGrid->isChecked()) {
        m_sbGrid->setChecked(false);
        m_partImage->SetGrid(false);
    }
    // "Super" changes how a marked stretch is tiled; "Repeat" needs a stretch on the yarn the strip shows.
    m_cbSuper->setEnabled(pictures && m_made);
    m_sbYarnPrint->setEnabled(pictures);
    m_sbRepeat->setEnabled(pictures && m_stripCurrent && m_stretch.has_value());
}

void TYarnDesignForm::sbDyedYarnClick()
{
    // Switching starts another yarn: changes not saved are asked about first.
    if (!MayDropYarn()) {
        // The button has already toggled itself, so it is set back to the present mode when the
        // user keeps the yarn.
        m_sbDyedYarn->setChecked(m_dyed);
        return;
    }
    SetDyed(!m_dyed);
    m_modified = false;
}

// Either mode starts from a blank state: stretch marks, undo, block and selection are cleared and
// the pen is chosen. If the new white picture or fancy layer cannot be allocated, the window goes
// back to non-dyed mode, reports NoMemory and returns without installing anything.
void TYarnDesignForm::SetDyed(bool dyed)
{
    m_dyed = dyed;
    m_pen.dyed = dyed;
    ForgetStretch(false);
    m_flattenOnTile = false;
    m_recolourFancy = false;
    m_undo.Clear();
    m_undoBase = QImage();
    m_block = FancyBlock();
    SetSelection(QRect());
    SetTool(Tool::Pen);
    // Dyed: painted directly on a white picture as long as the full view, one pixel a dot. Not dyed: no
    // picture until the next Make.
    const int width = dyed ? kFullViewWidth : 1;
    QImage white(width, kYarnBandRows, QImage::Format_BGR888);
    FancyLayer fancy = NewFancyLayer(width);
    if (white.isNull() || fancy.IsNull()) {
        m_dyed = false;
        m_pen.dyed = false;
        ReportFailure(YarnMakeStatus::NoMemory);
        EnableControls();
        return;
    }
    white.fill(Qt::white);
    InstallPictures(std::move(white), std::move(fancy), dyed ? kDyedZoom : 1, 1);
    // Geometry is reset to scale 1 with the new width, so ShowImages counts one dot a pixel in
    // both modes.
    m_geometry = YarnGeometry();
    m_geometry.scale = 1.0;
    m_geometry.width = width;
    m_havePictures = dyed;
    m_made = dyed;
    if (dyed) {
        m_lengthDots = kFullViewWidth;
        ShowLengthValue();
    } else {
        // Leaving dyed mode sets the yarn back to one ply without running seYarnNumberChange,
        // because the blocker holds its signal.
        const QSignalBlocker block(m_seYarnNumber);
        m_seYarnNumber->setValue(1);
        m_plyRecords = 1;
    }
    ShowImages();
    ShowUndoHint();
    EnableControls();
}

void TYarnDesignForm::sbFileClick()
{
    // The yarn table window is found among the main window's children. Without it, the file button
    // does nothing.
    auto *table = m_main.findChild<TYarnTableForm *>();
    if (!table)
        return;
    using Action = TYarnTableForm::Action;
    // Opens or closes the table for this window, offering five actions. Each choice comes back
    // through FileChosen with the action as an int.
    table->ToggleFor({this,
                      {Action::Read, Action::Save, Action::SaveAs, Action::Rename, Action::Delete},
                      [this](const QString &path, Action action) { FileChosen(path, static_cast<int>(action)); }});
}

void TYarnDesignForm::FileChosen(const QString &path, int action)
{
    using Action = TYarnTableForm::Action;
    auto *table = m_main.findChild<TYarnTableForm *>();
    switch (static_cast<Action>(action)) {
    case Action::Read:
        if (MayDropYarn())
            Read(path);
        return;
    case Action::Save:
        Save(path);
        return;
    case Action::SaveAs:
        // The table hands a new name in its folder: the name is asked there.
        if (SaveAs(QFileInfo(path).absolutePath()) && table)
            table->Rebuild();
        return;
    case Action::Rename:
        Rename(path);
        return;
    case Action::Delete:
        Delete(path);
        return;
    }
}

// Returns true when the present yarn may be replaced. If it has no changes, or the user answers
// No, it returns true at once. Cancel or closing the box returns false.
bool TYarnDesignForm::MayDropYarn()
{
    if (!m_modified)
        return true;
    const int answer = m_context.Msg().Show(
        MessageKind::Confirmation,
        Text(TextAskSaveChanges, "The yarn has changes that are not saved. Save them first?"),
        ButtonYes | ButtonNo | ButtonCancel);
    if (answer == ButtonNo)
        return true;
    if (answer != ButtonYes)
        return false;
    // Dropped only once it is safely in a file: a save that fails or is cancelled keeps it.
    if (!m_filePath.isEmpty() && QFileInfo(m_filePath).isFile())
        return Save(m_filePath);
    return SaveAs(m_folder).has_value();
}

// Copies a loaded record into the window's state and controls. Signals are blocked so that loading
// does not run the change handlers, which would recompute ply counts. Hair values of zero become
// 20 and 50. Plies are taken only for a non-dyed record that has some, and at most kMaxPlies of
// them. The count is clamped to 1..32767.
void TYarnDesignForm::ControlsFromRecord(const TYarnData &yarn)
{
    m_yarnUnit = yarn.unit;
    m_lengthDots = std::max<int32_t>(yarn.length, 0);
    ShowLengthValue();
    m_hairDensity = yarn.hairDensity != 0 ? yarn.hairDensity : 20;
    m_hairLength = yarn.hairLength != 0 ? yarn.hairLength : 50;
    {
        const QSignalBlocker a(m_seHairDensity), b(m_seHairLength);
        m_seHairDensity->setValue(std::clamp(m_hairDensity, 0, 100));
        m_seHairLength->setValue(std::clamp(m_hairLength, 0, 100));
    }
    if (!yarn.dyed && !yarn.plies.empty()) {
        const int n = std::clamp(int(yarn.plies.size()), 1, TYarnData::kMaxPlies);
        for (int i = 0; i < n; ++i)
            m_plies[size_t(i)].Copy(yarn.plies[size_t(i)]);
        m_plyRecords = n;
        const QSignalBlocker block(m_seYarnNumber);
        m_seYarnNumber->setValue(n);
    }
    {
        const QSignalBlocker block(m_seCount);
        m_seCount->setValue(std::clamp(yarn.totalCount, 1, 32767));
    }
    m_twistDir = yarn.twistDir ? 1 : 0;
    m_tpmMode = !yarn.TpiIsPrimary();
    {
        const QSignalBlocker block(m_seTPI);
        m_seTPI->setValue(m_tpmMode ? yarn.TpmMagnitude() : yarn.TpiMagnitude());
    }
    m_cbHair->setChecked(yarn.hairEffect != 0);
    m_cbFancy->setChecked(yarn.fancy == 1);
    m_fancyThickness = yarn.fancyThickness;
    m_fancyRepeat = yarn.fancyRepeat;
    m_fancyTop = yarn.fancyTop;
    m_fancyBottom = yarn.fancyBottom;
    // Clears the navy marks that sbYarnClick puts on edited plies.
    for (QLabel *label : m_lbYarn)
        label->setStyleSheet(QString());
    m_lbFThick->clear();
    m_lbFWidth->clear();
    ShowYarnUnit();
    ShowTwist();
}

// Loads a file into the window and returns false, with a message, if it cannot be read or made. A
// non-dyed yarn is checked against its geometry before any control changes, so a refused file
// leaves the present yarn in place. Files older than version 400 keep ply counts in the yarn's
// unit.
bool TYarnDesignForm::Read(const QString &path)
{
    TYarnData yarn;
    const StatusCode status = yarn.Load(path);
    const auto lookup = [this](int n) { return m_context.MessageTexts().Get(n); };
    if (status != Status::Ok) {
        ReportStatus(status, ButtonOk, QFileInfo(path).fileName(), lookup, m_context.Msg());
        return false;
    }
    const bool oldCounts = yarn.version < 400;
    if (!yarn.dyed) {
        // Refused before the window changes: a yarn that cannot be made.
        const YarnMakeStatus check = CheckYarnMake(ComputeYarnGeometry(yarn, oldCounts));
        if (check != YarnMakeStatus::Ok) {
            ReportFailure(check);
            return false;
        }
    }
    ControlsFromRecord(yarn);
    m_filePath = path;
    m_folder = QFileInfo(path).absolutePath();
    if (yarn.dyed) {
        // SetDyed installs a blank white picture first. This then replaces it with the stored
        // picture at that picture's own width.
        SetDyed(true);
        QImage stored = DyedYarnImage(yarn);
        FancyLayer fancy = NewFancyLayer(stored.width());
        if (stored.isNull() || fancy.IsNull()) {
            ReportFailure(YarnMakeStatus::NoMemory);
            return false;
        }
        m_geometry.width = stored.width();
        InstallPictures(std::move(stored), std::move(fancy), kDyedZoom, 1);
        m_lengthDots = int32_t(m_geometry.width);
        ShowLengthValue();
        ForgetStretch(true);
        ShowImages();
        EnableControls();
        m_modified = false;
        return true;
    }
    if (m_dyed)
        SetDyed(false);
    m_plyCountsInYarnUnit = oldCounts;
    m_flattenOnTile = !oldCounts;
    // Set before MakeYarn, which recolours a kept fancy layer only when this flag is on. As a
    // result, the stored fancy layer takes the plies' colours.
    m_recolourFancy = yarn.fancy == 1;
    ShowPlies();
    const FancyLayer stored
        = yarn.fancy == 1 ? FancyLayerFromStored(yarn.fancyImage, yarn.imageWidth) : FancyLayer();
    const bool made = MakeYarn(yarn.fancy == 1 ? &stored : nullptr);
    if (made)
        m_modified = false;
    return made;
}

// Writes the controls' record together with the current pictures. A dyed yarn stores its full
// picture and a thickness. A generated yarn stores its images, with the fancy layer stored only
// when the record marks it fancy. Allocation failures are reported as NoMemory. After a successful
// save, the path and folder are remembered and the yarn is marked unchanged.
bool TYarnDesignForm::WriteFile(const QString &path)
{
    TYarnData yarn = YarnRecord();
    try {
        const QImage full = FullYarnImage();
        if (full.isNull()) {
            ReportFailure(YarnMakeStatus::NoMemory);
            return false;
        }
        if (m_dyed) {
            // A set fancy thickness is capped at 100, so 130.0 is stored as 100. With none set,
            // the painted rows are measured instead.
            const int16_t thickness = m_fancyThickness > 0 ? static_cast<int16_t>(std::min(m_fancyThickness, 100.0))
                                                           : PaintedRows(full);
            StoreDyedYarnPicture(yarn, full, thickness);
        } else {
            YarnImages images;
            images.geometry = m_geometry;
            images.full = full;
            images.fancy = Fancy();
            StoreYarnImages(yarn, images, yarn.fancy == 1);
        }
    } catch (const std::bad_alloc &) {
        ReportFailure(YarnMakeStatus::NoMemory);
        return false;
    }
    const StatusCode status = yarn.Save(path);
    if (status != Status::Ok) {
        ReportStatus(
            status, ButtonOk, QFileInfo(path).fileName(), [this](int n) { return m_context.MessageTexts().Get(n); },
            m_context.Msg());
        return false;
    }
    m_filePath = path;
    m_folder = QFileInfo(path).absolutePath();
    m_modified = false;
    return true;
}

// Only a made yarn can be written. Until Make runs, there is nothing that matches the controls.
bool TYarnDesignForm::Save(const QString &path)
{
    if (!m_made) {
        m_context.Msg().Warn(Text(TextMakeFirst, "Make the yarn before it is saved."));
        return false;
    }
    return WriteFile(path);
}

// Keeps asking for a name until it gets one that is valid and not yet in the folder. It never
// overwrites a file. A bad name asks again with the typed text, and an existing name asks again
// with the cleaned name. It returns the written path, or nothing on cancel, on failure, or when no
// askText callback is set.
std::optional<QString> TYarnDesignForm::SaveAs(const QString &folder)
{
    if (!m_made) {
        m_context.Msg().Warn(Text(TextMakeFirst, "Make the yarn before it is saved."));
        return std::nullopt;
    }
    QString initial = QStringLiteral("Noname.yan");
    while (askText) {
        const std::optional<QString> typed = askText(Text(TextAskName, "File name:"), initial);
        if (!typed)
            return std::nullopt;
        const std::optional<QString> name = YarnDesignFileName(*typed);
        if (!name) {
            m_context.Msg().Warn(Text(TextPlainName, "Please enter one file name without a folder."));
            initial = *typed;
            continue;
        }
        const QString path = QDir(folder).filePath(*name);
        if (QFileInfo::exists(path)) {
            m_context.ShowMessage(MessageKind::Warning, kFileExists);
            initial = *name;
            continue;
        }
        if (!WriteFile(path))
            return std::nullopt;
        return path;
    }
    return std::nullopt;
}

// Renames a file in its own folder without asking again on a bad or taken name. If the renamed
// file is the one open in the window, the window follows it to the new path.
std::optional<QString> TYarnDesignForm::Rename(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !askText)
        return std::nullopt;
    const std::optional<QString> typed = askText(Text(TextAskNewName, "New name:"), info.fileName());
    if (!typed)
        return std::nullopt;
    const std::optional<QString> name = YarnDesignFileName(*typed);
    if (!name) {
        m_context.Msg().Warn(Text(TextPlainName, "Please enter one file name without a folder."));
        return std::nullopt;
    }
    const QString target = info.dir().filePath(*name);
    if (QFileInfo::exists(target)) {
        m_context.ShowMessage(MessageKind::Warning, kFileExists);
        return std::nullopt;
    }
    if (!QFile::rename(path, target)) {
        ReportStatus(
            Status::WriteFailed, ButtonOk, info.fileName(),
            [this](int n) { return m_context.MessageTexts().Get(n); }, m_context.Msg());
        return std::nullopt;
    }
    if (QFileInfo(m_filePath).absoluteFilePath() == info.absoluteFilePath())
        m_filePath = target;
    return target;
}

bool TYarnDesignForm::Delete(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const QString question = Text(TextAskDelete, "Delete this file?") + QStringLiteral("\n") + info.fileName();
    if (m_context.Msg().Show(MessageKind::Confirmation, question, ButtonYes | ButtonNo) != ButtonYes)
        return false;
    QFile file(path);
    // The file goes to the trash when the platform allows it, and is removed outright otherwise.
    if (!file.moveToTrash() && !QFile::remove(path)) {
        ReportStatus(
            Status::WriteFailed, ButtonOk, info.fileName(),
            [this](int n) { return m_context.MessageTexts().Get(n); }, m_context.Msg());
        return false;
    }
    // Deleting the open file leaves the window with no file, so a later Save from MayDropYarn asks
    // for a name instead.
    if (QFileInfo(m_filePath).absoluteFilePath() == info.absoluteFilePath())
        m_filePath.clear();
    return true;
}

} // namespace wc
