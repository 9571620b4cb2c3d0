#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace wc {

// What a double-click in the file list of a colour library window does.
enum class LibraryFileMode { Read, Save, SaveAs, Delete, Rename };

// The mode buttons "Read", "Save", "Save As", "Delete" and "Rename" (sbRead, sbSave, sbSaveAs, sbDelete,
// sbRename) as one exclusive group whose ids are the modes, three a row in `grid`; Read is pressed.
QButtonGroup *MakeFileModeButtons(QWidget *parent, QGridLayout *grid);

// The folder and file lists of the colour library windows: the current folder, its sub-folders (with
// ".." to go up) and its files of one pattern, sorted by name. A double-click on a folder opens it
// unless the window takes the double-click itself (`SetFolderAction`). Symbolic links are not listed.
class TLibraryFileBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit TLibraryFileBrowser(QWidget *parent = nullptr);

    // Shows a folder (its absolute, clean path); false when it does not exist.
    bool SetFolder(const QString &folder);
    const QString &Folder() const { return m_folder; }
    // The file pattern ("*.ucl"); the file list follows.
    void SetPattern(const QString &pattern);
    // Lists the folder again.
    void Refresh();

    // File names of the list, in order.
    QStringList FileNames() const;
    QString FilePath(const QString &name) const;
    // Selects a file of the list by name (no selection when it is not listed).
    void SelectFile(const QString &name);
    QString SelectedFile() const;
    // Whether the list holds a file of that name, compared in lower case.
    bool Lists(const QString &name) const;

    // Called with the path of a double-clicked sub-folder; returning true keeps the browser from opening
    // it.
    void SetFolderAction(std::function<bool(const QString &folder)> action) { m_folderAction = std::move(action); }

    QListWidget *FolderList() const { return m_folders; }
    QListWidget *FileList() const { return m_files; }

Q_SIGNALS:
    void FileClicked(const QString &path);
    void FileDoubleClicked(const QString &path);
    void FolderChanged(const QString &folder);

private:
    void FolderDoubleClicked(QListWidgetItem *item);

    QString m_folder;
    QString m_pattern = QStringLiteral("*");
    QLabel *m_folderLabel = nullptr;
    QListWidget *m_folders = nullptr;
    QListWidget *m_files = nullptr;
    std::function<bool(const QString &)> m_folderAction;
};

} // namespace wc
