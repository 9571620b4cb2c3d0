/*
 * Runs the yarn recolouring dialog. It shows the source and edited previews, an HLS and a CMY
 * picker stacked in one place, and OK, Cancel and a switch button. Reset takes the source's
 * average yarn colour as the starting choice. Each picker change stores the chosen colour,
 * rebuilds the edited image from the source with ShiftYarnColors, and copies the colour into the
 * other picker. Colours pass between the dialog and the yarn helpers as 0x00BBGGRR integers, and
 * to the pickers as RGBQuad.
 */
#include "yarn/yarnarrange_f.h"

#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/tclrutil.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"
#include "yarn/yarnarrange.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wc {

namespace {
constexpr int kArrangeOk = 0; // "Common": the OK button
constexpr int kArrangeCancel = 1; // "Common": the Cancel button
} // namespace

namespace {

constexpr QSize kPreviewSize(600, 100);

// Screen colours are 0x00BBGGRR.
int32_t ScreenColour(const RGBQuad &c)
{
    // Example: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return c.red | c.green << 8 | c.blue << 16;
}

RGBQuad QuadOf(int32_t colour)
{
    // This is the inverse of ScreenColour: each byte is masked out and goes back to its channel,
    // so 0x563412 gives red 0x12, green 0x34 and blue 0x56.
    return RGBQuad::FromRGB(uint8_t(colour & 0xFF), uint8_t(colour >> 8 & 0xFF), uint8_t(colour >> 16 & 0xFF));
}

QPixmap Preview(const QImage &image)
{
    // Both previews are stretched to 600x100 whatever the image's proportions, and no smoothing is
    // used, so the pixels stay sharp.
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
    // The filter turns a press on the source preview into Reset.
    m_sourceView->installEventFilter(this);
    m_editedView = new QLabel(this);
    m_editedView->setObjectName(QStringLiteral("imgEdited"));
    m_editedView->setFixedSize(kPreviewSize);
    layout->addWidget(m_sourceView);
    layout->addWidget(m_editedView);

    m_pickers = new QStackedWidget(this);
    m_hls = new TLmHLS(context, TLmHLS::Kind::Wheel, m_pickers);
    m_cmy = new TLmCMY(context, m_pickers);
    m_pickers->addWidget(m_hls);
    m_pickers->addWidget(m_cmy);
    layout->addWidget(m_pickers);
    // The flag tells PickerChanged which picker the change came from, so that the other picker is
    // the one updated.
    connect(m_hls, &TLmHLS::OnColorChange, this, [this](const RGBQuad &c) { PickerChanged(c, false); });
    connect(m_cmy, &TLmCMY::OnColorChange, this, [this](const RGBQuad &c) { PickerChanged(c, true); });

    m_switch = new QPushButton(QStringLiteral("CMY"), this);
    m_switch->setObjectName(QStringLiteral("sbPicker"));
    connect(m_switch, &QPushButton::clicked, this, [this] {
        // Index 0 is the HLS picker because it was added first. The button's text names the picker
        // that the next press switches to.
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
    // Cancel, or a null edited image, gives no result.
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
    // Only the low 24 bits are kept, so any high byte from the caller is dropped before
    // recolouring and before both pickers are loaded.
    m_chosen = color & 0xFFFFFF;
    Recolour();
    ShowPickers();
}

void TYarnArrangeForm::Recolour()
{
    const QImage edited = ShiftYarnColors(m_source, m_average, m_chosen);
    // When the shift gives a null image, the previous edited image is kept, but the previews are
    // redrawn either way.
    if (!edited.isNull())
        m_edited = edited;
    ShowPictures();
}

void TYarnArrangeForm::PickerChanged(const RGBQuad &colour, bool cmy)
{
    m_chosen = ScreenColour(colour);
    Recolour();
    // The picker the user works in keeps the values as typed; the other shows the colour they make.
    if (cmy)
        m_hls->SetColor(colour);
    else
        m_cmy->SetColor(colour);
}

void TYarnArrangeForm::ShowPickers()
{
    // The pickers' setters never signal back. A grey keeps the hue shown.
    m_hls->SetColor(QuadOf(m_chosen));
    m_cmy->SetColor(QuadOf(m_chosen));
}

void TYarnArrangeForm::ShowPictures()
{
    m_sourceView->setPixmap(Preview(m_source));
    m_editedView->setPixmap(Preview(m_edited));
}

bool TYarnArrangeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sourceView && event->type() == QEvent::MouseButtonPress) {
        // The press is consumed, so the label itself never sees it.
        Reset();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace wc
