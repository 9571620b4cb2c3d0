#pragma once

#include "shell/stringtable.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace wc {

class AppContext;
class TPictureBox;

// The available area (without panels and task bars) of the screen a window is on, or of the primary
// screen.
QRect AvailableScreenArea(const QWidget *window);
// Centres a top-level window of the given client size on the available area of `owner`'s screen,
// keeping its frame inside that area as far as it fits.
void PlaceOnScreen(QWidget *window, const QWidget *owner);
// The largest client area a top-level window can have on `owner`'s screen (the available area less
// room for a frame).
QSize LargestClientArea(const QWidget *owner);

// The image viewer: a window that stays on top and shows a picture another window puts into it (the
// simulation window's whole fabric, the capture window's picture) at its own size. Its scroll bars
// run from 0 to 100 per cent of what the picture exceeds the window by; the picture can be dragged,
// copied and saved; a double click on it closes the window.
class TViewer_F : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Viewer".
    enum Text {
        TextCaption = 0,
        TextCopy = 1,
        TextSave = 2,
        TextSaveFilter = 3,
    };

    TViewer_F(AppContext &context, QWidget *main);
    ~TViewer_F() override;

    // Puts a picture into the viewer and shows it: the client area gets clientSize (made smaller where
    // the screen's available area is smaller), the scroll bars are enabled where the picture exceeds
    // its area and start at 0, and the window is raised.
    void ShowPicture(const QImage &picture, QSize clientSize);
    const QImage &Picture() const { return m_picture; }
    // The picture's left and top edges as scrolled (0 or negative).
    QPoint PictureEdges() const;

    void CopyCommand();
    void SaveCommand();
    bool SavePicture(const QString &path, bool jpeg) const;

protected:
    // What the window asks the user; tests answer in their place.
    virtual QString AskSavePath(bool *jpeg);
    virtual void ShowPopup(const QPoint &globalPos);

private:
    void BuildPopupMenu();
    void SetTexts();
    void LayOut(QSize client);
    void ScrollChanged();
    void ImagePress(QMouseEvent *event);
    void ImageRelease(QMouseEvent *event);

    AppContext &m_context;
    QWidget *m_main = nullptr;
    TStringTable m_texts;
    QImage m_picture;

    TPictureBox *m_image = nullptr;
    QScrollBar *m_scHori = nullptr;
    QScrollBar *m_scVert = nullptr;
    QWidget *m_pnCorner = nullptr;
    QLineEdit *m_focusEater = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_pmvToClipBoard = nullptr;
    QAction *m_pmvSave = nullptr;

    // The drag: pointer and picture offset at the press, and the cursor to restore.
    bool m_dragging = false;
    QPoint m_dragStart;
    QPoint m_dragOffset;
    QCursor m_savedCursor;
};

} // namespace wc
