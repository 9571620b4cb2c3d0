// The simulation window's runs: applying the settings, running the simulation on a worker thread under
// the cancellable progress window, and showing the picture.
#include "simulation/simulation_f.h"

#include "design/designchanges.h"
#include "design/designfile.h"
#include "production/treatment.h"
#include "shell/appcontext.h"
#include "shell/busycursor.h"
#include "shell/main_f.h"
#include "shell/progress_f.h"
#include "shell/uitext.h"
#include "simulation/pictureview.h"
#include "simulation/simulationtexts.h"
#include "simulation/simulationview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>

namespace wc {

namespace {

// Entries of the "Message" section.
constexpr int kPictureFailed = 68;
constexpr int kSimulateBeforeSave = 80;
// Entry of the "Common" section.
constexpr int kCommonCancel = 1;

// What a run works on: its own copy of the design's records, so the worker shares nothing with the
// windows while they keep painting.
struct RunInput
{
    TexLayer document;
    MainData mainData;
    GuideBarData guideBars;
    SimulationSettings settings;
    TTreatment treatment;
    Random random;
};

} // namespace

bool TSimulationForm::ApplySettings()
{
    SimulationSettingTexts texts {m_edSZoom->text(), m_edSWidth->text(), m_edSCPC->text(), m_edFuzz->text()};
    SimulationSettings settings = Settings();
    if (!ApplySettingTexts(texts, settings, m_main.Data())) {
        m_context.Msg().Show(MessageKind::Warning, QString::fromLatin1(kCheckSettings), ButtonOk);
        // The boxes show the settings in force again.
        const SimulationSettingTexts inForce = SettingTexts(Settings());
        m_edSZoom->setText(inForce.zoom);
        m_edSWidth->setText(inForce.width);
        m_edSCPC->setText(inForce.cpc);
        m_edFuzz->setText(inForce.fuzz);
        return false;
    }
    m_edSZoom->setText(texts.zoom);
    m_edSWidth->setText(texts.width);
    m_edSCPC->setText(texts.cpc);
    m_edFuzz->setText(texts.fuzz);
    settings.backView = m_cbBack->isChecked() ? 1 : 0;
    // Enough repeats to fill the view.
    const int32_t wales = SimulationWales(m_main.Document()).value_or(0);
    settings.UpdateRepeats(wales, m_main.Data().courses, m_view->width(), m_view->height());
    EditSettings() = settings;
    return true;
}

QString TSimulationForm::StepCaption(SimulationStep step) const
{
    switch (step) {
    case SimulationStep::Build:
        return Text(TextStepBuild, "Building the loop grid");
    case SimulationStep::Relax:
        return Text(TextStepRelax, "Relaxing the loops");
    case SimulationStep::Draw:
        // The eight varied tiles of the randomness carry the yarn effect.
        if (Settings().randomness)
            return QStringLiteral("Processing Yarn effect");
        return Text(TextStepDraw, "Drawing the fabric");
    case SimulationStep::Finishing:
        return Text(TextStepFinishing, "Finishing");
    case SimulationStep::Spandex:
        return Text(TextStepSpandex, "Spandex effect");
    case SimulationStep::Brightness:
        return Text(TextStepBrightness, "Brightness by run-in ratio");
    }
    return {};
}

void TSimulationForm::ShowRunStep(SimulationStep step)
{
    if (!m_running)
        return;
    m_step = step;
    if (TProgress_F *progress = m_context.Windows().progress) {
        progress->SetTitle(StepCaption(step));
        progress->SetPercent(1);
    }
    Q_EMIT runProgress(static_cast<int>(step), 0);
}

void TSimulationForm::ShowRunPercent(int percent)
{
    if (!m_running)
        return;
    // 0 would hide the progress window between the steps.
    if (TProgress_F *progress = m_context.Windows().progress)
        progress->SetPercent(std::max(1, percent));
    Q_EMIT runProgress(static_cast<int>(m_step), percent);
}

bool TSimulationForm::RunSimulation()
{
    if (m_running)
        return false;
    // The button's run replaces whatever the live run was doing.
    CancelLiveRun(true);
    // Pending repaints first, so the windows look settled while the run blocks their input.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!ApplySettings())
        return false;
    UpdatePopupItems();
    if (!SimulationWales(m_main.Document())) {
        m_context.ShowMessage(MessageKind::Error, kPictureFailed);
        return false;
    }
    BusyCursor busy;
    // The drawing takes image yarns at the diameter their yarn design gives; the yarn records say so.
    StoreImageYarnDiameters(m_main.Document().yarns);

    std::shared_ptr<RunInput> input;
    try {
        input = std::make_shared<RunInput>(RunInput {m_main.Document(), m_main.Data(), m_main.Design().guideBars,
                                                     Settings(), m_main.Design().treatment,
                                                     Random(m_context.Rng().NextSeed())});
        input->treatment.FitTo(m_main.Data().courses);
    } catch (const std::bad_alloc &) {
        m_context.ShowMessage(MessageKind::Error, kPictureFailed);
        return false;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto outcome = std::make_shared<TreatmentOutcome>();

    // The worker reports through queued calls; the window's thread shows them.
    SimulationCallbacks callbacks;
    callbacks.stepStarted = [this](SimulationStep step) {
        QMetaObject::invokeMethod(
            this, [this, step] { ShowRunStep(step); }, Qt::QueuedConnection);
    };
    callbacks.progress = [this, cancel](int32_t percent) {
        QMetaObject::invokeMethod(
            this, [this, percent] { ShowRunPercent(percent); }, Qt::QueuedConnection);
        return !cancel->load();
    };
    const SimulationHooks hooks = TreatmentHooks(input->treatment, input->settings.backView != 0, outcome);

    SimulationRun run;
    m_running = true;
    {
        TProgress_F *progress = m_context.Windows().progress;
        std::unique_ptr<ProgressPercentage> shown;
        QMetaObject::Connection cancelConnection;
        if (progress) {
            progress->SetCancelText(m_context.CommonTexts().Get(kCommonCancel));
            shown = std::make_unique<ProgressPercentage>(*progress, this, StepCaption(SimulationStep::Build), true);
            cancelConnection = connect(progress, &TProgress_F::cancelRequested, this, [cancel] { *cancel = true; });
        }
        std::unique_ptr<QThread> worker(QThread::create([&run, input, callbacks, hooks] {
            // The boundary of the run: whatever it could not allocate ends the run, not the program.
            try {
                run = wc::RunSimulation(input->document, input->mainData, input->guideBars, input->settings,
                                        input->random, callbacks, hooks);
            } catch (const std::bad_alloc &) {
                run = SimulationRun {};
                run.status = SimulationStatus::PictureFailed;
            }
        }));
        QEventLoop loop;
        connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        worker->wait();
        // Reports still on their way belong to this run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (progress)
            disconnect(cancelConnection);
    }
    m_running = false;

    // A cancel pressed at any time counts, even when the run got to its end meanwhile.
    if (cancel->load() || run.status == SimulationStatus::Cancelled) {
        RefreshView();
        return false;
    }
    if (run.status != SimulationStatus::Ok) {
        const QString fault = SimulationFaultText(m_context.LoadTexts(QStringLiteral("Simulation Limits")), run);
        if (!fault.isEmpty())
            m_context.Msg().Show(MessageKind::Warning, UiText(fault), ButtonOk);
        else if (run.status == SimulationStatus::EmptyRepeat)
            m_context.Msg().Show(MessageKind::Warning,
                                 Text(TextEmptyRepeat, "The design has no wale or no course to simulate."),
                                 ButtonOk);
        else
            m_context.ShowMessage(MessageKind::Error, kPictureFailed);
        return false;
    }
    m_main.Design().picture = std::move(run.picture);
    m_live.shown = SimulationInputFingerprint(m_main.Design());
    ShowStatus(QString());
    RefreshView();
    // The finishing could not re-texture the picture: it is shown as drawn.
    if (outcome->failed)
        m_context.ShowMessage(MessageKind::Error, kPictureFailed);
    return true;
}

struct TSimulationForm::LiveState::Result
{
    SimulationRun run;
    SimulationSettings settings;
    std::shared_ptr<TreatmentOutcome> outcome = std::make_shared<TreatmentOutcome>();
    qint64 started = 0;
};

bool TSimulationForm::LiveActive() const
{
    return Live() && !m_running && m_subWindow && m_subWindow->isVisible() && !m_subWindow->isMinimized();
}

void TSimulationForm::DesignTouched()
{
    if (!LiveActive())
        return;
    const QByteArray now = SimulationInputFingerprint(m_main.Design());
    if (m_live.worker) {
        // The run in progress is of another design: stop it and start over after the pause.
        if (now != m_live.running && !m_live.cancel->load()) {
            CancelLiveRun(false);
            m_live.pending = true;
            m_live.pause.start();
        }
        return;
    }
    if (now != m_live.shown)
        m_live.pause.start();
}

void TSimulationForm::StartLiveRun()
{
    if (!LiveActive())
        return;
    if (m_live.worker) {
        m_live.pending = true;
        return;
    }
    m_live.pending = false;
    // The drawing takes image yarns at the diameter their yarn design gives; the yarn records say so.
    StoreImageYarnDiameters(m_main.Document().yarns);
    const QByteArray now = SimulationInputFingerprint(m_main.Design());
    if (now == m_live.shown)
        return;
    if (!SimulationWales(m_main.Document())) {
        m_live.shown = now;
        ShowStatus(LiveText(LiveNoRepeatText, "Live: the threading gives no repeat to simulate."));
        return;
    }

    // The settings as the button applies them, from what the design holds.
    SimulationSettings settings = Settings();
    settings.ApplyMachine(m_main.Data());
    settings.UpdatePixelSizes();
    const int32_t wales = SimulationWales(m_main.Document()).value_or(0);
    settings.UpdateRepeats(wales, m_main.Data().courses, m_view->width(), m_view->height());

    const SimulationPlan plan = PlanSimulation(m_main.Document(), m_main.Data(), settings);
    if (plan.status != SimulationStatus::Ok) {
        // The button tells why; the live run only says it waits.
        m_live.shown = now;
        ShowStatus(LiveText(LiveCannotText,
                            "Live: this design cannot be simulated as it is; press Simulation to see why."));
        return;
    }
    const double seconds = EstimateSimulationSeconds(plan, settings);
    if (seconds > kLiveSecondsAtMost) {
        m_live.shown = now;
        ShowStatus(
            LiveText(LiveTooLongText, "Live: this design takes about %1 s to simulate; press Simulation to run it.")
                .arg(QString::number(seconds, 'f', 1)));
        return;
    }

    std::shared_ptr<RunInput> input;
    try {
        input = std::make_shared<RunInput>(RunInput {m_main.Document(), m_main.Data(), m_main.Design().guideBars,
                                                     settings, m_main.Design().treatment,
                                                     Random(m_context.Rng().NextSeed())});
        input->treatment.FitTo(m_main.Data().courses);
    } catch (const std::bad_alloc &) {
        m_live.shown = now;
        ShowStatus(LiveText(LiveCannotText,
                            "Live: this design cannot be simulated as it is; press Simulation to see why."));
        return;
    }
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<LiveState::Result>();
    result->settings = settings;
    result->started = QDateTime::currentMSecsSinceEpoch();
    SimulationCallbacks callbacks;
    callbacks.progress = [cancel](int32_t) { return !cancel->load(); };
    const SimulationHooks hooks = TreatmentHooks(input->treatment, settings.backView != 0, result->outcome);

    m_live.cancel = cancel;
    m_live.result = result;
    m_live.running = now;
    ++m_live.started;
    m_live.worker.reset(QThread::create([input, callbacks, hooks, result] {
        // The boundary of the run: whatever it could not allocate ends the run, not the program.
        try {
            result->run = wc::RunSimulation(input->document, input->mainData, input->guideBars, input->settings,
                                            input->random, callbacks, hooks);
        } catch (const std::bad_alloc &) {
            result->run = SimulationRun {};
            result->run.status = SimulationStatus::PictureFailed;
        }
    }));
    // Only the run that is still the current one finishes here; a run cancelled and waited for by the
    // button has already been dropped.
    connect(
        m_live.worker.get(), &QThread::finished, this,
        [this, run = m_live.started] {
            if (m_live.worker && m_live.started == run)
                FinishLiveRun();
        },
        Qt::QueuedConnection);
    ShowStatus(LiveText(LiveBusyText, "Live: simulating..."));
    m_live.worker->start();
}

void TSimulationForm::FinishLiveRun()
{
    if (!m_live.worker)
        return;
    m_live.worker->wait();
    m_live.worker.reset();
    const std::shared_ptr<LiveState::Result> result = std::move(m_live.result);
    const bool cancelled = m_live.cancel->load() || result->run.status == SimulationStatus::Cancelled;
    const QByteArray ran = m_live.running;
    m_live.running.clear();

    // A picture of a design that changed meanwhile, or of a cancelled run, is never shown.
    if (!cancelled && ran == SimulationInputFingerprint(m_main.Design())) {
        m_live.shown = ran;
        if (result->run.status == SimulationStatus::Ok && !result->outcome->failed) {
            EditSettings() = result->settings;
            m_main.Design().picture = std::move(result->run.picture);
            RefreshView();
            ShowStatus(LiveText(LiveUpToDateText, "Live: up to date (%1 ms).")
                           .arg(QDateTime::currentMSecsSinceEpoch() - result->started));
        } else {
            ShowStatus(LiveText(LiveCannotText,
                                "Live: this design cannot be simulated as it is; press Simulation to see why."));
        }
    }
    if (m_live.pending || (!cancelled && ran != SimulationInputFingerprint(m_main.Design())))
        m_live.pause.start();
}

void TSimulationForm::CancelLiveRun(bool wait)
{
    m_live.pause.stop();
    m_live.pending = false;
    if (!m_live.worker)
        return;
    if (!m_live.cancel->exchange(true))
        ++m_live.cancelled;
    if (wait) {
        m_live.worker->wait();
        m_live.worker.reset();
        m_live.result.reset();
        m_live.running.clear();
    }
}

void TSimulationForm::SetLivePause(int milliseconds)
{
    m_live.pause.setInterval(std::max(milliseconds, 0));
}

bool TSimulationForm::Live() const
{
    return m_cbLive->isChecked();
}

void TSimulationForm::SetLive(bool on)
{
    m_cbLive->setChecked(on);
}

void TSimulationForm::ShowStatus(const QString &text)
{
    m_lbStatus->setText(text);
}

QString TSimulationForm::StatusLine() const
{
    return m_lbStatus->text();
}

QString TSimulationForm::LiveText(int n, const char *fallback) const
{
    const QString text = m_liveTexts.Get(n);
    return text.isEmpty() ? QString::fromUtf8(fallback) : UiText(text);
}

void TSimulationForm::RefreshView()
{
    const QSize range = ScrollRange(Picture().size(), m_view->size());
    m_hScroll->setRange(0, range.width());
    m_vScroll->setRange(0, range.height());
    m_hScroll->setPageStep(std::max(1, m_view->width()));
    m_vScroll->setPageStep(std::max(1, m_view->height()));
    m_view->SetOffset(QPoint(m_hScroll->value(), m_vScroll->value()));
    m_view->update();
}

bool TSimulationForm::AskSimulateBeforeSave()
{
    // OK runs the simulation first; Cancel saves the picture the window holds. The save goes on either way.
    if (m_context.ShowMessage(MessageKind::Warning, kSimulateBeforeSave, ButtonOk | ButtonCancel) == ButtonOk)
        RunSimulation();
    return true;
}

} // namespace wc
