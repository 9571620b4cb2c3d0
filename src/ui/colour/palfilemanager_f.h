#pragma once

#include "colour/palettelink.h"
#include "colour/palettes.h"
#include "shell/stringtable.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wc {

class AppContext;
class TDIB256Palette;
class TLibraryFileBrowser;
class TPaletteForm;

// The palette file manager: the palette files ("*.fcr") of the data folder's "color" folder and its
// sub-folders, and a review palette that shows a copy of the working palette or, after a click on a
// file, that file. A double-click on a file acts by the mode (then the mode returns to Read):
//   Read     the file becomes the working palette (its colours; the used count stays)
//   Merge    the file's colours 1, 2, … go after the working palette's used colours, up to colour 249
//   Save     the working palette is written to the file
//   Save As  the name field empties; "Save" (or Enter) writes to the typed name
//   Rename   asks for a new name
//   Delete   moves the file to the trash
// Typed names are one plain file name; ".fcr" is added unless the name ends in it. Every failure names
// the file and the cause.
class TPFMForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Read = 0, Merge = 1, Save = 2, SaveAs = 3, Rename = 4, Delete = 5 };
    // Entries of the language section "PaletteFileManager".
    enum Text {
        TextCaption = 0,
        TextFileName = 1,
        TextSave = 2,
        TextOverwrite = 3,
        TextNotPlainName = 4,
        TextCannotRead = 5,
        TextCannotWrite = 6,
        TextCannotRename = 7,
        TextCannotDelete = 8,
        TextReviewHint = 9,
        TextNameTaken = 10,
    };

    TPFMForm(AppContext &context, TPaletteForm &palette, QWidget *parent = nullptr);

    // Shows the window modally with a fresh copy of the working palette in the review palette.
    int ShowModal();

    Mode CurrentMode() const { return m_mode; }
    void SetMode(Mode mode);

    // A click on a file: the review palette shows it and the name field takes its name.
    void FileClicked(const QString &path);
    void FileDoubleClicked(const QString &path);
    bool ReadFile(const QString &path);
    bool MergeFile(const QString &path);
    // Writes the working palette to the typed name in the folder shown (asks before writing over a file).
    bool SaveTyped();
    bool SaveTo(const QString &path);
    bool RenameFile(const QString &path);
    bool DeleteFile(const QString &path);

    // The text shown when pointing at an entry of the review palette: its number and "c - m - y".
    QString PointText(int entry) const;

    void SetNameQuestion(NameQuestion question) { m_askName = std::move(question); }
    TLibraryFileBrowser *Browser() const { return m_browser; }
    TDIB256Palette *Review() const { return m_review; }
    QLineEdit *FileNameField() const { return m_edFileName; }

private:
    void BuildControls();
    // Reads a palette file into the working palette or merges it there; a failure names file and cause.
    bool TakeFile(const QString &path, bool merge);
    // Reads a palette file into `out`; false (with the cause) when it cannot be read.
    bool Load(const QString &path, TPalette *out, QString *cause) const;
    void Fail(int text, const char *fallback, const QString &path, const QString &cause);
    QString Text(int n, const char *fallback) const;
    QString NotPlainNameText() const;

    AppContext &m_context;
    TPaletteForm &m_palette;
    TStringTable m_texts;
    NameQuestion m_askName;
    TPalette m_reviewPalette;
    Mode m_mode = Mode::Read;

    TLibraryFileBrowser *m_browser = nullptr;
    TDIB256Palette *m_review = nullptr;
    QButtonGroup *m_modes = nullptr;
    QLineEdit *m_edFileName = nullptr;
    QPushButton *m_btSave = nullptr;
    QLabel *m_lbPoint = nullptr;
};

} // namespace wc
