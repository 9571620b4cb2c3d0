#include "yarn/yarnarrange_f.h"

#include "colour/tclrutil.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"
#include "yarn/yarnarrange.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace wc {

namespace {
constexpr int kArrangeOk = 0; // "Common": the OK button
constexpr int kArrangeCancel = 1; // "Common": the Cancel button
} // namespace

namespace {

constexpr QSize kPreviewSize(600, 100);

QSpinBox *Field(QWidget *parent, const char *name, int maximum)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, maximum);
    box->setKeyboardTracking(false);
    return box;
}

QPixmap Preview(const QImage &image)
{
    return QPixmap::fromImage(image.scaled(kPreviewSize, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}

} // namespace

TYarnArrangeForm::TYarnArrangeForm(QWidget *parent, AppContext &context, const QImage &source)
    : QDialog(parent), m_source(source.convertToFormat(QImage::Format_BGR888))
{
    setObjectName(QStringLiteral("YarnArrangeForm"));
    setWindowTitle(QStringLiteral("Yarn Color Change"));
    auto *layout = new QVBoxLayout(this);
    m_sourceView = new QLabel(this);
    m_sourceView->setObjectName(QStringLiteral("imgSource"));
    m_sourceView->setFixedSize(kPreviewSize);
    m_sourceView->installEventFilter(this);
    m_editedView = new QLabel(this);
    m_editedView->setObjectName(QStringLiteral("imgEdited"));
    m_editedView->setFixedSize(kPreviewSize);
    layout->addWidget(m_sourceView);
    layout->addWidget(m_editedView);

    m_pickers = new QStackedWidget(this);
    auto *hls = new QWidget(m_pickers);
    auto *hlsForm = new QFormLayout(hls);
    m_hue = Field(hls, "seHue", 359);
    m_lightness = Field(hls, "seLightness", 100);
    m_saturation = Field(hls, "seSaturation", 100);
    hlsForm->addRow(QStringLiteral("H"), m_hue);
    hlsForm->addRow(QStringLiteral("L %"), m_lightness);
    hlsForm->addRow(QStringLiteral("S %"), m_saturation);
    auto *cmy = new QWidget(m_pickers);
    auto *cmyForm = new QFormLayout(cmy);
    m_cyan = Field(cmy, "seCyan", 255);
    m_magenta = Field(cmy, "seMagenta", 255);
    m_yellow = Field(cmy, "seYellow", 255);
    cmyForm->addRow(QStringLiteral("C"), m_cyan);
    cmyForm->addRow(QStringLiteral("M"), m_magenta);
    cmyForm->addRow(QStringLiteral("Y"), m_yellow);
    m_pickers->addWidget(hls);
    m_pickers->addWidget(cmy);
    layout->addWidget(m_pickers);
    for (QSpinBox *box : {m_hue, m_lightness, m_saturation})
        connect(box, &QSpinBox::valueChanged, this, [this] { PickerChanged(false); });
    for (QSpinBox *box : {m_cyan, m_magenta, m_yellow})
        connect(box, &QSpinBox::valueChanged, this, [this] { PickerChanged(true); });

    m_switch = new QPushButton(QStringLiteral("CMY"), this);
    m_switch->setObjectName(QStringLiteral("sbPicker"));
    connect(m_switch, &QPushButton::clicked, this, [this] {
        const bool toCmy = m_pickers->currentIndex() == 0;
        m_pickers->setCurrentIndex(toCmy ? 1 : 0);
        m_switch->setText(toCmy ? QStringLiteral("HLS") : QStringLiteral("CMY"));
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->addButton(m_switch, QDialogButtonBox::ActionRole);
    buttons->button(QDialogButtonBox::Ok)->setText(TextOr(context.CommonTexts(), kArrangeOk, "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextOr(context.CommonTexts(), kArrangeCancel, "Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    context.ApplyUiFont(this);
    Reset();
}

std::optional<std::pair<QImage, int32_t>> TYarnArrangeForm::Arrange(QWidget *parent, AppContext &context,
                                                                    const QImage &source)
{
    TYarnArrangeForm form(parent, context, source);
    if (form.exec() != QDialog::Accepted || form.Edited().isNull())
        return std::nullopt;
    return std::make_pair(form.Edited(), form.Chosen());
}

void TYarnArrangeForm::Reset()
{
    m_average = AverageYarnColor(m_source);
    m_chosen = m_average;
    m_edited = m_source;
    ShowPickers();
    ShowPictures();
}

void TYarnArrangeForm::SetChosen(int32_t color)
{
    m_chosen = color & 0xFFFFFF;
    const QImage edited = ShiftYarnColors(m_source, m_average, m_chosen);
    if (!edited.isNull())
        m_edited = edited;
    ShowPickers();
    ShowPictures();
}

void TYarnArrangeForm::PickerChanged(bool cmy)
{
    if (m_updating)
        return;
    int32_t color = 0;
    if (!cmy) {
        uint8_t r = 0, g = 0, b = 0;
        HLS2RGB(m_hue->value(), m_lightness->value() / 100.0, m_saturation->value() / 100.0, r, g, b);
        color = r | g << 8 | b << 16;
    } else {
        color = (255 - m_cyan->value()) | (255 - m_magenta->value()) << 8 | (255 - m_yellow->value()) << 16;
    }
    SetChosen(color);
}

void TYarnArrangeForm::ShowPickers()
{
    m_updating = true;
    const int r = m_chosen & 0xFF, g = m_chosen >> 8 & 0xFF, b = m_chosen >> 16 & 0xFF;
    double hue = 0, lightness = 0, saturation = 0;
    RGB2HLS(uint8_t(r), uint8_t(g), uint8_t(b), hue, lightness, saturation);
    // A grey has no hue; the field keeps the one it shows.
    if (hue != kGreyHue)
        m_hue->setValue(int(std::lround(hue)) % 360);
    m_lightness->setValue(int(std::lround(lightness * 100)));
    m_saturation->setValue(int(std::lround(saturation * 100)));
    m_cyan->setValue(255 - r);
    m_magenta->setValue(255 - g);
    m_yellow->setValue(255 - b);
    m_updating = false;
}

void TYarnArrangeForm::ShowPictures()
{
    m_sourceView->setPixmap(Preview(m_source));
    m_editedView->setPixmap(Preview(m_edited));
}

bool TYarnArrangeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sourceView && event->type() == QEvent::MouseButtonPress) {
        Reset();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace wc
