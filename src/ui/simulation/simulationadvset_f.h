#pragma once

#include "shell/stringtable.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSlider;

namespace wc {

class AppContext;
class TMain;

// The "Advanced Simulation Setting" tool window: the less common options of the simulation (no
// relaxation, the spandex effect with its intensity and inverted shade, colour-on-colour drawing and
// randomness). Every control writes its setting into the open design at once; the window shows the
// settings again whenever it is shown or activated.
class TSimulationAdvSetForm : public QWidget
{
    Q_OBJECT
public:
    // Entries of the language section "Simulation Adv".
    enum Text {
        TextCaption = 0,
        TextNoOptimize = 1,
        TextColorOnColor = 2,
        TextRandomness = 3,
        TextEffect = 4,
        TextEffectNone = 5,
        TextEffectSolid = 6,
        TextEffectWave = 7,
        TextIntensity = 8,
        TextInvert = 9,
        TextWeak = 10,
        TextStrong = 11,
        TextClose = 12,
    };

    static constexpr int kMaxIntensity = 10;

    TSimulationAdvSetForm(AppContext &context, TMain &main);

    // "Advanced Setting": shows the window when hidden, hides it otherwise.
    void Toggle();
    // The controls show the open design's settings.
    void Reload();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetTexts();

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    bool m_loading = false;

    QCheckBox *m_cbNoOptimize = nullptr;
    QGroupBox *m_rgEffect = nullptr;
    QButtonGroup *m_effects = nullptr;
    QSlider *m_tbPower = nullptr;
    QCheckBox *m_cbInvert = nullptr;
    QCheckBox *m_cbColorOnColor = nullptr;
    QCheckBox *m_cbrandomness = nullptr;
};

} // namespace wc
