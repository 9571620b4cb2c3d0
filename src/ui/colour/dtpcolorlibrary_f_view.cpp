// The pages of swatches of the DTP colour library window: scrolling, the tag chooser, selection, the
// editor and the palette.
#include "colour/dtpcolorlibrary_f.h"

#include "colour/chipstrips.h"
#include "colour/colorinfoview_f.h"
#include "colour/usercolordata_f.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/showwindow.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

namespace wc {

namespace {
// Index into the window's message texts; EditorEvent reports it when the library cannot be saved.
constexpr int kDtpNotWritten = 30; // "Message": the file could not be written
} // namespace

namespace {

// The palette's highest entry that takes colours from the DTP window.
constexpr int kLastPaletteEntry = 250;

// A colour counts as modifiable unless it carries TAG_IS_MODIFYABLE with a first data byte of
// zero. A missing tag and an empty tag both leave it modifiable. On a right-click this decides
// between opening the editor and showing the info view.
bool Modifiable(const TDtpColor &color)
{
    const TAdditionalColorData::Tag *tag = color.tags.GetTag(TAG_IS_MODIFYABLE);
    return !tag || tag->data.empty() || tag->data[0] != 0;
}

// The colour of a DTP library as an entry of the user colour editor.
TUserColorEntry EditorEntry(const TDtpColor &dtp, const CodePage &codePage)
{
    const TColorData &c = dtp.color;
    TUserColorEntry e;
    e.rgb = c.rgb;
    e.page = c.page;
    e.number = c.number;
    // Named PANTONE colours become user named colours with their page and number. PANTONE colours
    // given by page and number lose both. Any other kind keeps its low four bits and gains
    // UserBit.
    switch (c.GetKind()) {
    case ColorKind::PantoneNamed:
        e.kind = ColorKind::UserPantoneNamed;
        break;
    case ColorKind::PantoneColor:
        e.kind = ColorKind::UserBit; // a PANTONE colour by page and number has no book: a plain colour
        e.page = 0;
        e.number = 0;
        break;
    default:
        e.kind = int32_t(ColorKind::UserBit | (c.GetKind() & 0x0F));
        break;
    }
    e.pantoneCode = c.pantoneCode;
    e.pantoneName = c.pantoneName;
    // The editor name falls back in order: userName2, then the PANTONE colour name tag, then the
    // PANTONE code. The chosen text is then encoded and cut to kNameBytes.
    QString name = codePage.Decode(c.userName2);
    if (name.isEmpty())
        name = DtpTagValue(dtp, TAG_PANTONE_COLOR_NAME, codePage);
    if (name.isEmpty())
        name = codePage.Decode(c.pantoneCode);
    e.name = codePage.EncodeCut(name, TUserColorEntry::kNameBytes);
    return e;
}

} // namespace

// Each swatch handler captures only its strip k and place j. The library index is therefore worked
// out from m_position at click time and follows scrolling without the connections being remade.
void TDTPColorLibraryForm::BuildView(QWidget *view)
{
    auto *layout = new QVBoxLayout(view);
    auto *top = new QHBoxLayout;
    m_lbBookName = new QLabel(view);
    m_lbBookName->setObjectName(QStringLiteral("lbBookName"));
    m_lbBookName->setStyleSheet(QStringLiteral("color: blue;"));
    m_lbTag = new QLabel(view);
    m_cbTag = new QComboBox(view);
    m_cbTag->setObjectName(QStringLiteral("cbTag"));
    top->addWidget(m_lbBookName, 1);
    top->addWidget(m_lbTag);
    top->addWidget(m_cbTag);
    layout->addLayout(top);

    auto *pages = new QHBoxLayout;
    QGridLayout *strips = BuildChipStrips(
        view, &m_strips, QStringLiteral("shColor"), QStringLiteral("lbColor"),
        [this](int k, int j, TLmShape *swatch) {
            connect(swatch, &TLmGraphicControl::OnMouseDown, this,
                    [this, k, j, swatch](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point) {
                        SwatchMouseDown(k, j, button, swatch->mapToGlobal(point));
                    });
            connect(swatch, &TLmGraphicControl::OnDblClick, this, [this, k, j] { SwatchDoubleClicked(k, j); });
        });
    pages->addLayout(strips, 1);
    m_sbPage = new QScrollBar(Qt::Vertical, view);
    m_sbPage->setObjectName(QStringLiteral("sbPage"));
    // A position is the first strip shown, so one scroll-bar page step moves a whole screen of
    // kStrips strips.
    m_sbPage->setPageStep(kStrips);
    pages->addWidget(m_sbPage);
    layout->addLayout(pages, 1);

    auto *buttons = new QHBoxLayout;
    // Each target is evaluated when its button is clicked, so Center and End follow the library's
    // current size. Before and Next may step outside the range, and SetPosition clamps them.
    const struct
    {
        const char *name;
        const char *caption;
        std::function<int()> target;
    } moves[] = {
        {"btFirstPage", "First Page", [] { return 0; }},
        {"btCenterPage", "Center Page", [this] { return DtpMaxPosition(m_library.Count()) / 2; }},
        {"btEndPage", "End Page", [this] { return DtpMaxPosition(m_library.Count()); }},
        {"btBeforePage", "Before Page", [this] { return m_position - 1; }},
        {"btNextPage", "Next Page", [this] { return m_position + 1; }},
    };
    for (const auto &m : moves) {
        auto *button = new QPushButton(QString::fromLatin1(m.caption), view);
        button->setObjectName(QString::fromLatin1(m.name));
        connect(button, &QPushButton::clicked, this, [this, target = m.target] { SetPosition(target()); });
        buttons->addWidget(button);
    }
    m_lbPage = new QLabel(view);
    m_edPage = new QLineEdit(view);
    m_edPage->setObjectName(QStringLiteral("edPage"));
    // Accepts up to six digits or nothing at all. With an empty field, toInt gives 0, so 136 asks
    // for position −1, which SetPosition clamps to 0.
    m_edPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_edPage));
    m_edPage->setMaximumWidth(70);
    buttons->addWidget(m_lbPage);
    buttons->addWidget(m_edPage);
    layout->addLayout(buttons);

    connect(m_sbPage, &QScrollBar::valueChanged, this, &TDTPColorLibraryForm::SetPosition);
    // The field shows positions counted from 1, while m_position counts from 0.
    connect(m_edPage, &QLineEdit::returnPressed, this, [this] { SetPosition(m_edPage->text().toInt() - 1); });
    connect(m_cbTag, &QComboBox::activated, this, &TDTPColorLibraryForm::ChooseTag);
}

void TDTPColorLibraryForm::SetPosition(int position)
{
    // Any request is clamped first; for example SetPosition(−5) becomes 0. The early return needs
    // the scroll bar to agree as well, so a bar that is out of step is still redrawn.
    position = std::clamp(position, 0, DtpMaxPosition(m_library.Count()));
    if (position == m_position && m_sbPage->value() == position)
        return;
    m_position = position;
    Redraw();
}

void TDTPColorLibraryForm::ChooseTag(int i)
{
    if (i < 0 || i >= int(m_tags.size()))
        return;
    // ChooseDtpTag updates m_tags in place. The chooser is then rebuilt from the list and index 0
    // is used for the labels, so labels show whichever tag ChooseDtpTag leaves first.
    ChooseDtpTag(&m_tags, i);
    m_tagChoice = 0;
    m_cbTag->clear();
    for (uint8_t tag : m_tags)
        m_cbTag->addItem(DtpTagDisplayName(tag));
    m_cbTag->setCurrentIndex(0);
    Redraw();
}

QString TDTPColorLibraryForm::LabelOf(int index) const
{
    if (index < 0 || index >= m_library.Count() || m_tags.empty())
        return {};
    // Gives an empty text for an index outside the library or when there are no tags. Otherwise it
    // gives the colour's value of the tag chosen in m_tagChoice.
    return DtpTagValue(m_library.colors[size_t(index)], m_tags[size_t(m_tagChoice)], m_context.Codepage());
}

void TDTPColorLibraryForm::Redraw()
{
    // setRange and setValue would otherwise emit valueChanged and call SetPosition back from
    // inside the redraw.
    const QSignalBlocker block(m_sbPage);
    m_sbPage->setRange(0, DtpMaxPosition(m_library.Count()));
    m_sbPage->setValue(m_position);
    m_edPage->setText(QString::number(m_position + 1));
    const int count = m_library.Count();
    for (int k = 0; k < kStrips; ++k) {
        // Strip k shows indices (m_position + k) × kPlaces onward. If kPlaces were 10, position 3,
        // strip 1 and place 2 would show index 42.
        const int strip = m_position + k;
        // A strip starting at or beyond the end gets no number label, and its swatches are hidden
        // below.
        const bool stripShown = strip * kPlaces < count;
        StripLabel(k)->setText(stripShown ? QStringLiteral("< %1 >").arg(strip + 1) : QString());
        for (int j = 0; j < kPlaces; ++j) {
            const int i = strip * kPlaces + j;
            TLmShape *swatch = Swatch(k, j);
            QLabel *label = SwatchLabel(k, j);
            if (i >= count) {
                swatch->hide();
                label->hide();
                continue;
            }
            ShowChip(swatch, label, m_library.colors[size_t(i)].color.rgb, LabelOf(i), i == m_selected);
        }
    }
}

void TDTPColorLibraryForm::SelectColor(int index)
{
    // An index outside the library clears the selection to −1 rather than being clamped.
    m_selected = index >= 0 && index < m_library.Count() ? index : -1;
    Redraw();
}

void TDTPColorLibraryForm::GoTo(int index)
{
    if (index < 0 || index >= m_library.Count())
        return;
    m_selected = index;
    // DtpPositionShowing receives the current position and the colour count to choose a position
    // whose strips include the index.
    m_position = DtpPositionShowing(m_position, index, m_library.Count());
    Redraw();
}

void TDTPColorLibraryForm::SwatchMouseDown(int strip, int place, Qt::MouseButton button, const QPoint &globalPos)
{
    // Uses the same index formula as Redraw, so the clicked swatch maps to the colour it shows.
    const int i = (m_position + strip) * kPlaces + place;
    if (i < 0 || i >= m_library.Count())
        return;
    // Every button selects the colour; only the right button goes on to edit it or show its
    // information.
    SelectColor(i);
    if (button != Qt::RightButton)
        return;
    if (Modifiable(m_library.colors[size_t(i)])) {
        EditSelected(globalPos);
    } else {
        m_infoView->ShowColor(m_library.colors[size_t(i)], m_tags);
        ShowInPlace(m_infoView);
    }
}

void TDTPColorLibraryForm::EditSelected(const QPoint &globalPos)
{
    // The edited index is kept apart from the selection, because EditorEvent must act on this
    // colour even if the selection changes while the editor is open.
    m_editing = m_selected;
    m_editor->Open(globalPos);
}

void TDTPColorLibraryForm::EditorEvent(int event)
{
    if (m_editing < 0 || m_editing >= m_library.Count())
        return;
    TDtpColor &color = m_library.colors[size_t(m_editing)];
    // The editor asks for its entry through this event. It receives the converted colour, and
    // deleting is not offered.
    if (event == TUserColorDataForm::EventRequestEntry) {
        m_editor->SetEntry(EditorEntry(color, m_context.Codepage()), false);
        m_editor->AllowDelete(false);
        return;
    }
    if (event != TUserColorDataForm::EventOk)
        return;
    // The colour becomes a user colour named by the editor; its tags stay. The working copy is written
    // whole.
    const TUserColorEntry &e = m_editor->Entry();
    // The copy taken here lets a failed write restore the colour, so memory and file stay the
    // same.
    const TDtpColor before = color;
    // With PANTONE texts, the code and name go into the user colour too. In both forms the library
    // name, encoded, is passed along.
    if (e.HasPantoneTexts())
        color.color.SetUserColor(uint16_t(e.kind), e.page, e.number, e.rgb.red, e.rgb.green, e.rgb.blue,
                                 m_context.Encode(m_libraryName), e.name, e.pantoneCode, e.pantoneName);
    else
        color.color.SetUserColor(uint16_t(e.kind), e.page, e.number, e.rgb.red, e.rgb.green, e.rgb.blue,
                                 m_context.Encode(m_libraryName), e.name);
    const QString workingCopy = DtpWorkingCopy(m_context.DataFolder(), m_mode);
    // The whole library is written to the working copy for m_mode. m_modified is set only after
    // the write succeeds.
    if (!SaveDtpColorLibrary(workingCopy, m_library)) {
        color = before;
        ReportFailure(workingCopy, m_context.MessageTexts().Get(kDtpNotWritten));
        return;
    }
    m_modified = true;
    Redraw();
}

void TDTPColorLibraryForm::SwatchDoubleClicked(int strip, int place)
{
    const int i = (m_position + strip) * kPlaces + place;
    // Does nothing without a palette link. Otherwise the colour goes to the palette's selected
    // entry.
    if (!m_link || i < 0 || i >= m_library.Count())
        return;
    m_link->StoreColor(m_link->SelectedEntry(),
                       DtpFoundColor(m_library.colors[size_t(i)], m_context.Encode(m_libraryName)));
}

void TDTPColorLibraryForm::AllToPalette()
{
    if (!m_link)
        return;
    const std::string name = m_context.Encode(m_libraryName);
    int entry = m_link->SelectedEntry();
    // Starts at the selected colour, or at the first when none is selected, and fills consecutive
    // palette entries. It stops at the library's end or after entry kLastPaletteEntry. With entry
    // 248 and colour 10, colours 10, 11 and 12 go to entries 248, 249 and 250.
    for (int i = std::max(m_selected, 0); i < m_library.Count() && entry <= kLastPaletteEntry; ++i, ++entry)
        m_link->StoreColor(entry, DtpFoundColor(m_library.colors[size_t(i)], name));
}

} // namespace wc
