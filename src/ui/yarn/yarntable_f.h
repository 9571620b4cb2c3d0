#pragma once

#include "shell/stringtable.h"
#include "yarn/yarntable.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;

namespace wc {

class AppContext;

// The yarn table: the yarn design files of one folder as a grid of previews with their names, the
// folder's subfolders beside it. A double-click on a preview hands the file to the client window with
// the action chosen in the button group; a double-click on a folder opens it. The window's place and
// folder are kept in the "YarnTable" section of Main.ini.
class TYarnTableForm : public QDialog
{
    Q_OBJECT
public:
    // What a double-click on a preview means to the client.
    enum class Action { Read, Save, SaveAs, Rename, Delete };

    // Entries of the language section "YarnTable".
    enum Text {
        TextCaption = 0,
        TextRead = 1,
        TextSave = 2,
        TextSaveAs = 3,
        TextRename = 4,
        TextDelete = 5,
        TextDelFolder = 6,
        TextNewFolder = 7,
        TextFolderName = 8,
        TextNotPlainName = 9,
        TextAskDeleteFolder = 10,
        TextFolderNotDeleted = 11,
    };

    TYarnTableForm(AppContext &context, QWidget *parent);
    ~TYarnTableForm() override;

    // The window that a double-click serves, and the actions it carries out (the others are disabled).
    struct Client
    {
        const QObject *owner = nullptr;
        std::vector<Action> actions;
        std::function<void(const QString &path, Action action)> fileChosen;
    };
    // Shows the table for a client, or hides it when it is shown for that client already.
    void ToggleFor(Client client);
    const QObject *ClientOwner() const { return m_client.owner; }

    const QString &Folder() const { return m_settings.folder; }
    // Opens a folder and shows its files; false when it does not exist.
    bool SetFolder(const QString &folder);
    // Reads the folder's list again.
    void Rebuild();
    const std::vector<YarnTableEntry> &Entries() const { return m_entries; }
    QListWidget *Cells() const { return m_cells; }
    QListWidget *Folders() const { return m_folders; }

    // A double-click on preview i: the client carries out the chosen action on the file.
    void ChooseFile(int i);
    // A double-click on a folder of the list (".." is the folder above); with "Del Folder" down the
    // folder is moved to the trash after a question instead.
    void ChooseFolder(const QString &name);
    // "New Folder": a subfolder of one plain name. False (with a message) for any other name.
    bool NewFolder(const QString &name);
    void SetAction(Action action);
    // The status bar texts of preview i (as pointing at it shows them).
    QStringList StatusTexts(int i) const;

    // The name "New Folder" asks for; nothing when cancelled. Tests answer in the user's place.
    std::function<std::optional<QString>(const QString &prompt)> askText;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetTexts();
    void ShowStatus(int i);
    void NewFolderClick();
    QString Tr(int n, const char *fallback) const;

    AppContext &m_context;
    TStringTable m_texts;
    YarnTableSettings m_settings;
    QString m_iniPath;
    std::vector<YarnTableEntry> m_entries;
    Client m_client;
    QLabel *m_folderLabel = nullptr;
    QListWidget *m_folders = nullptr;
    QListWidget *m_cells = nullptr;
    QButtonGroup *m_actions = nullptr;
    QAbstractButton *m_delFolder = nullptr;
    QPushButton *m_newFolder = nullptr;
    std::vector<QLabel *> m_status;
};

} // namespace wc
