/*
 * Builds the palette window's library panel and connects its controls to the colour library
 * searches and to three library windows. A mode button, or the special-search button, sets m_mode
 * and m_special, and ModeChanged resets the Search, Finder and Print tabs to suit that mode; a
 * stacked widget swaps the tabs for the PANTONE special-search page. Typing a code runs Search,
 * whose result is kept in m_found, shown by ShowFound and stored on the palette's chosen entry by
 * AcceptFound; RunFinder shows the library colour nearest to that entry. The colour library and
 * user windows are made in the constructor and the DTP window on first need by DtpWindow, while
 * SetDisplay hides every window except the mode's.
 */
#include "colour/palettelibrary.h"

#include "colour/colorlibrary_f.h"
#include "colour/colourchooser.h"
#include "colour/dtpcolorlibrary_f.h"
#include "colour/palette_f.h"
#include "colour/pickerparts.h"
#include "colour/qtcolour.h"
#include "colour/usercolor_f.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/messages.h"
#include "shell/uitext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace wc {

namespace {

// The tabs of the panel.
enum Tab { SearchTab = 0, FinderTab = 1, PrintTab = 2 };

// The pages of the panel: the tabs, or the special search.
enum PanelPage { TabsPage = 0, SpecialPage = 1 };

// Indexes into the "Palette" language section that give the "None" and "Palette" result labels.
constexpr int kNoneText = TPaletteForm::TextNone;
constexpr int kFoundText = TPaletteForm::TextFound;
constexpr int kNotFoundMessage = 19; // "Message": no colour has the code typed

// A new control with its name.
template<class Control, class... Args>
Control *Named(const char *name, Args &&...args)
{
    // Forwards the extra arguments to the constructor, so Named<QLineEdit>("edLocation", text,
    // tab) builds QLineEdit(text, tab).
    auto *control = new Control(std::forward<Args>(args)...);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A 60 by 30 white rectangle that shows a result colour; white is also the colour ShowFound and
// RunFinder use when nothing was found.
TLmShape *ResultChip(QWidget *parent, const char *name)
{
    auto *chip = new TLmShape(parent);
    chip->setObjectName(QString::fromLatin1(name));
    chip->SetShape(TLmShapeType::lmstRectangle);
    chip->setFixedSize(60, 30);
    chip->SetBrush(QBrush(Qt::white));
    return chip;
}

// Enter, Page Up and Page Down of a field go to the panel, never to the dialog's default button.
class KeyFilter : public QObject
{
public:
    // The filter is parented to the watched field, so it is deleted along with that field.
    KeyFilter(QObject *parent, std::function<bool(int key)> handle) : QObject(parent), m_handle(std::move(handle))
    { }

protected:
    // Returning true consumes the key press, so neither the field nor the dialog's default button
    // sees it; keys the handler declines pass on unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (m_handle(key))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int key)> m_handle;
};

// The two modes whose colours come from the lazily made DTP window.
bool IsDtpMode(LibraryMode mode)
{
    return mode == LibraryMode::Dtp || mode == LibraryMode::Pantone;
}

// The modes searched by code and by nearest colour in the fixed libraries of m_context.Colours();
// the guide mode belongs to neither group.
bool IsFixedMode(LibraryMode mode)
{
    return mode == LibraryMode::Printer || mode == LibraryMode::Standard || mode == LibraryMode::Textile;
}

} // namespace

TPaletteLibraryPanel::TPaletteLibraryPanel(AppContext &context, TPaletteForm &form, QWidget *parent)
    : QWidget(parent), m_context(context), m_form(form)
{
    setObjectName(QStringLiteral("pnLibrary"));
    // "PaletteLibrary" gives this panel's labels, while "Palette" gives only the "None" and
    // "Palette" result texts.
    m_texts = context.LoadTexts(QStringLiteral("PaletteLibrary"));
    m_paletteTexts = context.LoadTexts(QStringLiteral("Palette"));
    // The default question opens the colour chooser; SetColourQuestion replaces it so tests can
    // answer without a dialog.
    m_askColour = [this](QWidget *parent, const RGBQuad &start) {
        return TColourChooser::Ask(m_context, Text(TextChooserCaption, "PANTONE Color"), start, parent);
    };

    m_modes = new QButtonGroup(this);
    auto *modeRow = new QGridLayout;
    const char *modeNames[] = {"sbGuide", "sbPrinter", "sbStandard", "sbTextile", "sbUser", "sbDtp", "sbPantone"};
    const char *modeTexts[] = {"Color Guide", "Printer Color", "LM Standard",        "LM Textile",
                               "User Color",  "DTP Color",     "PANTONE\u00AE Color"};
    // Each button's id equals its LibraryMode value, so the idClicked handler turns the id
    // straight back into a mode. With the seven names listed, modes 0 to 3 fill row 0 and modes 4
    // to 6 fill columns 0 to 2 of row 1.
    for (int m = 0; m < kLibraryModes; ++m) {
        auto *button = new QPushButton(QString::fromUtf8(modeTexts[m]), this);
        button->setObjectName(QString::fromLatin1(modeNames[m]));
        button->setCheckable(true);
        m_modes->addButton(button, m);
        modeRow->addWidget(button, m / 4, m % 4);
    }
    auto *special = Named<QPushButton>("sbSpecialSearch", this);
    special->setCheckable(true);
    // The special search takes the id after the last mode, so the handler can tell it apart from
    // every mode.
    m_modes->addButton(special, kLibraryModes);
    modeRow->addWidget(special, 1, 3);
    // Button 0 matches the initial m_mode, the guide mode.
    m_modes->button(0)->setChecked(true);
    connect(m_modes, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == kLibraryModes)
            SetSpecialSearch(true);
        else
            SetMode(LibraryMode(id));
    });

    m_cbDisplay = Named<QCheckBox>("cbDisplay", this);
    connect(m_cbDisplay, &QCheckBox::toggled, this, &TPaletteLibraryPanel::SetDisplay);

    m_tabs = Named<QTabWidget>("pcLibrary", this);
    m_tabs->addTab(BuildSearchTab(), QString());
    m_tabs->addTab(BuildFinderTab(), QString());
    m_tabs->addTab(BuildPrintTab(), QString());
    // Switching to the Finder tab recomputes its result, because ChoiceChanged only updates the
    // Finder while that tab is current.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == FinderTab)
            RunFinder();
    });
    // The insertion order here must match PanelPage: the tabs at index 0 and the special page at
    // index 1.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_tabs);
    m_pages->addWidget(BuildSpecial());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(modeRow);
    layout->addWidget(m_cbDisplay);
    layout->addWidget(m_pages);

    m_library = new TColorLibraryForm(context, this);
    m_library->SetPaletteLink(&form);
    // The library window reads the palette the form shows; PaletteChanged hands it the palette
    // again after a change.
    m_library->SetPalette(&form.ShownPalette());
    connect(m_library, &TColorLibraryForm::OnFirstPageShown, this, [this](int page) {
        // Only the LM Standard and LM Textile modes print by page, so only they copy the page the
        // window shows into the start field.
        if (m_mode == LibraryMode::Standard || m_mode == LibraryMode::Textile)
            m_edStartPage->SetValue(page);
    });
    // A colour taken in the library window closes it: the box follows.
    connect(m_library, &TColorLibraryForm::OnClose, this, [this] {
        // Blocking the signals stops toggled from calling SetDisplay(false) on a window that is
        // already closing.
        const QSignalBlocker block(m_cbDisplay);
        m_cbDisplay->setChecked(false);
    });
    m_user = new TUserColorLibForm(context, this);
    m_user->SetPaletteLink(&form);
    // SetTexts needs every widget built, because it finds some labels by object name. ModeChanged
    // then applies the guide mode's enabled states, mask and start page.
    SetTexts();
    ModeChanged();
}

QString TPaletteLibraryPanel::Text(int n, const char *fallback) const
{
    // Looks up entry n of the "PaletteLibrary" section, with the English fallback passed to
    // TextOr.
    return TextOr(m_texts, n, fallback);
}

QWidget *TPaletteLibraryPanel::BuildSearchTab()
{
    auto *tab = Named<QWidget>("tsSearch", this);
    m_edCode = Named<QLineEdit>("edCode", tab);
    // Each edit runs a new search, so the result label always matches the current text.
    connect(m_edCode, &QLineEdit::textChanged, this, &TPaletteLibraryPanel::Search);
    m_edCode->installEventFilter(new KeyFilter(m_edCode, [this](int key) {
        // Enter is consumed here, so it accepts or rejects the code rather than closing the
        // dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CodeEntered();
            return true;
        }
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            if (key == Qt::Key_PageUp)
                PageUp();
            else
                PageDown();
            return true;
        }
        return false;
    }));
    m_edCode->setMaximumWidth(160);
    m_lbFound = Named<QLabel>("lbFound", tab);
    m_lbFound->setMinimumWidth(70);
    m_shFound = ResultChip(tab, "shFound");
    m_btSearchOK = Named<QPushButton>("btSearchOK", tab);
    // Without this, the button could become the default when it has focus and take Enter.
    m_btSearchOK->setAutoDefault(false);
    connect(m_btSearchOK, &QPushButton::clicked, this, &TPaletteLibraryPanel::AcceptFound);
    m_lbLocation = new QLabel(tab);
    // Starts at the "color" data location; only the user colour mode enables this field.
    m_edLocation = Named<QLineEdit>("edLocation", m_context.DataFile(QStringLiteral("color")), tab);
    // The location triggers a search only when editing finishes, not on every keystroke, and a
    // setText from SetLibraryPath does not trigger one at all.
    connect(m_edLocation, &QLineEdit::editingFinished, this, &TPaletteLibraryPanel::Search);
    m_cbSubDirectory = Named<QCheckBox>("cbSubDirectory", tab);
    connect(m_cbSubDirectory, &QCheckBox::toggled, this, &TPaletteLibraryPanel::Search);

    auto *codeLabel = Named<QLabel>("lbCode", tab);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(codeLabel, 0, 0);
    grid->addWidget(m_edCode, 0, 1);
    grid->addWidget(m_lbFound, 0, 2);
    grid->addWidget(m_shFound, 0, 3);
    grid->addWidget(m_btSearchOK, 0, 4);
    grid->addWidget(m_lbLocation, 1, 0);
    grid->addWidget(m_edLocation, 1, 1, 1, 3);
    grid->addWidget(m_cbSubDirectory, 1, 4);
    return tab;
}

QWidget *TPaletteLibraryPanel::BuildFinderTab()
{
    auto *tab = Named<QWidget>("tsFinder", this);
    m_lbFinder = Named<QLabel>("lbFinder", tab);
    m_shFinder = ResultChip(tab, "shFinder");
    m_edFinderLocation = Named<QLineEdit>("edFinderLocation", m_context.DataFile(QStringLiteral("color")), tab);
    connect(m_edFinderLocation, &QLineEdit::editingFinished, this, &TPaletteLibraryPanel::RunFinder);
    m_cbFinderSubDirectory = Named<QCheckBox>("cbFinderSubDirectory", tab);
    connect(m_cbFinderSubDirectory, &QCheckBox::toggled, this, &TPaletteLibraryPanel::RunFinder);
    auto *grid = new QGridLayout(tab);
    grid->addWidget(m_shFinder, 0, 0);
    grid->addWidget(m_lbFinder, 0, 1, 1, 2);
    grid->addWidget(m_edFinderLocation, 1, 0, 1, 2);
    grid->addWidget(m_cbFinderSubDirectory, 1, 2);
    return tab;
}

QWidget *TPaletteLibraryPanel::BuildPrintTab()
{
    auto *tab = Named<QWidget>("tsPrint", this);
    m_rbSmall = Named<QRadioButton>("rbSmall", tab);
    m_rbMedium = Named<QRadioButton>("rbMedium", tab);
    m_rbLarge = Named<QRadioButton>("rbLarge", tab);
    m_rbLarge->setChecked(true);
    // Named forwards the bounds 1 and 65535, and the parent, to the TPickerField constructor.
    m_edStartPage = Named<TPickerField>("edStartPage", 1, 65535, tab);
    m_edStartPage->SetValue(1);
    m_edPages = Named<TPickerField>("edPages", 1, 9999, tab);
    m_edPages->SetValue(1);
    m_edPrintLocation = Named<QLineEdit>("edPrintLocation", tab);
    m_btStart = Named<QPushButton>("btStart", tab);
    m_btStart->setAutoDefault(false);
    connect(m_btStart, &QPushButton::clicked, this, [this] { Print(LibraryPrintMode::Print); });
    m_btPreview = Named<QPushButton>("btPreview", tab);
    m_btPreview->setAutoDefault(false);
    connect(m_btPreview, &QPushButton::clicked, this, [this] { Print(LibraryPrintMode::Preview); });

    auto *grid = new QGridLayout(tab);
    grid->addWidget(m_rbSmall, 0, 0);
    grid->addWidget(m_rbMedium, 0, 1);
    grid->addWidget(m_rbLarge, 0, 2);
    auto *startLabel = Named<QLabel>("lbStartPage", tab);
    auto *pagesLabel = Named<QLabel>("lbPages", tab);
    grid->addWidget(startLabel, 1, 0);
    grid->addWidget(m_edStartPage, 1, 1);
    grid->addWidget(pagesLabel, 1, 2);
    grid->addWidget(m_edPages, 1, 3);
    grid->addWidget(m_edPrintLocation, 2, 0, 1, 2);
    grid->addWidget(m_btPreview, 2, 2);
    grid->addWidget(m_btStart, 2, 3);
    return tab;
}

QWidget *TPaletteLibraryPanel::BuildSpecial()
{
    auto *page = Named<QWidget>("pnSpecialSearch", this);
    m_edSpecialCode = Named<QLineEdit>("edSpecialCode", page);
    connect(m_edSpecialCode, &QLineEdit::textChanged, this, &TPaletteLibraryPanel::SetSpecialCode);
    m_edSpecialCode->installEventFilter(new KeyFilter(m_edSpecialCode, [this](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // Enter accepts whatever the special search last found, and does nothing if nothing was
        // found.
        AcceptSpecial();
        return true;
    }));
    m_lbSpecialFound = Named<QLabel>("lbSpecialFound", page);
    m_shSpecialFound = ResultChip(page, "shSpecialFound");
    m_btSpecialOK = Named<QPushButton>("btSpecialOK", page);
    m_btSpecialOK->setAutoDefault(false);
    connect(m_btSpecialOK, &QPushButton::clicked, this, &TPaletteLibraryPanel::AcceptSpecial);
    m_btSpecialColor = Named<QPushButton>("btSpecialColor", page);
    m_btSpecialColor->setAutoDefault(false);
    connect(m_btSpecialColor, &QPushButton::clicked, this, &TPaletteLibraryPanel::ChooseSpecialColour);
    auto *row = new QHBoxLayout(page);
    row->addWidget(m_edSpecialCode);
    row->addWidget(m_lbSpecialFound);
    row->addWidget(m_shSpecialFound);
    row->addWidget(m_btSpecialOK);
    row->addWidget(m_btSpecialColor);
    // The page starts in the not-found state: "None", a white chip and a disabled O.K button.
    ShowFound(m_lbSpecialFound, m_shSpecialFound, m_btSpecialOK, std::nullopt);
    return page;
}

void TPaletteLibraryPanel::SetTexts()
{
    m_tabs->setTabText(SearchTab, Text(TextSearch, "Search"));
    m_tabs->setTabText(FinderTab, Text(TextFinder, "Finder"));
    m_tabs->setTabText(PrintTab, Text(TextPrint, "Print"));
    m_cbDisplay->setText(Text(TextDisplay, "Display the library"));
    m_modes->button(kLibraryModes)->setText(Text(TextSpecialSearch, "Special Search"));
    m_lbLocation->setText(Text(TextLocation, "Location"));
    // The code and page labels are not kept as members, so findChild locates them by the object
    // names given in the build functions.
    findChild<QLabel *>(QStringLiteral("lbCode"))->setText(Text(TextCode, "Code"));
    m_cbSubDirectory->setText(Text(TextSubDirectory, "SubDirectory Search"));
    m_cbFinderSubDirectory->setText(Text(TextSubDirectory, "SubDirectory Search"));
    for (QPushButton *ok : {m_btSearchOK, m_btSpecialOK})
        ok->setText(Text(TextOk, "O.K"));
    m_rbSmall->setText(Text(TextSmall, "Small"));
    m_rbMedium->setText(Text(TextMedium, "Medium"));
    m_rbLarge->setText(Text(TextLarge, "Large"));
    findChild<QLabel *>(QStringLiteral("lbStartPage"))->setText(Text(TextStartPage, "Start page"));
    findChild<QLabel *>(QStringLiteral("lbPages"))->setText(Text(TextPages, "Pages"));
    m_btStart->setText(Text(TextStart, "Start"));
    m_btPreview->setText(Text(TextPreview, "Preview"));
    m_btSpecialColor->setText(Text(TextColourButton, "Color..."));
    SetHint(m_edCode, m_texts, TextCodeHint);
    SetHint(m_edSpecialCode, m_texts, TextCodeHint);
}

void TPaletteLibraryPanel::SetMode(LibraryMode mode)
{
    // Choosing the current mode again while in special search still counts as a change, because
    // ModeChanged must switch the page back to the tabs.
    const bool changed = mode != m_mode || m_special;
    m_mode = mode;
    m_special = false;
    // setChecked does not emit idClicked, so this line cannot call back into SetMode.
    m_modes->button(int(mode))->setChecked(true);
    if (changed)
        ModeChanged();
}

void TPaletteLibraryPanel::SetSpecialSearch(bool on)
{
    if (!on) {
        // Turning the special search off returns to the current mode; because m_special is still
        // true, SetMode runs ModeChanged.
        SetMode(m_mode);
        return;
    }
    m_special = true;
    m_modes->button(kLibraryModes)->setChecked(true);
    m_pages->setCurrentIndex(SpecialPage);
    m_edSpecialCode->setFocus();
}

void TPaletteLibraryPanel::ModeChanged()
{
    m_pages->setCurrentIndex(TabsPage);
    const bool user = m_mode == LibraryMode::User;
    // The code field takes the codes' form in the printer and LM Textile modes.
    {
        // The blocker keeps textChanged from running Search while the mask is swapped and the
        // field is cleared; the result is reset further down instead.
        const QSignalBlocker block(m_edCode);
        m_edCode->setInputMask(LibraryCodeMask(m_mode));
        m_edCode->clear();
    }
    m_edCode->setEnabled(m_mode != LibraryMode::Guide);
    m_edLocation->setEnabled(user);
    m_cbSubDirectory->setEnabled(user);
    m_edFinderLocation->setEnabled(user);
    m_cbFinderSubDirectory->setEnabled(user);
    m_edPrintLocation->setEnabled(user || IsDtpMode(m_mode));
    m_btStart->setEnabled(m_mode != LibraryMode::Guide);
    m_btPreview->setEnabled(m_mode != LibraryMode::Guide);
    // Creates the DTP window, or switches its library, before its library name is read below.
    if (IsDtpMode(m_mode))
        DtpWindow(true); // made on first use, in the mode's library
    if (user) {
        // Before the user window has read a library, the first library of the colour folder.
        const QString shown = m_user->LibraryPath();
        m_edPrintLocation->setText(
            QFileInfo(shown).isFile()
                ? shown
                : UserLibraryFiles(m_context.DataFile(QStringLiteral("color")), false).value(0));
    } else if (IsDtpMode(m_mode))
        m_edPrintLocation->setText(m_dtp->LibraryName());
    else
        m_edPrintLocation->clear();
    // LM libraries print from their first page on, the printer colour guide from its first group.
    m_edStartPage->SetValue(std::max(1, LmBlockPage(m_mode, m_context.Colours(), 0)));
    ShowChipSizes();
    m_found.reset();
    ShowFound(m_lbFound, m_shFound, m_btSearchOK, std::nullopt);
    // This covers the first four modes in button order (the guide, printer, LM Standard and LM
    // Textile modes), which all use the colour library window.
    if (int(m_mode) <= int(LibraryMode::Textile))
        m_library->SetMode(m_mode);
    // With the library displayed, the window of the new mode replaces the old one.
    if (m_cbDisplay->isChecked())
        SetDisplay(true);
    if (m_tabs->currentIndex() == FinderTab)
        RunFinder();
}

void TPaletteLibraryPanel::ShowChipSizes()
{
    // Only the user colour mode offers medium chips. If Medium was chosen when its button hides,
    // Large is chosen instead, so the chosen button is never hidden.
    m_rbMedium->setVisible(m_mode == LibraryMode::User);
    if (m_rbMedium->isChecked() && m_mode != LibraryMode::User)
        m_rbLarge->setChecked(true);
}

ChipSize TPaletteLibraryPanel::ChosenChipSize() const
{
    if (m_rbSmall->isChecked())
        return ChipSize::Small;
    // The mode is checked again, so a Medium choice left over from the user mode still counts as
    // Large elsewhere.
    if (m_rbMedium->isChecked() && m_mode == LibraryMode::User)
        return ChipSize::Medium;
    return ChipSize::Large;
}

TDTPColorLibraryForm *TPaletteLibraryPanel::DtpWindow(bool make)
{
    // The first call with make set chooses the window's library from the mode. Calls with make
    // unset never create the window and may return null.
    if (!m_dtp && make) {
        m_dtp = new TDTPColorLibraryForm(m_context,
                                         m_mode == LibraryMode::Dtp ? DtpMode::UserDtp : DtpMode::Pantone, this);
        m_dtp->SetPaletteLink(&m_form);
    }
    // Later calls switch an existing window to the library of the current DTP mode; e.g. going
    // from the DTP mode to the PANTONE mode switches it to Pantone.
    if (m_dtp && make && IsDtpMode(m_mode)) {
        const DtpMode wanted = m_mode == LibraryMode::Dtp ? DtpMode::UserDtp : DtpMode::Pantone;
        if (m_dtp->LibraryMode() != wanted)
            m_dtp->SetLibraryMode(wanted);
    }
    return m_dtp;
}

void TPaletteLibraryPanel::SetDisplay(bool on)
{
    // The box is synced without signals, so toggled does not call back into this method.
    if (m_cbDisplay->isChecked() != on) {
        const QSignalBlocker block(m_cbDisplay);
        m_cbDisplay->setChecked(on);
    }
    QWidget *wanted = nullptr;
    if (on) {
        if (int(m_mode) <= int(LibraryMode::Textile))
            wanted = m_library;
        else if (m_mode == LibraryMode::User)
            wanted = m_user;
        else
            wanted = DtpWindow(true);
    }
    // m_dtp may still be null, which the window check skips. When on is false, wanted is null and
    // every visible window is hidden.
    for (QWidget *window :
         {static_cast<QWidget *>(m_library), static_cast<QWidget *>(m_user), static_cast<QWidget *>(m_dtp)})
        if (window && window != wanted && window->isVisible())
            window->hide();
    if (wanted == m_library)
        m_library->ShowWindow();
    else if (wanted == m_user)
        m_user->ShowWindow();
    else if (wanted)
        m_dtp->ShowWindow();
}

void TPaletteLibraryPanel::ShowFound(QLabel *label, TLmShape *chip, QPushButton *ok,
                                     const std::optional<TColorData> &found)
{
    // A result shows the "Palette" text and its colour; no result shows "None" and white, and
    // disables the O.K button.
    label->setText(TextOr(m_paletteTexts, found ? kFoundText : kNoneText, found ? "Palette" : "None"));
    chip->SetBrush(QBrush(found ? ToQColor(found->rgb) : QColor(Qt::white)));
    ok->setEnabled(found.has_value());
}

bool TPaletteLibraryPanel::UserSubfolders() const
{
    return m_cbSubDirectory->isChecked();
}

void TPaletteLibraryPanel::SetCode(const QString &code)
{
    m_edCode->setText(code);
}

void TPaletteLibraryPanel::Search()
{
    // An empty code, the guide mode, or a failed lookup all leave m_found empty, so the display
    // falls back to "None".
    m_found.reset();
    const QString code = m_edCode->text().trimmed();
    const ColourLibraries &libraries = m_context.Colours();
    if (!code.isEmpty() && m_mode != LibraryMode::Guide) {
        if (IsFixedMode(m_mode)) {
            if (const std::optional<LibraryHit> hit
                = SearchLibraryCode(m_mode, m_context.Encode(code), libraries)) {
                m_found = hit->color;
                if (m_mode == LibraryMode::Printer)
                    m_library->MarkPrinterCell(hit->block, hit->subPage, hit->entry);
                else
                    m_library->SetSearchResult(hit->block, hit->entry);
            }
        } else if (m_mode == LibraryMode::User) {
            if (const auto hit
                = FindUserColorByName(code, m_edLocation->text(), UserSubfolders(), m_context.Codepage())) {
                // The palette colour is built from the matched entry and its encoded file name.
                m_found = PaletteUserColor(hit->Entry(), m_context.Encode(hit->file));
                // The user window follows the search only while it is displayed.
                if (m_cbDisplay->isChecked())
                    m_user->FindByName(code, m_edLocation->text(), UserSubfolders());
            }
        } else {
            TColorData colour;
            // The two false flags give a plain search; StepMatch passes the direction and true to
            // step between matches.
            if (DtpWindow(true)->SearchByText(code, &colour, false, false))
                m_found = colour;
        }
    }
    ShowFound(m_lbFound, m_shFound, m_btSearchOK, m_found);
}

void TPaletteLibraryPanel::AcceptFound()
{
    if (!m_found)
        return;
    m_form.StoreColor(m_form.ChoiceIndex(), *m_found);
}

void TPaletteLibraryPanel::CodeEntered()
{
    // Clearing the field emits textChanged, so Search runs again and resets the display to "None".
    // The message ends with the typed code in parentheses, e.g. "… (ABC)".
    if (!m_found) {
        const QString typed = m_edCode->text();
        m_edCode->clear();
        const TStringTable messages = m_context.LoadTexts(QStringLiteral("Message"));
        m_context.Msg().Warn(TextOr(messages, kNotFoundMessage, "No colour has this code.") + QStringLiteral(" (")
                             + typed + QLatin1Char(')'));
        return;
    }
    // In the user colour and DTP modes Enter does not store the colour; only the O.K button does.
    if (IsFixedMode(m_mode) || m_mode == LibraryMode::Pantone)
        AcceptFound();
}

void TPaletteLibraryPanel::StepMatch(bool previous)
{
    if (!IsDtpMode(m_mode) || m_edCode->text().trimmed().isEmpty())
        return;
    TColorData colour;
    // Page Up: the last match before the selected colour (an exact one first); Page Down: the next one.
    if (DtpWindow(true)->SearchByText(m_edCode->text().trimmed(), &colour, previous, true)) {
        m_found = colour;
        ShowFound(m_lbFound, m_shFound, m_btSearchOK, m_found);
    }
}

void TPaletteLibraryPanel::PageUp()
{
    StepMatch(true);
}

void TPaletteLibraryPanel::PageDown()
{
    StepMatch(false);
}

void TPaletteLibraryPanel::SetLibraryPath(const QString &path)
{
    m_edLocation->setText(path);
    m_edFinderLocation->setText(path);
    // The print location follows the path only in the user colour mode; the other modes set it in
    // ModeChanged.
    if (m_mode == LibraryMode::User)
        m_edPrintLocation->setText(path);
}

void TPaletteLibraryPanel::RunFinder()
{
    std::optional<TColorData> found;
    QString text;
    // The target is the foreground colour of the palette's chosen entry.
    const RGBQuad target = m_form.ForegroundRGB();
    const ColourLibraries &libraries = m_context.Colours();
    if (IsFixedMode(m_mode)) {
        if (const std::optional<LibraryHit> hit = NearestLibraryHit(m_mode, target, libraries)) {
            // Unlike Search, the Finder stores nothing in m_found; its result is only displayed.
            found = hit->color;
            text = wc::FinderText(m_mode, hit->color, libraries);
            if (m_mode == LibraryMode::Printer)
                m_library->MarkPrinterCell(hit->block, hit->subPage, hit->entry);
            else
                m_library->SetSearchResult(hit->block, hit->entry);
        }
    } else if (m_mode == LibraryMode::User) {
        if (const auto hit
            = FindNearestUserColor(target, m_edFinderLocation->text(), m_cbFinderSubDirectory->isChecked())) {
            TColorData c;
            // Only the entry's RGB is copied; the other fields of TColorData keep their defaults.
            c.rgb = hit->Entry().rgb;
            found = c;
            text = UserFinderText(hit->Entry(), libraries, m_context.Codepage());
            if (m_cbDisplay->isChecked())
                m_user->FindNearest(target, m_edFinderLocation->text(), m_cbFinderSubDirectory->isChecked());
        }
    } else if (IsDtpMode(m_mode)) {
        TColor screen = 0;
        QString label;
        // The DTP window reports a screen TColor, which is split into red, green and blue for the
        // chip.
        if (DtpWindow(true)->NearestColor(target, &screen, &label)) {
            TColorData c;
            TColor2RGB(screen, c.rgb.red, c.rgb.green, c.rgb.blue);
            found = c;
            text = label;
        }
    }
    // The guide mode matches no branch, so it always shows "None" and a white chip.
    m_lbFinder->setText(found ? text : TextOr(m_paletteTexts, kNoneText, "None"));
    m_shFinder->SetBrush(QBrush(found ? ToQColor(found->rgb) : QColor(Qt::white)));
}

QString TPaletteLibraryPanel::FinderText() const
{
    // Returns the label text, so it gives the "None" text when nothing was found.
    return m_lbFinder->text();
}

void TPaletteLibraryPanel::SetSpecialCode(const QString &code)
{
    // A call from outside only sets the text; textChanged then calls this method again with equal
    // text, and that second call searches. For example, setting "X" into an empty field searches
    // once, not twice.
    if (m_edSpecialCode->text() != code) {
        m_edSpecialCode->setText(code); // searches through textChanged
        return;
    }
    m_specialFound.reset();
    // Only the PANTONE libraries are searched here, whatever the current mode.
    if (const auto hit = SearchPantoneCode(m_context.Encode(code.trimmed()), m_context.Colours()))
        m_specialFound = hit->color;
    ShowFound(m_lbSpecialFound, m_shSpecialFound, m_btSpecialOK, m_specialFound);
}

void TPaletteLibraryPanel::AcceptSpecial()
{
    if (m_specialFound)
        m_form.StoreColor(m_form.ChoiceIndex(), *m_specialFound);
}

void TPaletteLibraryPanel::ChooseSpecialColour()
{
    // Cancelling the question stores nothing. The colour starts from the chosen entry's
    // foreground.
    const std::optional<RGBQuad> chosen = m_askColour(this, m_form.ForegroundRGB());
    if (!chosen)
        return;
    TColorData c;
    // The chosen red, green and blue are stored as a PANTONE colour on the chosen entry.
    c.SetPantoneColor(0, 0, chosen->red, chosen->green, chosen->blue);
    m_form.StoreColor(m_form.ChoiceIndex(), c);
}

void TPaletteLibraryPanel::ChoiceChanged()
{
    // The Finder is recomputed only when it is both current and visible; switching to the tab runs
    // it again otherwise.
    if (m_tabs->currentIndex() == FinderTab && !m_special && isVisible())
        RunFinder();
    // The guide mode's window shows the palette itself, so it is refreshed whenever the choice
    // changes.
    if (m_library->isVisible() && m_mode == LibraryMode::Guide)
        m_library->Refresh();
}

void TPaletteLibraryPanel::PaletteChanged()
{
    m_library->SetPalette(&m_form.ShownPalette());
}

QString TPaletteLibraryPanel::NearestPantoneCode(int32_t colour) const
{
    // Without the DTP window there is no library to search, so the result is empty.
    if (!m_dtp)
        return {};
    uint8_t r = 0, g = 0, b = 0;
    TColor2RGB(TColor(colour), r, g, b);
    // A negative index means the library gave no nearest colour.
    const int i = NearestDtpColor(m_dtp->Library(), RGBQuad::FromRGB(r, g, b));
    if (i < 0)
        return {};
    const TDtpColor &found = m_dtp->Library().colors[size_t(i)];
    const QString code = DtpTagValue(found, TAG_PANTONE_COLOR, m_context.Codepage());
    // The code tag is preferred; when it is empty, the colour's stored PANTONE code is decoded
    // with the context's codepage.
    return code.isEmpty() ? m_context.Decode(found.color.pantoneCode) : code;
}

} // namespace wc
