#pragma once

#include "colour/dtplibrary.h"
#include "colour/usercolorlibrary.h"
#include "shell/stringtable.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wc {

class AppContext;
class TLmCMY;
class TLmHLS;
class TLmShape;

// The user colour editor: names one colour of a user colour library and takes it from one of the colour
// books (a plain colour from the HLS or CMY pickers, a printer colour, an LM Standard or LM Textile
// colour, a colour of a PANTONE book, a PANTONE 1000 or PANTONE textile colour). It is shown beside a
// grid cell, hidden between uses, and reports to the window that opened it through one callback.
class TUserColorDataForm : public QWidget
{
    Q_OBJECT

public:
    // Entries of the language section "UserColorData".
    enum Text {
        TextCaption = 0,
        TextBook = 1,
        TextName = 2,
        TextCode = 3,
        TextNotFound = 4,
        TextFound = 5,
        TextCodeNotFound = 6,
        TextPantoneBook = 7,
        TextBookNames = 8, // 8 .. 14: the seven books
        TextHue = 15,
        TextLightness = 16,
        TextSaturation = 17,
        TextCyan = 18,
        TextMagenta = 19,
        TextYellow = 20,
        TextNoName = 21,
        TextNameExists = 22,
    };

    // The colour books, in the order of the book list.
    enum Book { Plain = 0, Printer, LmStandard, LmTextile, PantoneBook, Pantone1000, PantoneTextile, BookCount };

    // What the editor reports to its window: OK (write the entry), Delete (remove it) and, when it
    // opens, a request for the entry under edit (the window answers with `SetEntry`).
    enum Event { EventOk = 0, EventDelete = 1, EventRequestEntry = 2 };

    TUserColorDataForm(AppContext &context, QWidget *parent);
    ~TUserColorDataForm() override;

    void SetCallback(std::function<void(Event)> callback) { m_callback = std::move(callback); }

    // Opens the editor at a point of the screen: left of it when the point is right of the screen's
    // middle, above it when below the middle. Asks the window for the entry first.
    void Open(const QPoint &globalPos);
    // The entry to edit: a new one (book 0, "Undefined", white) or an existing one, and the library whose
    // other names it must not repeat (none: names are not compared).
    void SetEntry(const TUserColorEntry &entry, bool isNew, const std::vector<TUserColorEntry> *library = nullptr,
                  int index = -1);
    bool IsNew() const { return m_isNew; }
    // Whether Delete is offered for the entry under edit (SetEntry offers it for existing entries).
    void AllowDelete(bool allowed);
    int Index() const { return m_index; }
    // The entry as the editor shows it; valid after OK.
    const TUserColorEntry &Entry() const { return m_entry; }

    // The book of an entry's kind.
    static Book BookOf(const TUserColorEntry &entry);
    // The text the search field starts with for an entry of books 1 to 6.
    std::string CodeOf(const TUserColorEntry &entry) const;

    // Controls for the window's tests and its layout.
    Book CurrentBook() const { return m_book; }
    void SetBook(Book book);
    bool Found() const { return m_found; }
    RGBQuad CurrentColor() const { return m_color; }

    // Checks the name and the code and reports OK; false (and a message) when the entry is refused.
    bool Accept();
    // Asks and reports Delete.
    void Delete();

protected:
    // Enter in the HLS fields is OK.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildControls();
    void SetTexts();
    void Search();
    void SearchBook(const QString &text);
    void ShowFound(bool found);
    // The user changed the colour in the HLS or the CMY picker.
    void PickerChanged(const RGBQuad &colour);
    void SwitchPicker();
    void ShowPicker();
    void LoadPickers(const RGBQuad &rgb);
    void ChooseBookFile(int index);
    bool LoadDtpBook(const QString &name);
    QString Text(int n, const char *fallback) const;

    AppContext &m_context;
    TStringTable m_texts;
    std::function<void(Event)> m_callback;

    TUserColorEntry m_entry;
    bool m_isNew = true;
    bool m_deleteAllowed = false;
    int m_index = -1;
    const std::vector<TUserColorEntry> *m_library = nullptr;

    Book m_book = Plain;
    bool m_hls = true; // the plain colour's pickers: HLS, else CMY
    bool m_found = false;
    bool m_loading = false;
    RGBQuad m_color = RGBQuad::FromRGB(255, 255, 255);
    uint16_t m_page = 0;
    uint8_t m_number = 0;
    std::string m_pantoneCode;
    std::string m_pantoneName;

    // The PANTONE book searched for book 4: its name (file name without ".pcl"), colours and tags.
    QString m_dtpName;
    TDtpColorLibrary m_dtpBook;
    std::vector<uint8_t> m_dtpTags;

    QComboBox *m_cbColorBook = nullptr;
    QLineEdit *m_edName = nullptr;
    QLineEdit *m_edSearch = nullptr;
    QLabel *m_lbSearchResult = nullptr;
    TLmShape *m_shColor = nullptr;
    QPushButton *m_btSwitch = nullptr;
    QWidget *m_pnPicker = nullptr;
    TLmHLS *m_pnHLS = nullptr;
    TLmCMY *m_pnCMY = nullptr;
    QLabel *m_lbPantoneBook = nullptr;
    QComboBox *m_cbPantoneBook = nullptr;
    QPushButton *m_btOK = nullptr;
    QPushButton *m_btDelete = nullptr;
    QPushButton *m_btCancel = nullptr;
    QLabel *m_lbBook = nullptr;
    QLabel *m_lbName = nullptr;
    QLabel *m_lbCode = nullptr;
};

} // namespace wc
