/*
 * Builds a modal dialog with an HLS wheel, CMY gauges and a rectangular chip that shows the
 * current colour. Each picker's colour change is copied into the other picker and then stored by
 * Take, which keeps m_colour and the chip's brush in step. Ask creates the dialog on the stack,
 * runs it with exec and returns the stored colour only when the dialog was accepted.
 */
#include "colour/colourchooser.h"

#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/qtcolour.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/uitext.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace wc {

namespace {
// Entries of the "Common" section the chooser shows.
enum CommonText { CommonOk = 0, CommonCancel = 1 };
} // namespace

TColourChooser::TColourChooser(AppContext &context, const QString &caption, const RGBQuad &start, QWidget *parent)
    : QDialog(parent), m_colour(start)
{
    setObjectName(QStringLiteral("ColourChooser"));
    setWindowTitle(caption);
    m_hls = new TLmHLS(context, TLmHLS::Kind::Wheel, this);
    m_hls->setObjectName(QStringLiteral("lmHLS"));
    m_cmy = new TLmCMY(context, this);
    m_cmy->setObjectName(QStringLiteral("lmCMY"));
    m_chip = new TLmShape(this);
    m_chip->setObjectName(QStringLiteral("shColor"));
    m_chip->SetShape(TLmShapeType::lmstRectangle);
    m_chip->setFixedSize(60, 40);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Button captions come from entries 0 and 1 of the "Common" section, each given with an
    // English literal. The object names are set so the buttons can be found by name.
    const TStringTable common = context.LoadTexts(QStringLiteral("Common"));
    buttons->button(QDialogButtonBox::Ok)->setText(TextOr(common, CommonOk, "OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(TextOr(common, CommonCancel, "Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *pickers = new QHBoxLayout;
    pickers->addWidget(m_hls);
    pickers->addWidget(m_cmy);
    pickers->addWidget(m_chip, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pickers);
    layout->addWidget(buttons);
    // Each picker updates the other before Take, so the wheel, the gauges and the chip always end
    // on the same colour, whichever picker the user moves.
    connect(m_hls, &TLmHLS::OnColorChange, this, [this](RGBQuad c) {
        m_cmy->SetColor(c);
        Take(c);
    });
    connect(m_cmy, &TLmCMY::OnColorChange, this, [this](RGBQuad c) {
        m_hls->SetColor(c);
        Take(c);
    });
    // The start colour goes into both pickers and through Take, so the chip is painted before the
    // user makes any change. The constructor's initializer has already put start into m_colour.
    m_hls->SetColor(start);
    m_cmy->SetColor(start);
    Take(start);
    context.ApplyUiFont(this);
}

void TColourChooser::Take(const RGBQuad &colour)
{
    m_colour = colour;
    m_chip->SetBrush(QBrush(ToQColor(colour)));
}

std::optional<RGBQuad> TColourChooser::Ask(AppContext &context, const QString &caption, const RGBQuad &start,
                                           QWidget *parent)
{
    TColourChooser chooser(context, caption, start, parent);
    // Any result other than Accepted, whether Cancel or closing the window, gives no colour.
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.Color();
}

} // namespace wc
