#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;

namespace wc {

// The progress window of long operations: a frame with a bar that fills with the percentage and a
// label "p%". It is visible exactly while the percentage is not 0.
class TProgress_F : public QWidget
{
    Q_OBJECT
public:
    explicit TProgress_F(QWidget *parent);

    // p is clamped to 0..100; the bar becomes p * (frame width - 6) / 100 pixels wide and the window
    // is repainted at once.
    void SetPercent(int p);
    void SetTitle(const QString &title);
    int Percent() const { return m_percent; }

    QFrame *Frame() const { return m_frame; }
    QFrame *Bar() const { return m_bar; }
    QLabel *Label() const { return m_label; }

private:
    void PlaceBar();

    QFrame *m_frame = nullptr;
    QFrame *m_bar = nullptr;
    QLabel *m_label = nullptr;
    int m_percent = 0;
};

// Shows the progress window over `window` for the length of a scope, with `title` as its caption.
class ProgressPercentage
{
public:
    ProgressPercentage(TProgress_F &progress, QWidget *window, const QString &title);
    ~ProgressPercentage();
    ProgressPercentage(const ProgressPercentage &) = delete;
    ProgressPercentage &operator=(const ProgressPercentage &) = delete;

    void SetPercent(int p) { m_progress.SetPercent(p); }

private:
    TProgress_F &m_progress;
    QPointer<QWidget> m_formerParent;
};

} // namespace wc
