/*
 * Edits one entry of a user colour library in a hidden tool window: the entry gets a name and a
 * colour, either picked freely (the plain book, through the HLS or CMY picker) or looked up by
 * code in one of six colour books. The owning window installs a callback; Open asks it for the
 * entry, the window answers with SetEntry, and SetEntry fills the fields and calls SetBook. Typing
 * in the search field runs Search and SearchBook, which store the match's colour, page and number
 * and set m_found through ShowFound. Accept checks the name and the match, builds m_entry and
 * reports EventOk. Delete confirms and reports EventDelete.
 */
#include "colour/usercolordata_f.h"

#include "colour/lmcmy.h"
#include "colour/lmhls.h"

#include "colour/colourlibraries.h"
#include "colour/dtpsettings.h"
#include "colour/palettelink.h"
#include "imaging/lmshape.h"
#include "shell/appcontext.h"
#include "shell/showwindow.h"
#include "shell/uitext.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace wc {

namespace {
constexpr int kColorDataOk = 0; // "Common": the OK button
constexpr int kColorDataCancel = 1; // "Common": the Cancel button
constexpr int kColorDataDelete = 22; // "Common": the Delete button
} // namespace

namespace {

// The search field's masks: printer codes GG-SS:LL, textile and book codes GG-SSSS.
const QString kPrinterMask = QStringLiteral("99-99:99; ");
const QString kGroupMask = QStringLiteral("99-9999; ");

// Entry 3 (delete?) of the "Message" section.
enum MessageText { MessageDelete = 3 };

// Indexed by Book in SetTexts, so the order must match the Book enum and the count must equal
// BookCount (seven). A name is used when the language section has no text for that book.
const char *const kBookFallbacks[] = {"Plain Color",  "Printer Color", "LM Standard",    "LM Textile",
                                      "PANTONE Book", "PANTONE 1000",  "PANTONE Textile"};

// Books without a case (Plain, LmStandard, Pantone1000) get an empty mask, and setInputMask with
// an empty string lets the search field take free text.
QString MaskOf(TUserColorDataForm::Book book)
{
    switch (book) {
    case TUserColorDataForm::Printer:
        return kPrinterMask;
    case TUserColorDataForm::LmTextile:
    case TUserColorDataForm::PantoneBook:
    case TUserColorDataForm::PantoneTextile:
        return kGroupMask;
    default:
        return {};
    }
}

// Plain and Printer both store UserBit alone, so BookOf tells them apart by page > 0. PantoneBook
// stores UserPantoneNamed as it stands, without adding UserBit.
int32_t KindOf(TUserColorDataForm::Book book)
{
    switch (book) {
    case TUserColorDataForm::Plain:
    case TUserColorDataForm::Printer:
        return ColorKind::UserBit;
    case TUserColorDataForm::LmStandard:
        return ColorKind::UserBit | ColorKind::LmStandard;
    case TUserColorDataForm::LmTextile:
        return ColorKind::UserBit | ColorKind::LmTextile;
    case TUserColorDataForm::PantoneBook:
        return ColorKind::UserPantoneNamed;
    case TUserColorDataForm::Pantone1000:
        return ColorKind::UserBit | ColorKind::Pantone1000;
    case TUserColorDataForm::PantoneTextile:
        return ColorKind::UserBit | ColorKind::PantoneTextile;
    default:
        return ColorKind::UserBit;
    }
}

// Looks a code up in a file library: the colour record of the entry found.
template<class Library>
bool SearchLibrary(const Library &library, const QString &code, TColorData *found)
{
    // On a miss, found is left untouched, so callers must go by the returned flag and not by
    // found's contents.
    int block = -1;
    int entry = -1;
    if (!library.SearchCode(code.toStdString(), &block, &entry))
        return false;
    *found = LibraryColor(library, block, entry);
    return true;
}

} // namespace

// SetTexts needs the controls that BuildControls creates. LoadPickers shows the initial white and
// SetBook(Plain) sets which controls are visible; the form then stays hidden until Open.
TUserColorDataForm::TUserColorDataForm(AppContext &context, QWidget *parent)
    : QWidget(parent, Qt::Tool), m_context(context)
{
    setObjectName(QStringLiteral("UserColorDataForm"));
    m_texts = context.LoadTexts(QStringLiteral("UserColorData"));
    BuildControls();
    SetTexts();
    context.ApplyUiFont(this);
    LoadPickers(m_color);
    SetBook(Plain);
    hide();
}

TUserColorDataForm::~TUserColorDataForm() = default;

// An empty or missing entry in the "UserColorData" section falls back to the built-in English
// text.
QString TUserColorDataForm::Text(int n, const char *fallback) const
{
    const QString t = m_texts.Get(n);
    return t.isEmpty() ? QString::fromUtf8(fallback) : UiText(t);
}

void TUserColorDataForm::BuildControls()
{
    auto *layout = new QGridLayout(this);
    m_lbBook = new QLabel(this);
    m_cbColorBook = new QComboBox(this);
    m_cbColorBook->setObjectName(QStringLiteral("cbColorBook"));
    // The items are left blank here and named by SetTexts. Item i stands for Book i, which
    // SetBook's setCurrentIndex and the activated lambda both rely on.
    for (int i = 0; i < BookCount; ++i)
        m_cbColorBook->addItem(QString());
    m_lbName = new QLabel(this);
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(QStringLiteral("edName"));
    m_lbCode = new QLabel(this);
    m_edSearch = new QLineEdit(this);
    m_edSearch->setObjectName(QStringLiteral("edSearch"));
    m_lbSearchResult = new QLabel(this);
    m_lbSearchResult->setObjectName(QStringLiteral("lbSearchResult"));
    m_shColor = new TLmShape(this);
    m_shColor->setObjectName(QStringLiteral("shColor"));
    m_shColor->setFixedSize(65, 65);
    m_btSwitch = new QPushButton(QStringLiteral("HLS"), this);
    m_btSwitch->setObjectName(QStringLiteral("btSwitch"));
    m_lbPantoneBook = new QLabel(this);
    m_cbPantoneBook = new QComboBox(this);
    m_cbPantoneBook->setObjectName(QStringLiteral("cbPantoneBook"));

    m_pnPicker = new QWidget(this);
    m_pnPicker->setObjectName(QStringLiteral("pnPicker"));
    auto *pickers = new QVBoxLayout(m_pnPicker);
    pickers->setContentsMargins(0, 0, 0, 0);
    m_pnHLS = new TLmHLS(m_context, TLmHLS::Kind::Bars, m_pnPicker);
    m_pnCMY = new TLmCMY(m_context, m_pnPicker);
    connect(m_pnHLS, &TLmHLS::OnColorChange, this, &TUserColorDataForm::PickerChanged);
    connect(m_pnCMY, &TLmCMY::OnColorChange, this, &TUserColorDataForm::PickerChanged);
    // Only the HLS fields are filtered, so Enter accepts the form from those fields and not from
    // the CMY fields.
    for (QLineEdit *field : m_pnHLS->findChildren<QLineEdit *>())
        field->installEventFilter(this);
    pickers->addWidget(m_pnHLS);
    pickers->addWidget(m_pnCMY);

    m_btOK = new QPushButton(QStringLiteral("OK"), this);
    m_btOK->setObjectName(QStringLiteral("btOK"));
    m_btDelete = new QPushButton(QStringLiteral("Delete"), this);
    m_btDelete->setObjectName(QStringLiteral("btDelete"));
    m_btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));

    int row = 0;
    layout->addWidget(m_lbBook, row, 0);
    layout->addWidget(m_cbColorBook, row++, 1, 1, 2);
    layout->addWidget(m_lbName, row, 0);
    layout->addWidget(m_edName, row++, 1, 1, 2);
    layout->addWidget(m_lbPantoneBook, row, 0);
    layout->addWidget(m_cbPantoneBook, row++, 1, 1, 2);
    layout->addWidget(m_lbCode, row, 0);
    layout->addWidget(m_edSearch, row++, 1, 1, 2);
    layout->addWidget(m_lbSearchResult, row++, 1, 1, 2);
    layout->addWidget(m_shColor, row, 0, Qt::AlignTop);
    layout->addWidget(m_pnPicker, row, 1);
    layout->addWidget(m_btSwitch, row++, 2, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btOK);
    buttons->addWidget(m_btDelete);
    buttons->addWidget(m_btCancel);
    layout->addLayout(buttons, row, 0, 1, 3);

    // The combo index is cast straight to Book, so the items must stay in enum order.
    connect(m_cbColorBook, &QComboBox::activated, this, [this](int i) { SetBook(Book(i)); });
    connect(m_cbPantoneBook, &QComboBox::activated, this, &TUserColorDataForm::ChooseBookFile);
    // textChanged also fires on setText and clear. SetBook sets m_loading so its own clear does
    // not search, while SetEntry's setText is meant to run a search.
    connect(m_edSearch, &QLineEdit::textChanged, this, &TUserColorDataForm::Search);
    connect(m_edName, &QLineEdit::returnPressed, this, &TUserColorDataForm::Accept);
    connect(m_edSearch, &QLineEdit::returnPressed, this, &TUserColorDataForm::Accept);
    connect(m_btSwitch, &QPushButton::clicked, this, &TUserColorDataForm::SwitchPicker);
    connect(m_btOK, &QPushButton::clicked, this, &TUserColorDataForm::Accept);
    connect(m_btDelete, &QPushButton::clicked, this, &TUserColorDataForm::Delete);
    // Cancel only hides: no callback is made, and m_entry keeps the entry that SetEntry loaded.
    connect(m_btCancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TUserColorDataForm::SetTexts()
{
    setWindowTitle(Text(TextCaption, "User Color"));
    m_lbBook->setText(Text(TextBook, "Color Book"));
    m_lbName->setText(Text(TextName, "Name"));
    m_lbCode->setText(Text(TextCode, "Code"));
    m_lbPantoneBook->setText(Text(TextPantoneBook, "PANTONE Book"));
    for (int i = 0; i < BookCount; ++i)
        m_cbColorBook->setItemText(i, Text(TextBookNames + i, kBookFallbacks[i]));
    SetCaption(m_btOK, m_context.CommonTexts(), kColorDataOk);
    SetCaption(m_btCancel, m_context.CommonTexts(), kColorDataCancel);
    SetCaption(m_btDelete, m_context.CommonTexts(), kColorDataDelete);
}

bool TUserColorDataForm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in an HLS field is first delivered to the field and then Accept runs. Returning true
    // keeps the field from receiving the same key a second time.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)
            && m_pnHLS->isAncestorOf(static_cast<QWidget *>(watched))) {
            // The field takes its value first; then the entry is written.
            static_cast<QObject *>(watched)->event(event);
            Accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUserColorDataForm::Open(const QPoint &globalPos)
{
    // The callback comes first so the window can call SetEntry before the form is sized.
    // adjustSize then updates frameGeometry before it is used for placement.
    if (m_callback)
        m_callback(EventRequestEntry);
    adjustSize();
    QPoint at = globalPos;
    // Falls back to the primary screen when the point lies on no screen; if there is no screen at
    // all, the form opens exactly at the point.
    if (QScreen *screen = QGuiApplication::screenAt(globalPos) ? QGuiApplication::screenAt(globalPos)
                                                               : QGuiApplication::primaryScreen()) {
        const QPoint middle = screen->geometry().center();
        // Example: on a screen 1920 wide the middle is at 960, so a click at x = 1500 puts the
        // form's right edge at 1500, and a click at x = 400 puts its left edge there.
        if (globalPos.x() > middle.x())
            at.rx() -= frameGeometry().width();
        if (globalPos.y() > middle.y())
            at.ry() -= frameGeometry().height();
    }
    move(at);
    ShowInPlace(this);
    m_edName->setFocus();
}

void TUserColorDataForm::AllowDelete(bool allowed)
{
    // A new entry can never be deleted, whatever is passed. SetEntry assigns m_isNew before it
    // calls this.
    m_deleteAllowed = allowed && !m_isNew;
    m_btDelete->setEnabled(m_deleteAllowed);
}

TUserColorDataForm::Book TUserColorDataForm::BookOf(const TUserColorEntry &entry)
{
    switch (entry.kind) {
    case ColorKind::UserBit:
        // Plain and Printer share the kind UserBit; a printer colour is told apart by a page above
        // zero.
        return entry.page > 0 ? Printer : Plain;
    case ColorKind::UserBit | ColorKind::LmStandard:
        return LmStandard;
    case ColorKind::UserBit | ColorKind::LmTextile:
        return LmTextile;
    case ColorKind::PantoneNamed:
    case ColorKind::UserPantoneNamed:
        return PantoneBook;
    case ColorKind::UserBit | ColorKind::Pantone1000:
        return Pantone1000;
    case ColorKind::UserBit | ColorKind::PantoneTextile:
        return PantoneTextile;
    // Any kind not listed is treated as a plain colour.
    default:
        return Plain;
    }
}

std::string TUserColorDataForm::CodeOf(const TUserColorEntry &entry) const
{
    const ColourLibraries &libraries = m_context.Colours();
    std::string code;
    // Plain entries fall to the default case and return an empty code.
    switch (BookOf(entry)) {
    case Printer: {
        int group = 0;
        int subPage = 0;
        if (TPrinterColor::GroupOfPage(entry.page, &group, &subPage)) {
            // The page is split into a group and a sub-page, and all three values are stored
            // zero-based but shown one-based with two digits. Group 0, sub-page 2 and number 4
            // give "01-03:05", which fits kPrinterMask. If GroupOfPage fails, the code stays
            // empty.
            code = QStringLiteral("%1-%2:%3")
                       .arg(group + 1, 2, 10, QLatin1Char('0'))
                       .arg(subPage + 1, 2, 10, QLatin1Char('0'))
                       .arg(entry.number + 1, 2, 10, QLatin1Char('0'))
                       .toStdString();
        }
        break;
    }
    case LmStandard:
        libraries.Standard().PN2Code(entry.page, entry.number, &code);
        break;
    case LmTextile:
        libraries.Textile().PN2Code(entry.page, entry.number, &code);
        break;
    case PantoneBook:
        code = entry.pantoneCode;
        break;
    case Pantone1000:
        libraries.Pantone1000().PN2Code(entry.page, entry.number, &code);
        break;
    case PantoneTextile:
        libraries.PantoneTextile().PN2Code(entry.page, entry.number, &code);
        break;
    default:
        break;
    }
    return code;
}

void TUserColorDataForm::SetEntry(const TUserColorEntry &entry, bool isNew,
                                  const std::vector<TUserColorEntry> *library, int index)
{
    m_entry = entry;
    m_isNew = isNew;
    m_library = library;
    m_index = index;
    // This only gives the button its state for the new entry: SetEntry has already set m_isNew, so
    // a new entry is never offered Delete.
    AllowDelete(true);
    if (isNew) {
        m_entry = TUserColorEntry();
        // "Undefined" is the name Accept refuses, so a new entry cannot be saved until the user
        // types a name.
        m_entry.name = "Undefined";
    }
    m_edName->setText(m_context.Decode(m_entry.name));
    const Book book = isNew ? Plain : BookOf(m_entry);
    m_color = m_entry.rgb;
    LoadPickers(m_color);
    // The PANTONE book combo is set before SetBook, because SetBook keeps the current selection by
    // text and loads that book's file only when it differs from the one already loaded.
    if (book == PantoneBook && !m_entry.pantoneName.empty()) {
        // The book the colour came from, when it is still there.
        const int i = m_cbPantoneBook->findText(m_context.Decode(m_entry.pantoneName));
        if (i >= 0)
            m_cbPantoneBook->setCurrentIndex(i);
    }
    SetBook(book);
    // SetBook has just whitened m_color through ShowFound(false). This setText runs Search, which
    // takes the colour, page and number from the book again. If the code is no longer found, the
    // colour stays white and m_found stays false.
    if (book != Plain)
        m_edSearch->setText(m_context.Decode(CodeOf(m_entry)));
}

void TUserColorDataForm::SetBook(Book book)
{
    m_book = book;
    m_cbColorBook->setCurrentIndex(book);
    const bool plain = book == Plain;
    m_pnPicker->setVisible(plain);
    m_edSearch->setEnabled(!plain);
    m_lbPantoneBook->setVisible(book == PantoneBook);
    m_cbPantoneBook->setVisible(book == PantoneBook);
    // The list is re-read from the data folder each time this book is chosen. The earlier
    // selection is kept when its name is still listed, otherwise the first file is chosen. The
    // file is read only when the chosen name differs from m_dtpName.
    if (book == PantoneBook) {
        const QString current = m_cbPantoneBook->currentText();
        m_cbPantoneBook->clear();
        m_cbPantoneBook->addItems(DtpBookNames(DtpBookFolder(m_context.DataFolder())));
        const int i = m_cbPantoneBook->findText(current);
        m_cbPantoneBook->setCurrentIndex(i >= 0 ? i : 0);
        if (m_cbPantoneBook->count() > 0 && m_cbPantoneBook->currentText() != m_dtpName)
            LoadDtpBook(m_cbPantoneBook->currentText());
    }
    // The new mask and the clear both change the text; m_loading keeps Search from running on
    // those changes.
    m_loading = true;
    m_edSearch->setInputMask(MaskOf(book));
    m_edSearch->clear();
    m_loading = false;
    ShowPicker();
    if (plain) {
        // The colour stays as it is until a picker changes it.
        m_page = 0;
        m_number = 0;
        LoadPickers(m_color);
        m_shColor->SetBrush(QBrush(QColor(m_color.red, m_color.green, m_color.blue)));
        m_lbSearchResult->clear();
    } else {
        // A book colour is white and "Not Found" until a code typed into the search field is
        // matched.
        ShowFound(false);
    }
}

void TUserColorDataForm::ShowPicker()
{
    if (m_book != Plain) {
        m_btSwitch->setText(QStringLiteral("No Change"));
        m_btSwitch->setEnabled(false);
        return;
    }
    m_btSwitch->setEnabled(true);
    // The button shows the name of the picker that is currently visible.
    m_btSwitch->setText(m_hls ? QStringLiteral("HLS") : QStringLiteral("CMY"));
    m_pnHLS->setVisible(m_hls);
    m_pnCMY->setVisible(!m_hls);
}

void TUserColorDataForm::SwitchPicker()
{
    if (m_book != Plain)
        return;
    m_hls = !m_hls;
    // The pickers are reloaded before the switch so that the picker being shown displays m_color
    // and not an older value.
    LoadPickers(m_color);
    ShowPicker();
}

void TUserColorDataForm::LoadPickers(const RGBQuad &rgb)
{
    // The pickers' setters never signal back; a grey keeps the hue shown.
    m_pnHLS->SetColor(rgb);
    m_pnCMY->SetColor(rgb);
}

void TUserColorDataForm::PickerChanged(const RGBQuad &colour)
{
    // Colour changes from the pickers are ignored while a book is chosen, since the book match
    // then decides the colour.
    if (m_book != Plain)
        return;
    m_color = colour;
    // A picked colour has no place in a book, so page and number are reset.
    m_page = 0;
    m_number = 0;
    m_shColor->SetBrush(QBrush(QColor(m_color.red, m_color.green, m_color.blue)));
}

void TUserColorDataForm::Search()
{
    if (m_loading || m_book == Plain)
        return;
    QString text = m_edSearch->text();
    QString content = text;
    // With kPrinterMask, an untouched field reads "  -  :  ". Removing '-' and ':' leaves only
    // spaces, which trim to empty. The search itself gets the trimmed text with the literals kept.
    content.remove(QLatin1Char('-')).remove(QLatin1Char(':'));
    if (content.trimmed().isEmpty()) {
        // Empty, or the mask's literals alone: nothing to search.
        ShowFound(false);
        return;
    }
    SearchBook(text.trimmed());
}

void TUserColorDataForm::SearchBook(const QString &code)
{
    const ColourLibraries &libraries = m_context.Colours();
    TColorData found;
    bool ok = false;
    // Cleared on every search and set again only by the PantoneBook branch, so a stale PANTONE
    // code never reaches Accept.
    m_pantoneCode.clear();
    m_pantoneName.clear();
    switch (m_book) {
    case Printer: {
        int group = 0;
        int subPage = 0;
        int step = 0;
        ok = TPrinterColor::SearchPrinterColor(code.toStdString(), &group, &subPage, &step);
        if (ok) {
            // The printer search yields numbers one above the zero-based ones that CodeOf starts
            // from. "01-03:05" gives group 1, sub-page 3 and step 5, which become PageOf(0, 2) and
            // number 4.
            const int page = TPrinterColor::PageOf(group - 1, subPage - 1);
            found.SetPrinterColor(uint16_t(page), uint8_t(step - 1), 0, 0, 0);
            found.rgb = libraries.Printer().ColorAt(group - 1, subPage - 1, step - 1);
        }
        break;
    }
    case LmStandard:
        ok = SearchLibrary(libraries.Standard(), code, &found);
        break;
    case LmTextile:
        ok = SearchLibrary(libraries.Textile(), code, &found);
        break;
    case Pantone1000:
        ok = SearchLibrary(libraries.Pantone1000(), code, &found);
        break;
    case PantoneTextile:
        ok = SearchLibrary(libraries.PantoneTextile(), code, &found);
        break;
    case PantoneBook: {
        const int i = SearchDtpText(m_dtpBook, m_dtpTags, code, false, false, -1, m_context.Codepage());
        // A negative index means no colour of the loaded book matched.
        ok = i >= 0;
        if (ok) {
            found = DtpFoundColor(m_dtpBook.colors[size_t(i)], m_context.Encode(m_dtpName));
            m_pantoneCode = found.pantoneCode;
            m_pantoneName = found.pantoneName;
        }
        break;
    }
    default:
        break;
    }
    // On a miss, page and number keep their old values, but ShowFound(false) clears m_found, so
    // Accept refuses the entry.
    if (ok) {
        m_color = found.rgb;
        m_page = found.page;
        m_number = found.number;
    }
    ShowFound(ok);
}

void TUserColorDataForm::ShowFound(bool found)
{
    m_found = found;
    if (!found)
        m_color = RGBQuad::FromRGB(255, 255, 255);
    m_lbSearchResult->setText(found ? Text(TextFound, "Found") : Text(TextNotFound, "Not Found"));
    m_shColor->SetBrush(QBrush(QColor(m_color.red, m_color.green, m_color.blue)));
}

void TUserColorDataForm::ChooseBookFile(int index)
{
    // A negative index means no item, so nothing is loaded.
    if (index < 0)
        return;
    LoadDtpBook(m_cbPantoneBook->itemText(index));
    // The clear runs Search with an empty field, which already reports not found; the explicit
    // ShowFound(false) also covers the case where the field was empty and textChanged does not
    // fire.
    m_edSearch->clear();
    ShowFound(false);
}

bool TUserColorDataForm::LoadDtpBook(const QString &name)
{
    // The name is recorded even when the read fails, so SetBook, which compares against m_dtpName,
    // does not try the same file again.
    m_dtpName = name;
    const QString path = QDir(DtpBookFolder(m_context.DataFolder())).filePath(name + QStringLiteral(".pcl"));
    QString problem;
    const LibraryReadStatus status = LoadDtpColorLibrary(path, &m_dtpBook, &problem);
    // The tags are rebuilt from whatever m_dtpBook holds after the read, whether or not it
    // succeeded.
    m_dtpTags = DtpChooserTags(m_dtpBook);
    if (status == LibraryReadStatus::Ok)
        return true;
    // The error message shows the native path, then the message text for the status, then the
    // reader's own detail when it gave one.
    QString text = QDir::toNativeSeparators(path) + QLatin1Char('\n')
        + m_context.MessageTexts().Get(LibraryReadMessage(status));
    if (!problem.isEmpty())
        text += QLatin1Char('\n') + problem;
    m_context.Msg().Error(text);
    return false;
}

bool TUserColorDataForm::Accept()
{
    const CodePage &codePage = m_context.Codepage();
    const QString typed = m_edName->text();
    // The name is encoded in the active code page and cut to kNameBytes. When the cut changes the
    // text, the field shows the shortened name.
    const std::string name = codePage.EncodeCut(typed, TUserColorEntry::kNameBytes);
    if (codePage.Decode(name) != typed)
        m_edName->setText(codePage.Decode(name)); // cut to the 21 bytes the library keeps
    // The empty name and the placeholder given to new entries are both refused.
    if (name.empty() || name == "Undefined") {
        QApplication::beep();
        m_context.Msg().Warn(Text(TextNoName, "Please enter a name."));
        m_edName->clear();
        m_edName->setFocus();
        return false;
    }
    // An existing entry skips its own index so that keeping its name does not count as a
    // duplicate; a new entry passes -1 and is compared with every name. With no library, names are
    // not compared.
    if (m_library && FindColorName(*m_library, name, codePage, m_isNew ? -1 : m_index) >= 0) {
        QApplication::beep();
        m_context.Msg().Warn(Text(TextNameExists, "This name already exists."));
        m_edName->clear();
        m_edName->setFocus();
        return false;
    }
    // A book colour needs a successful search; plain colours need none.
    if (m_book != Plain && !m_found) {
        QApplication::beep();
        m_context.Msg().Warn(Text(TextCodeNotFound, "The code was not found in the book."));
        m_edSearch->setFocus();
        return false;
    }
    TUserColorEntry entry;
    entry.name = name;
    entry.kind = KindOf(m_book);
    entry.rgb = m_color;
    // Plain entries store page and number as zero, which BookOf reads as Plain rather than
    // Printer.
    entry.page = m_book == Plain ? 0 : m_page;
    entry.number = m_book == Plain ? 0 : m_number;
    if (m_book == PantoneBook) {
        // The PANTONE code and book name are decoded and encoded again so they are cut to
        // kPantoneBytes in the active code page.
        entry.pantoneCode = codePage.EncodeCut(codePage.Decode(m_pantoneCode), TUserColorEntry::kPantoneBytes);
        entry.pantoneName = codePage.EncodeCut(codePage.Decode(m_pantoneName), TUserColorEntry::kPantoneBytes);
    }
    // m_entry is set before the callback so that the window can read it through Entry() when it
    // handles EventOk.
    m_entry = entry;
    hide();
    if (m_callback)
        m_callback(EventOk);
    return true;
}

void TUserColorDataForm::Delete()
{
    // No request is made unless AllowDelete last enabled deletion.
    if (!m_deleteAllowed)
        return;
    if (m_context.ShowMessage(MessageKind::Confirmation, MessageDelete, ButtonYes | ButtonNo) != ButtonYes)
        return;
    // The form hides before the window is told, just as Accept does.
    hide();
    if (m_callback)
        m_callback(EventDelete);
}

} // namespace wc
