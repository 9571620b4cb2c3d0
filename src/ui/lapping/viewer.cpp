// The image viewer: a stay-on-top window that shows any picture at its own size, with scroll bars in
// per cent, drag scrolling, copy, save and close on a double click.
#include "lapping/viewer.h"

#include "imaging/picturebox.h"
#include "imaging/viewerscroll.h"
#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/picturecommands.h"
#include "shell/uitext.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>

namespace wc {

namespace {

// Room a window frame and its caption take around the client area.
const QSize kFrameRoom(16, 40);

} // namespace

// Uses the window's screen, else the primary screen, else a fixed 1024x768 area, so callers always
// get a rectangle to size and place against.
QRect AvailableScreenArea(const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize LargestClientArea(const QWidget *owner)
{
    // Example: an available area of 1920x1040 gives 1904x1000. A result below 100 in either
    // direction is raised to 100.
    return (AvailableScreenArea(owner).size() - kFrameRoom).expandedTo(QSize(100, 100));
}

// Centres the window plus its frame room in the owner's screen area. Example: an area 1920 wide
// starting at 0 and a window 800 wide give a frame of 816 and left = 552. When the frame is larger
// than the area, max(0, …) pins the window to the area's top-left corner.
void PlaceOnScreen(QWidget *window, const QWidget *owner)
{
    const QRect area = AvailableScreenArea(owner);
    const QSize frame = window->size() + kFrameRoom;
    const int left = area.left() + std::max(0, (area.width() - frame.width()) / 2);
    const int top = area.top() + std::max(0, (area.height() - frame.height()) / 2);
    window->move(left, top);
}

TViewer_F::TViewer_F(AppContext &context, QWidget *main)
    : QWidget(main, Qt::Dialog | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("Viewer"));
    m_texts = context.LoadTexts(QStringLiteral("Viewer"));

    m_image = new TPictureBox(this);
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->SetPicture(&m_picture);
    m_image->onPress = [this](QMouseEvent *e) { ImagePress(e); };
    m_image->onRelease = [this](QMouseEvent *e) { ImageRelease(e); };
    // A double click on the picture closes the window.
    m_image->onDoubleClick = [this](QMouseEvent *) { close(); };
    m_image->onContextMenu = [this](QContextMenuEvent *e) { ShowPopup(e->globalPos()); };

    m_scHori = new QScrollBar(Qt::Horizontal, this);
    m_scHori->setObjectName(QStringLiteral("scHori"));
    m_scVert = new QScrollBar(Qt::Vertical, this);
    m_scVert->setObjectName(QStringLiteral("scVert"));
    for (QScrollBar *bar : {m_scHori, m_scVert}) {
        // The bars run over the fixed range 0..kViewerMaxPosition, whatever the picture's size;
        // ScrollChanged turns a position into a pixel origin with ViewerEdge.
        bar->setRange(0, kViewerMaxPosition);
        bar->setPageStep(10);
        connect(bar, &QScrollBar::valueChanged, this, &TViewer_F::ScrollChanged);
    }
    m_pnCorner = new QWidget(this);
    m_pnCorner->setObjectName(QStringLiteral("pnCorner"));
    m_focusEater = MakeFocusEater(this, m_scHori, m_scVert);

    BuildPopupMenu();
    SetTexts();
    context.ApplyUiFont(this);
    LayOut(QSize(400, 300));
}

TViewer_F::~TViewer_F() = default;

void TViewer_F::BuildPopupMenu()
{
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("pmViewer"));
    m_pmvToClipBoard = m_popup->addAction(QStringLiteral("&Copy"));
    m_pmvToClipBoard->setObjectName(QStringLiteral("pmvToClipBoard"));
    connect(m_pmvToClipBoard, &QAction::triggered, this, &TViewer_F::CopyCommand);
    m_pmvSave = m_popup->addAction(QStringLiteral("&Save"));
    m_pmvSave->setObjectName(QStringLiteral("pmvSave"));
    connect(m_pmvSave, &QAction::triggered, this, &TViewer_F::SaveCommand);
}

void TViewer_F::SetTexts()
{
    setWindowTitle(m_texts.Get(TextCaption).isEmpty() ? QStringLiteral("Viewer")
                                                      : UiText(m_texts.Get(TextCaption)));
    SetCaption(m_pmvToClipBoard, m_texts, TextCopy);
    SetCaption(m_pmvSave, m_texts, TextSave);
}

void TViewer_F::LayOut(QSize client)
{
    // The window is fixed at the client size. The picture box takes everything but a
    // kViewerScrollBar-wide strip at the right and bottom, and the corner panel fills the square
    // where the two strips meet. max(1, …) keeps the box at least one pixel wide and high.
    setFixedSize(client);
    const int w = std::max(1, client.width() - kViewerScrollBar);
    const int h = std::max(1, client.height() - kViewerScrollBar);
    m_image->setGeometry(0, 0, w, h);
    m_scHori->setGeometry(0, h, w, kViewerScrollBar);
    m_scVert->setGeometry(w, 0, kViewerScrollBar, h);
    m_pnCorner->setGeometry(w, h, kViewerScrollBar, kViewerScrollBar);
}

void TViewer_F::ShowPicture(const QImage &picture, QSize clientSize)
{
    m_picture = picture;
    // The requested size is cut to the largest client area of the main window's screen and raised
    // to at least 100x100.
    LayOut(clientSize.boundedTo(LargestClientArea(m_main)).expandedTo(QSize(100, 100)));
    // A bar is enabled only when the picture is larger than the window in that direction.
    m_scHori->setEnabled(ViewerOverflow(m_picture.width(), width()) > 0);
    m_scVert->setEnabled(ViewerOverflow(m_picture.height(), height()) > 0);
    {
        // Both bars are reset with their signals blocked, so the origin is computed once, below,
        // after both are zero, and not once for each bar.
        const QSignalBlocker h(m_scHori), v(m_scVert);
        m_scHori->setValue(0);
        m_scVert->setValue(0);
    }
    ScrollChanged();
    // Only a window that is not yet showing is centred; a viewer that is already open keeps its
    // position for the next picture.
    if (!isVisible())
        PlaceOnScreen(this, m_main);
    show();
    raise();
    activateWindow();
    m_focusEater->setFocus();
}

QPoint TViewer_F::PictureEdges() const
{
    return m_image->Origin();
}

void TViewer_F::ScrollChanged()
{
    // A disabled bar means the picture fits in that direction, so its edge stays at 0.
    const int64_t left
        = m_scHori->isEnabled() ? ViewerEdge(m_scHori->value(), ViewerOverflow(m_picture.width(), width())) : 0;
    const int64_t top
        = m_scVert->isEnabled() ? ViewerEdge(m_scVert->value(), ViewerOverflow(m_picture.height(), height())) : 0;
    m_image->SetOrigin(QPoint(static_cast<int>(left), static_cast<int>(top)));
}

void TViewer_F::ImagePress(QMouseEvent *event)
{
    // The right button opens the popup menu; the left one drags.
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragStart = event->position().toPoint();
    // The drag starts from the current offset, which is the picture origin negated.
    m_dragOffset = -m_image->Origin();
    m_savedCursor = m_image->cursor();
    m_image->setCursor(Qt::SizeAllCursor);
}

void TViewer_F::ImageRelease(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    m_dragging = false;
    // The picture moves only now; a picture that fits its area in a direction stays where it is.
    const QPoint p = event->position().toPoint();
    // ViewerDragPosition gives no value when the picture does not overflow in that direction.
    // Setting a bar fires valueChanged, and ScrollChanged then moves the picture.
    if (const auto h
        = ViewerDragPosition(m_dragOffset.x(), m_dragStart.x(), p.x(), ViewerOverflow(m_picture.width(), width())))
        m_scHori->setValue(*h);
    if (const auto v = ViewerDragPosition(m_dragOffset.y(), m_dragStart.y(), p.y(),
                                          ViewerOverflow(m_picture.height(), height())))
        m_scVert->setValue(*v);
    m_image->setCursor(m_savedCursor);
}

void TViewer_F::ShowPopup(const QPoint &globalPos)
{
    m_popup->exec(globalPos);
}

void TViewer_F::CopyCommand()
{
    CopyPictureToClipboard(m_picture);
}

void TViewer_F::SaveCommand()
{
    // The save command asks for the path through AskSavePath, which also reports through `jpeg`
    // whether to save as JPEG.
    SavePictureCommand(m_context, m_picture, [this](bool *jpeg) { return AskSavePath(jpeg); });
}

bool TViewer_F::SavePicture(const QString &path, bool jpeg) const
{
    return SavePictureFile(m_picture, path, jpeg);
}

QString TViewer_F::AskSavePath(bool *jpeg)
{
    // The Save menu text without its '&' accelerator marker is passed to the dialog, and the
    // dialog starts in the application's data folder.
    return AskPictureSavePath(this, m_pmvSave->text().remove(QLatin1Char('&')),
                              PictureFilterText(m_texts, TextSaveFilter), m_context.DataFolder(), jpeg);
}

} // namespace wc
