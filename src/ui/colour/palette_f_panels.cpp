// The palette window's CMY and HLS panels: editing the chosen entry's colour.
#include "colour/palette_f.h"

#include "colour/colorchart_f.h"
#include "colour/colourlibraries.h"
#include "colour/dib256s.h"
#include "colour/lmcmy.h"
#include "colour/lmhls.h"
#include "colour/palfilemanager_f.h"
#include "colour/qtcolour.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wc {

namespace {

// Builds one 60 by 30 rectangle chip, used for the origin and new-colour displays of both panels.
TLmShape *Chip(QWidget *parent, const char *name)
{
    auto *chip = new TLmShape(parent);
    chip->setObjectName(QString::fromLatin1(name));
    chip->SetShape(TLmShapeType::lmstRectangle);
    chip->setFixedSize(60, 30);
    return chip;
}

} // namespace

QWidget *TPaletteForm::BuildCmyPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnCMY"));
    m_cmy = new TLmCMY(m_context, panel);
    m_cmy->setObjectName(QStringLiteral("lmCMY"));
    m_shCmyOrigin = Chip(panel, "shCmyOrigin");
    m_shCmyNew = Chip(panel, "shCmyNew");
    m_btToLibrary = new QPushButton(panel);
    m_btToLibrary->setObjectName(QStringLiteral("btToLibrary"));
    m_btToPantone = new QPushButton(panel);
    m_btToPantone->setObjectName(QStringLiteral("btToPantone"));
    auto *side = new QVBoxLayout;
    side->addWidget(m_shCmyOrigin);
    side->addWidget(m_shCmyNew);
    side->addWidget(m_btToLibrary);
    side->addWidget(m_btToPantone);
    side->addStretch();
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(m_cmy);
    layout->addLayout(side);
    connect(m_cmy, &TLmCMY::OnColorChange, this, &TPaletteForm::PanelColourChanged);
    connect(m_shCmyOrigin, &TLmGraphicControl::OnClick, this, &TPaletteForm::RestoreOrigin);
    connect(m_btToLibrary, &QPushButton::clicked, this, [this] { ConvertToLibrary(LibraryPair::InHouse); });
    connect(m_btToPantone, &QPushButton::clicked, this, [this] { ConvertToLibrary(LibraryPair::Pantone); });
    return panel;
}

QWidget *TPaletteForm::BuildHlsPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnHLS"));
    // The HLS panel uses the wheel form of the picker.
    m_hls = new TLmHLS(m_context, TLmHLS::Kind::Wheel, panel);
    m_hls->setObjectName(QStringLiteral("lmHLS"));
    m_shHlsOrigin = Chip(panel, "shHlsOrigin");
    m_shHlsNew = Chip(panel, "shHlsNew");
    auto *side = new QVBoxLayout;
    side->addWidget(m_shHlsOrigin);
    side->addWidget(m_shHlsNew);
    side->addStretch();
    auto *layout = new QHBoxLayout(panel);
    layout->addWidget(m_hls);
    layout->addLayout(side);
    // TLmHLS setters emit nothing, so LoadPanel's SetValue never writes back into the palette;
    // only user edits reach PanelColourChanged.
    connect(m_hls, &TLmHLS::OnColorChange, this, &TPaletteForm::PanelColourChanged);
    connect(m_shHlsOrigin, &TLmGraphicControl::OnClick, this, &TPaletteForm::RestoreOrigin);
    return panel;
}

void TPaletteForm::TogglePanel(Panel panel)
{
    // Asking for the open panel again turns it into None, which closes it.
    const Panel wanted = panel == m_panel ? Panel::None : panel;
    // A disabled button blocks both opening and closing its own panel. None has no button, so
    // closing through None is never blocked.
    if (QAbstractButton *b = m_panelButtons->button(int(panel)); b && !b->isEnabled())
        return;
    if (wanted == Panel::File) {
        // The file manager is a modal window of its own: the button stays down while it is open.
        ClosePanel();
        // ClosePanel has already set m_panel to None, and it stays None after the file manager
        // closes.
        m_panelButtons->button(int(Panel::File))->setChecked(true);
        FileManager()->ShowModal();
        m_panelButtons->button(int(Panel::File))->setChecked(false);
        return;
    }
    const Panel previous = m_panel;
    m_panel = wanted;
    // Switching away from the chart hides its window.
    if (previous == Panel::Chart && m_chart->isVisible())
        m_chart->hide();
    if (wanted == Panel::Chart)
        m_chart->ShowWindow();
    // Sets every button from wanted, undoing the toggle a click made in the non-exclusive group;
    // with None, all buttons come up.
    for (QAbstractButton *b : m_panelButtons->buttons())
        b->setChecked(m_panelButtons->id(b) == int(wanted));
    // Only Cmy, Hls and Library have a stack page. For File, Chart and None the stack falls back
    // to empty page 0 and is hidden.
    const bool open = wanted == Panel::Cmy || wanted == Panel::Hls || wanted == Panel::Library;
    m_panels->setCurrentIndex(open ? int(wanted) : 0);
    m_panels->setVisible(open);
    m_sbExit->setVisible(open);
    // Loads the chosen colour into the newly opened panel and resets m_panelChanged.
    LoadPanel();
}

void TPaletteForm::ClosePanel()
{
    if (m_panel != Panel::None)
        TogglePanel(m_panel);
}

void TPaletteForm::LoadPanel()
{
    // Resetting this flag makes the next panel edit take a fresh undo snapshot of the chosen
    // entry.
    m_panelChanged = false;
    const RGBQuad colour = ForegroundRGB();
    if (m_panel == Panel::Cmy) {
        m_originCmy = ToCMY(colour.red, colour.green, colour.blue);
        m_cmy->SetValue(m_originCmy);
        m_shCmyOrigin->SetBrush(QBrush(ToQColor(colour)));
        m_shCmyNew->SetBrush(QBrush(ToQColor(colour)));
    } else if (m_panel == Panel::Hls) {
        // The wheel's current hue is handed over, so a colour without a defined hue keeps the hue
        // already shown.
        m_originHls = HlsOfColour(colour, m_hls->Hue());
        m_hls->SetValue(m_originHls);
        m_shHlsOrigin->SetBrush(QBrush(ToQColor(colour)));
        m_shHlsNew->SetBrush(QBrush(ToQColor(colour)));
    }
}

void TPaletteForm::PanelColourChanged(const RGBQuad &colour)
{
    const int entry = ChoiceIndex();
    // Only the first change after LoadPanel snapshots. Dragging on the wheel through many colours
    // therefore gives one undo step back to the colour the panel opened with.
    if (!m_panelChanged) {
        Snapshot(entry);
        m_panelChanged = true;
    }
    // ChoiceIndex is read at each change, so the colour goes to whichever entry is chosen now.
    m_control->SetNormal(entry, colour.red, colour.green, colour.blue);
    ShowNewColour(colour);
}

void TPaletteForm::ShowNewColour(const RGBQuad &colour)
{
    // Any panel other than Hls updates the CMY chip.
    TLmShape *chip = m_panel == Panel::Hls ? m_shHlsNew : m_shCmyNew;
    chip->SetBrush(QBrush(ToQColor(colour)));
}

void TPaletteForm::RestoreOrigin()
{
    if (m_panel == Panel::Cmy) {
        m_cmy->SetValue(m_originCmy);
        // Setting the picker emits nothing, so the restored colour is applied here explicitly;
        // this also snapshots if it is the first change.
        PanelColourChanged(m_cmy->Color());
    } else if (m_panel == Panel::Hls) {
        m_hls->SetValue(m_originHls);
        PanelColourChanged(m_hls->Color());
    }
}

void TPaletteForm::ConvertToLibrary(LibraryPair pair)
{
    const int entry = ChoiceIndex();
    if (!m_panelChanged) {
        Snapshot(entry);
        m_panelChanged = true;
    }
    // In the CMY panel the values shown are converted; otherwise the chosen entry's stored colour
    // is.
    const RGBQuad target = m_panel == Panel::Cmy ? m_cmy->Color() : ForegroundRGB();
    const TColorData found = NearestLibraryColor(pair, target.red, target.green, target.blue, m_context.Colours());
    m_control->SetColorData(entry, found);
    // Only the CMY picker is moved to the found colour. ShowNewColour picks the chip from the open
    // panel.
    if (m_panel == Panel::Cmy)
        m_cmy->SetColor(found.rgb);
    ShowNewColour(found.rgb);
}

} // namespace wc
