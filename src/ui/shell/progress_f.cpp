#include "shell/progress_f.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace wc {

namespace {
constexpr int kInset = 3;
}

TProgress_F::TProgress_F(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Progress_F"));
    setFixedSize(320, 44);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("pnFrame"));
    m_frame->setFrameShape(QFrame::Panel);
    m_frame->setFrameShadow(QFrame::Sunken);
    m_frame->setGeometry(8, 10, 250, 24);
    m_bar = new QFrame(m_frame);
    m_bar->setObjectName(QStringLiteral("pnBar"));
    m_bar->setAutoFillBackground(true);
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    m_bar->setPalette(palette);
    m_label = new QLabel(QStringLiteral("0%"), this);
    m_label->setObjectName(QStringLiteral("lbPercent"));
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_label->setGeometry(262, 10, 50, 24);
    PlaceBar();
}

void TProgress_F::SetPercent(int p)
{
    m_percent = std::clamp(p, 0, 100);
    PlaceBar();
    m_label->setText(QString::number(m_percent) + QLatin1Char('%'));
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
    m_bar->setGeometry(kInset, kInset, m_percent * inner / 100, std::max(0, m_frame->height() - 2 * kInset));
}

ProgressPercentage::ProgressPercentage(TProgress_F &progress, QWidget *window, const QString &title)
    : m_progress(progress)
{
    if (window) {
        QWidget *owner = window->parentWidget() ? window->parentWidget() : window;
        if (progress.parentWidget() != owner) {
            m_formerParent = progress.parentWidget();
            progress.setParent(owner, Qt::Tool);
        }
        const QPoint centre = window->mapToGlobal(window->rect().center());
        progress.move(centre - progress.rect().center());
    }
    progress.SetTitle(title);
    progress.show();
    progress.repaint();
}

ProgressPercentage::~ProgressPercentage()
{
    m_progress.close();
    // Back to the window that owns it, which outlives every other window.
    if (m_formerParent)
        m_progress.setParent(m_formerParent, Qt::Tool);
}

} // namespace wc
