/*
 * Runs SaveDesign on a worker thread, on its own shared copy of the design, while a local event
 * loop keeps the windows painting. Progress goes from the worker to the progress window as queued
 * calls through a guarded pointer. The window's Cancel sets a shared atomic flag, and the report
 * callback returns the negation of that flag, which is how the save is told to stop. After the
 * thread ends, reports still queued are handled before the progress window is taken down. The
 * result is Saved, Cancelled when the flag was set, or Failed.
 */
#include "shell/designsave.h"

#include "design/designfile.h"
#include "shell/appcontext.h"
#include "shell/progress_f.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace wc {

namespace {

constexpr int kSavingTitle = 28; // "FileManager": the progress window's caption
constexpr int kCommonCancel = 1;

} // namespace

SaveOutcome SaveDesignWithProgress(AppContext &context, QWidget *over, const QString &path,
                                   const DesignData &design, uint8_t imageMode)
{
    // The worker thread reads only this copy, never the caller's design.
    auto copy = std::make_shared<const DesignData>(design);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    TProgress_F *progress = context.Windows().progress;

    std::unique_ptr<ProgressPercentage> shown;
    QMetaObject::Connection cancelConnection;
    if (progress) {
        QString title = context.LoadTexts(QStringLiteral("FileManager")).Get(kSavingTitle);
        if (title.isEmpty())
            title = QStringLiteral("Saving the design");
        progress->SetCancelText(context.CommonTexts().Get(kCommonCancel));
        shown = std::make_unique<ProgressPercentage>(*progress, over, title, true);
        progress->SetPercent(1);
        cancelConnection
            = QObject::connect(progress, &TProgress_F::cancelRequested, progress, [cancel] { *cancel = true; });
    }
    // Reports are queued and may run after this function returns, so the guarded pointer lets them
    // skip a window that is gone.
    QPointer<TProgress_F> window(progress);
    const ProgressFn report = [window, cancel](int32_t percent) {
        if (window)
            QMetaObject::invokeMethod(
                window.data(),
                [window, percent] {
                    // 0 would hide the window before the save ends.
                    if (window)
                        window->SetPercent(std::max(1, percent));
                },
                Qt::QueuedConnection);
        // False asks SaveDesign to stop, which happens once Cancel has been pressed.
        return !cancel->load();
    };

    bool saved = false;
    // `saved` is captured by reference and read only after wait() below, so the thread's write is
    // done before it is read.
    std::unique_ptr<QThread> worker(QThread::create([&saved, copy, path, imageMode, report] {
        try {
            saved = SaveDesign(path, *copy, imageMode, report);
        } catch (const std::bad_alloc &) {
            saved = false;
        }
    }));
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // Returns when the worker finishes; events, Cancel clicks among them, are handled meanwhile.
    loop.exec();
    worker->wait();
    // Reports still on their way belong to this save.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (progress)
        QObject::disconnect(cancelConnection);
    shown.reset();
    if (saved)
        return SaveOutcome::Saved;
    // A failed save after Cancel counts as cancelled.
    return cancel->load() ? SaveOutcome::Cancelled : SaveOutcome::Failed;
}

} // namespace wc
