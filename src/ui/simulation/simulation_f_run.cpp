// The simulation window's runs: applying the settings, running the simulation on a worker thread under
// the cancellable progress window, and showing the picture.
#include "simulation/simulation_f.h"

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
#include <QEventLoop>
#include <QLineEdit>
#include <QScrollBar>
#include <QThread>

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
    RefreshView();
    // The finishing could not re-texture the picture: it is shown as drawn.
    if (outcome->failed)
        m_context.ShowMessage(MessageKind::Error, kPictureFailed);
    return true;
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
