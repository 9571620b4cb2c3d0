// The capture window's picture: drawing over it, the mouse in measure and grid mode, and the popup
// commands that load, save, copy and view it.
#include "simulation/capture.h"

#include "document/undo.h"
#include "imaging/picturebox.h"
#include "imaging/viewerscroll.h"
#include "lapping/gridpath.h"
#include "lapping/viewer.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/picturecommands.h"
#include "simulation/captureoverlay.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>

#include <limits>

namespace wc {

namespace {

// Entries of the "Message" section.
constexpr int kNotAPicture = 26;
constexpr int kSnapshotFailed = 69;

} // namespace

// Null pictures, and pictures that do not end up as 24 bits per pixel after conversion to
// Format_BGR888, are ignored: the current picture, measures and grid stay as they were. An
// accepted picture replaces the background. It also clears the measures, the grid points and any
// point being dragged, because they were placed on the old picture.
void TCaptureForm::SetPicture(const QImage &picture)
{
    if (picture.isNull())
        return;
    TLumoraBitmap background;
    // The picture is adopted into a local bitmap first, so a rejected picture never touches
    // m_background.
    if (!background.Adopt(picture.convertToFormat(QImage::Format_BGR888)) || background.BitsPerPixel() != 24)
        return;
    m_background.Adopt(background.Image());
    m_measures.Clear();
    m_grid.Clear();
    m_picked.reset();
    // Grid mode rebuilds its grid at once for the new picture; measure mode starts with no
    // objects.
    if (m_mode == Mode::Grid)
        BuildGrid(false);
    ShowModeControls();
    Redraw();
    ShowInfo();
    UpdatePopupItems();
}

// Returns false and shows message 26 only when the file cannot be loaded. Once it loads, the
// result is true even if SetPicture then ignores the picture.
bool TCaptureForm::LoadPicture(const QString &path)
{
    TLumoraBitmap loaded;
    if (!loaded.LoadFromFile(path)) {
        m_context.ShowMessage(MessageKind::Error, kNotAPicture);
        return false;
    }
    SetPicture(loaded.Image());
    return true;
}

// Nothing is drawn over live video. Without a picture the view is given an empty image. Otherwise
// overlays go onto a fresh copy of the background, so earlier drawings never pile up and
// m_background stays clean.
void TCaptureForm::Redraw()
{
    if (m_live)
        return;
    if (!HasPicture()) {
        m_image = QImage();
        m_imageView->SetPicture(&m_image);
        return;
    }
    m_image = m_background.Image().copy();
    if (m_mode == Mode::Measure) {
        DrawMeasureObjects(m_image, m_measures, m_gridColour);
    } else {
        const TexLayer &doc = m_main.Document();
        const int bar = m_main.CurrentBar();
        // CurrentBar may be negative or past the bar count; then only the grid is drawn, without a
        // lapping path.
        if (bar >= 0 && bar < doc.BarCount())
            DrawGridPath(m_image, m_grid,
                         GridPath(doc.bars[static_cast<size_t>(bar)].chain, m_grid.Wales(), m_grid.Courses()),
                         m_gridColour);
        // The grid dots are drawn after the path so they lie on top of it.
        DrawCaptureGrid(m_image, m_grid, m_dotRadius, m_gridColour);
    }
    m_imageView->SetPicture(&m_image);
}

// Only a left click on a still picture counts. In measure mode Ctrl is passed on to the click; the
// picture is redrawn only when the click changed something, but the info is always refreshed.
void TCaptureForm::ImagePress(QMouseEvent *event)
{
    if (m_live || !HasPicture() || event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (m_mode == Mode::Measure) {
        if (m_measures.Click(p, event->modifiers().testFlag(Qt::ControlModifier)))
            Redraw();
        ShowInfo();
        return;
    }
    if (m_gridTool == GridTool::Path)
        PathClick(p);
    else
        m_picked = m_grid.Nearest(p);
}

void TCaptureForm::ImageMove(QMouseEvent *event)
{
    if (m_live || !HasPicture())
        return;
    const QPoint p = event->position().toPoint();
    if (m_mode == Mode::Measure) {
        if (m_measures.Move(p)) {
            Redraw();
            ShowInfo();
        }
        return;
    }
    // A drag needs both a picked point and the left button still held.
    if (m_picked && event->buttons().testFlag(Qt::LeftButton)) {
        m_grid.MovePoint(*m_picked, p);
        Redraw();
    }
}

void TCaptureForm::ImageRelease(QMouseEvent *)
{
    // Ends any drag so later moves no longer move the point.
    m_picked.reset();
}

void TCaptureForm::PathClick(QPoint p)
{
    const std::optional<CaptureGridIndex> index = m_grid.Nearest(p);
    TexLayer &doc = m_main.Document();
    const int bar = m_main.CurrentBar();
    // Clicks are ignored without a nearby grid point, with a bar index out of range, or on a bar
    // with an empty chain.
    if (!index || bar < 0 || bar >= doc.BarCount() || doc.bars[static_cast<size_t>(bar)].chain.empty())
        return;
    // A copy of the design is kept before the lapping changes, as in the chart.
    if (!m_main.Undo().Snapshot(doc))
        m_context.ShowMessage(MessageKind::Error, kSnapshotFailed);
    // The design now holds unsaved changes; the chart and this window show the new lapping.
    if (ApplyGridPathClick(doc.bars[static_cast<size_t>(bar)], m_grid.Wales(), m_grid.Courses(), index->column,
                           index->row))
        m_main.DesignEdited();
}

void TCaptureForm::ShowPopup(const QPoint &globalPos)
{
    m_popup->exec(globalPos);
}

void TCaptureForm::UpdatePopupItems()
{
    const bool picture = HasPicture() && !m_live;
    m_pmWholeViewer->setEnabled(picture);
    m_pmSaveImage->setEnabled(picture);
    m_pmCopy->setEnabled(picture);
    // A picture can always be loaded, with or without a camera, but not over live video.
    m_pmLoadImage->setEnabled(!m_live);
}

void TCaptureForm::LoadCommand()
{
    if (m_live)
        return;
    const QString path = AskOpenPath();
    if (!path.isEmpty())
        LoadPicture(path);
}

void TCaptureForm::SaveCommand()
{
    // Saves m_image, the drawn copy, so the measures or grid show in the saved file.
    if (!m_live)
        SavePictureCommand(m_context, m_image, [this](bool *jpeg) { return AskSavePath(jpeg); });
}

bool TCaptureForm::SavePicture(const QString &path, bool jpeg) const
{
    return SavePictureFile(m_image, path, jpeg);
}

void TCaptureForm::CopyCommand()
{
    if (!m_live)
        CopyPictureToClipboard(m_image);
}

void TCaptureForm::WholeViewerCommand()
{
    if (m_image.isNull() || m_live)
        return;
    if (TViewer_F *viewer = m_context.Windows().viewer)
        viewer->ShowPicture(m_image, m_image.size() + QSize(kViewerScrollBar, kViewerScrollBar));
}

QString TCaptureForm::AskOpenPath()
{
    return AskPictureOpenPath(this, m_pmLoadImage->text(), PictureFilterText(m_texts, TextFilter),
                              m_context.DataFolder());
}

QString TCaptureForm::AskSavePath(bool *jpeg)
{
    return AskPictureSavePath(this, m_pmSaveImage->text(), PictureFilterText(m_texts, TextFilter),
                              m_context.DataFolder(), jpeg);
}

std::optional<int> TCaptureForm::AskTuning(int current)
{
    bool ok = false;
    // Accepts 1 up to the largest int, stepping by 1000; Cancel gives nullopt and the caller keeps
    // its value.
    const int value
        = QInputDialog::getInt(this, Text(TextTuningTitle, "Calibration"),
                               Text(TextTuningPrompt, "Micrometres the picture width covers at magnification 1:"),
                               current, 1, std::numeric_limits<int>::max(), 1000, &ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<QColor> TCaptureForm::AskColour(const QColor &, QPoint globalPos)
{
    // The current colour is not used; the swatch choice opens at the click position.
    return AskSwatchColour(m_context, globalPos);
}

} // namespace wc
