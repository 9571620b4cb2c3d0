/*
 * An always-on-top tool window for the advanced simulation options: three check boxes, and a
 * spandex effect group with a choice of none, solid or wave, an intensity slider and a shade
 * inversion. Each control writes its value straight into the design's simulation settings as soon
 * as it changes. Reload fills the controls from those settings and raises m_loading so that this
 * filling does not write back. It runs on construction, when the document is replaced, on showing
 * and on activation, so the controls follow settings changed elsewhere.
 */
#include "simulation/simulationadvset_f.h"

#include "shell/appcontext.h"
#include "shell/childwindows.h"
#include "shell/main_f.h"
#include "shell/uitext.h"
#include "simulation/simulationsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

namespace {

// Makes a check box with a fixed English caption and an object name; SetTexts later replaces the
// caption from the loaded texts.
QCheckBox *Check(const char *name, const char *caption, QWidget *parent)
{
    auto *box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

TSimulationAdvSetForm::TSimulationAdvSetForm(AppContext &context, TMain &main)
    : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), m_context(context), m_main(main)
{
    setObjectName(QStringLiteral("SimulationAdvSetForm"));
    m_texts = context.LoadTexts(QStringLiteral("Simulation Adv"));
    auto *layout = new QVBoxLayout(this);

    m_cbNoOptimize = Check("cbNoOptimize", "No Optimization", this);
    m_cbColorOnColor = Check("cbColorOnColor", "Color-On-Color Mode", this);
    m_cbrandomness = Check("cbrandomness", "Randomness", this);
    layout->addWidget(m_cbNoOptimize);
    layout->addWidget(m_cbColorOnColor);
    layout->addWidget(m_cbrandomness);

    m_rgEffect = new QGroupBox(QStringLiteral("Spandex Effect"), this);
    m_rgEffect->setObjectName(QStringLiteral("rgEffect"));
    auto *effects = new QGridLayout(m_rgEffect);
    m_effects = new QButtonGroup(this);
    // Names and captions are matched by index with the radio ids 0 to 2, which are the stored
    // effect values.
    const char *names[] = {"rbEffectNone", "rbEffectSolid", "rbEffectWave"};
    const char *captions[] = {"none", "solid", "wave"};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[i]), m_rgEffect);
        radio->setObjectName(QString::fromLatin1(names[i]));
        // The id is the value written to the effect setting and the key Reload uses to find the
        // button.
        m_effects->addButton(radio, i);
        effects->addWidget(radio, 0, i);
    }
    // The three labels are kept only as children; SetTexts finds them by these object names, so
    // the names must not change.
    auto *intensity = new QLabel(QStringLiteral("Intensity"), m_rgEffect);
    intensity->setObjectName(QStringLiteral("lbIntensity"));
    effects->addWidget(intensity, 1, 0, 1, 3);
    auto *weak = new QLabel(QStringLiteral("Weak"), m_rgEffect);
    weak->setObjectName(QStringLiteral("lbWeak"));
    m_tbPower = new QSlider(Qt::Horizontal, m_rgEffect);
    m_tbPower->setObjectName(QStringLiteral("tbPower"));
    // Each slider step is one intensity level, from 0 to kMaxIntensity.
    m_tbPower->setRange(0, kMaxIntensity);
    m_tbPower->setPageStep(1);
    m_tbPower->setTickPosition(QSlider::TicksBelow);
    auto *strong = new QLabel(QStringLiteral("Strong"), m_rgEffect);
    strong->setObjectName(QStringLiteral("lbStrong"));
    effects->addWidget(weak, 2, 0);
    effects->addWidget(m_tbPower, 2, 1);
    effects->addWidget(strong, 2, 2);
    m_cbInvert = Check("cbInvert", "Invert Shade", m_rgEffect);
    effects->addWidget(m_cbInvert, 3, 0, 1, 3);
    layout->addWidget(m_rgEffect);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    // Close only hides the window, so it keeps its state and Toggle can show it again.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    layout->addWidget(close, 0, Qt::AlignRight);

    // Every control writes its setting at once.
    auto settings = [this]() -> SimulationSettings & { return m_main.Design().simulation; };
    // The box is inverted: ticking No Optimization stores optimise as 0.
    connect(m_cbNoOptimize, &QCheckBox::toggled, this, [this, settings](bool on) {
        if (!m_loading)
            settings().optimise = on ? 0 : 1;
    });
    connect(m_cbColorOnColor, &QCheckBox::toggled, this, [this, settings](bool on) {
        if (!m_loading)
            settings().colourOnColour = on ? 1 : 0;
    });
    connect(m_cbrandomness, &QCheckBox::toggled, this, [this, settings](bool on) {
        if (!m_loading)
            settings().randomness = on ? 1 : 0;
    });
    connect(m_cbInvert, &QCheckBox::toggled, this, [this, settings](bool on) {
        if (!m_loading)
            settings().invert = on ? 1 : 0;
    });
    // idClicked fires only on clicks, but the guard keeps every control handled the same way.
    connect(m_effects, &QButtonGroup::idClicked, this, [this, settings](int id) {
        if (!m_loading)
            settings().effect = id;
    });
    // valueChanged also fires when Reload calls setValue, which the m_loading guard keeps from
    // writing back.
    connect(m_tbPower, &QSlider::valueChanged, this, [this, settings](int value) {
        if (!m_loading)
            settings().intensity = value;
    });
    // A replaced document brings its own settings, so the controls are refilled.
    connect(&m_main, &TMain::documentReplaced, this, &TSimulationAdvSetForm::Reload);

    // Captions first, then the font, then the values, so the window is complete before it is first
    // shown.
    SetTexts();
    context.ApplyUiFont(this);
    Reload();
}

void TSimulationAdvSetForm::SetTexts()
{
    setWindowTitle(QStringLiteral("Advanced Simulation Setting"));
    SetWindowCaption(this, m_texts, TextCaption);
    SetCaption(m_cbNoOptimize, m_texts, TextNoOptimize);
    SetCaption(m_cbColorOnColor, m_texts, TextColorOnColor);
    SetCaption(m_cbrandomness, m_texts, TextRandomness);
    SetCaption(m_rgEffect, m_texts, TextEffect);
    // The three effect captions take consecutive text numbers starting at TextEffectNone.
    for (int i = 0; i < 3; ++i)
        SetCaption(m_effects->button(i), m_texts, TextEffectNone + i);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbIntensity")), m_texts, TextIntensity);
    SetCaption(m_cbInvert, m_texts, TextInvert);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbWeak")), m_texts, TextWeak);
    SetCaption(findChild<QLabel *>(QStringLiteral("lbStrong")), m_texts, TextStrong);
    SetCaption(findChild<QPushButton *>(QStringLiteral("btClose")), m_texts, TextClose);
}

void TSimulationAdvSetForm::Toggle()
{
    ToggleToolWindow(this, &m_main);
}

void TSimulationAdvSetForm::Reload()
{
    const SimulationSettings &s = m_main.Design().simulation;
    // Stays set until every control is filled, so none of their signals writes back a half-loaded
    // state.
    m_loading = true;
    m_cbNoOptimize->setChecked(s.optimise == 0);
    m_cbColorOnColor->setChecked(s.colourOnColour != 0);
    m_cbrandomness->setChecked(s.randomness != 0);
    m_cbInvert->setChecked(s.invert != 0);
    // Out-of-range stored effects are only clamped for display: 5 ticks "wave" and -1 ticks
    // "none", while the setting keeps its value.
    if (QAbstractButton *effect = m_effects->button(std::clamp(s.effect, 0, 2)))
        effect->setChecked(true);
    // The intensity is clamped the same way; the setting itself is changed only if the clamped
    // value differs from the slider's current position.
    m_tbPower->setValue(std::clamp(s.intensity, 0, kMaxIntensity));
    m_loading = false;
}

void TSimulationAdvSetForm::showEvent(QShowEvent *event)
{
    // Reloaded before the base handler shows the window, so it never shows stale values.
    Reload();
    QWidget::showEvent(event);
}

void TSimulationAdvSetForm::changeEvent(QEvent *event)
{
    // Reloading on activation picks up settings changed in other windows while this one stayed
    // open.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Reload();
    QWidget::changeEvent(event);
}

} // namespace wc
