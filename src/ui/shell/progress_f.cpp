/*
 * Builds a small tool window with a sunken frame, a bar in the highlight colour inside it, a
 * percentage label and a hidden Cancel button. SetCancellable shows that button, makes the window
 * taller and makes it application modal. SetPercent clamps the value, sizes the bar through
 * PlaceBar and shows the window only for a non-zero percentage. The button, Escape and a close by
 * the user all go through RequestCancel, which emits cancelRequested once until SetCancellable
 * clears the flag. ProgressPercentage reparents, centres and shows the window for its lifetime,
 * then closes it, drops cancellability and restores the former parent.
 */
#include "shell/progress_f.h"

#include "shell/showwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace wc {

namespace {
// Gap between the frame's edge and the bar on every side; PlaceBar subtracts it twice from each
// dimension.
constexpr int kInset = 3;
constexpr int kWidth = 320;
constexpr int kHeight = 44;
// Tall enough for the Cancel button, which sits at y 42 and is 28 pixels high, so it ends at 70.
constexpr int kCancellableHeight = 78;
} // namespace

TProgress_F::TProgress_F(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Progress_F"));
    setFixedSize(kWidth, kHeight);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("pnFrame"));
    m_frame->setFrameShape(QFrame::Panel);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_frame->setGeometry(8, 10, 250, 24);
    m_bar = new QFrame(m_frame);
    m_bar->setObjectName(QStringLiteral("pnBar"));
    m_bar->setAutoFillBackground(true);
    QPalette palette = m_bar->palette();
    // The bar's background takes the palette's highlight colour, so it reads as the filled part of
    // the frame.
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    m_bar->setPalette(palette);
    m_label = new QLabel(QStringLiteral("0%"), this);
    m_label->setObjectName(QStringLiteral("lbPercent"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(262, 10, 50, 24);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btCancel"));
    // The button is 90 pixels wide and starts 98 pixels from the right edge, which leaves an
    // 8-pixel margin on its right.
    m_cancel->setGeometry(kWidth - 98, 42, 90, 28);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &TProgress_F::RequestCancel);
    // At the starting 0 percent the bar gets zero width.
    PlaceBar();
}

void TProgress_F::SetCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    // Every call starts with no pending request, so a new operation never sees an earlier
    // operation's cancel.
    m_cancelRequested = false;
    m_cancel->setVisible(cancellable);
    // Re-enables the button, which RequestCancel disables after the first request.
    m_cancel->setEnabled(true);
    setFixedSize(kWidth, cancellable ? kCancellableHeight : kHeight);
    // Modality can only change while the window is hidden; a shown one takes it at its next showing.
    const bool shown = isVisible();
    if (shown)
        hide();
    setWindowModality(cancellable ? Qt::ApplicationModal : Qt::NonModal);
    if (shown)
        show();
}

void TProgress_F::SetCancelText(const QString &text)
{
    if (!text.isEmpty())
        m_cancel->setText(text);
}

void TProgress_F::RequestCancel()
{
    // A second click or Escape after the first request does nothing and emits no second signal.
    if (!m_cancellable || m_cancelRequested)
        return;
    m_cancelRequested = true;
    m_cancel->setEnabled(false);
    Q_EMIT cancelRequested();
}

void TProgress_F::closeEvent(QCloseEvent *event)
{
    // While an operation can still be stopped, closing the window stops it; the operation closes it.
    if (m_cancellable && event->spontaneous()) {
        RequestCancel();
        // Ignoring the event keeps the window open. A close() from code is not spontaneous and
        // still closes the window.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TProgress_F::keyPressEvent(QKeyEvent *event)
{
    if (m_cancellable && event->key() == Qt::Key_Escape) {
        RequestCancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TProgress_F::SetPercent(int p)
{
    // Example: 150 becomes 100; -5 becomes 0, and the window hides.
    m_percent = std::clamp(p, 0, 100);
    PlaceBar();
    m_label->setText(QString::number(m_percent) + QLatin1Char('%'));
    // A value of 0 hides the window and any other value shows it.
    setVisible(m_percent != 0);
    if (isVisible())
        repaint();
}

void TProgress_F::SetTitle(const QString &title)
{
    setWindowTitle(title);
}

void TProgress_F::PlaceBar()
{
    const int inner = std::max(0, m_frame->width() - 2 * kInset);
    // Example: a frame 250 wide gives inner 244, so at 50 percent the bar is 122 pixels wide; a
    // frame height of 24 gives a bar 18 high.
    m_bar->setGeometry(kInset, kInset, m_percent * inner / 100, std::max(0, m_frame->height() - 2 * kInset));
}

ProgressPercentage::ProgressPercentage(TProgress_F &progress, QWidget *window, const QString &title,
                                       bool cancellable)
    : m_progress(progress)
{
    // Hidden first, so that SetCancellable can change the modality without hiding and reshowing
    // the window.
    progress.hide();
    progress.SetCancellable(cancellable);
    if (window) {
        // The progress window goes under the given window's parent when it has one, otherwise
        // under the window itself.
        QWidget *owner = window->parentWidget() ? window->parentWidget() : window;
        if (progress.parentWidget() != owner) {
            m_formerParent = progress.parentWidget();
            // Qt::Tool is passed again so that it stays a separate tool window under the new
            // parent. The destructor restores the old parent.
            progress.setParent(owner, Qt::Tool);
        }
        const QPoint centre = window->mapToGlobal(window->rect().center());
        // Centres it on the window's centre in global coordinates, then pulls it back inside the
        // screen if needed.
        progress.move(centre - progress.rect().center());
        KeepInsideScreen(&progress);
    }
    progress.SetTitle(title);
    progress.show();
    progress.repaint();
}

ProgressPercentage::~ProgressPercentage()
{
    // This close() is not spontaneous, so closeEvent lets it through even while the window is
    // cancellable.
    m_progress.close();
    // Dropping cancellability returns the window to non-modal, with the Cancel button hidden, for
    // its next use.
    if (m_progress.Cancellable())
        m_progress.SetCancellable(false);
    // Back to the window that owns it, which outlives every other window.
    if (m_formerParent)
        m_progress.setParent(m_formerParent, Qt::Tool);
}

} // namespace wc
