#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;

namespace wc {

// The progress window of long operations: a frame with a bar that fills with the percentage and a
// label "p%". It is visible exactly while the percentage is not 0. An operation that can be stopped
// makes it cancellable: a Cancel button appears and the other windows take no input while it shows.
class TProgress_F : public QWidget
{
    Q_OBJECT
public:
    explicit TProgress_F(QWidget *parent);

    // Set while hidden (ProgressPercentage does it). Cancellable: the Cancel button, Escape and closing
    // the window ask the operation to stop; the request is cleared when it is set again.
    void SetCancellable(bool cancellable);
    bool Cancellable() const { return m_cancellable; }
    bool CancelRequested() const { return m_cancelRequested; }
    void SetCancelText(const QString &text);
    QPushButton *CancelButton() const { return m_cancel; }

    // p is clamped to 0..100; the bar becomes p * (frame width - 6) / 100 pixels wide and the window
    // is repainted at once.
    void SetPercent(int p);
    void SetTitle(const QString &title);
    int Percent() const { return m_percent; }

    QFrame *Frame() const { return m_frame; }
    QFrame *Bar() const { return m_bar; }
    QLabel *Label() const { return m_label; }

Q_SIGNALS:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void PlaceBar();
    void RequestCancel();

    QFrame *m_frame = nullptr;
    QFrame *m_bar = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_percent = 0;
    bool m_cancellable = false;
    bool m_cancelRequested = false;
};

// Shows the progress window over `window` for the length of a scope, with `title` as its caption; a
// cancellable one with its Cancel button, keeping input away from the other windows meanwhile.
class ProgressPercentage
{
public:
    ProgressPercentage(TProgress_F &progress, QWidget *window, const QString &title, bool cancellable = false);
    ~ProgressPercentage();
    ProgressPercentage(const ProgressPercentage &) = delete;
    ProgressPercentage &operator=(const ProgressPercentage &) = delete;

    void SetPercent(int p) { m_progress.SetPercent(p); }
    bool CancelRequested() const { return m_progress.CancelRequested(); }

private:
    TProgress_F &m_progress;
    QPointer<QWidget> m_formerParent;
};

} // namespace wc
