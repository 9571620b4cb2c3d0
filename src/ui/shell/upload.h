#pragma once

#include "design/uploadpost.h"
#include "shell/stringtable.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace wc {

class AppContext;
class TMain;

// The main window's "Upload" command: after the user confirms it and gives the production server's
// address, the summary of the open design (Upload/NAME/NAME.xml and its two pictures in the data
// folder) is written and posted to the server, with the progress window showing and offering Cancel
// meanwhile; the user is told the outcome.
class UploadCommand : public QObject
{
    Q_OBJECT
public:
    // Entries of the language section "Upload".
    enum Text {
        TextNoName = 0,
        TextNotHttp = 1,
        TextPicturesFailed = 2,
        TextFolderFailed = 3,
        TextWriteFailed = 4,
        TextServerAnswered = 5,
        TextNetworkFailed = 6,
        TextTimedOut = 7,
        TextCancelled = 8,
        TextProgress = 9,
    };

    UploadCommand(AppContext &context, TMain &main);

    // The command. Nothing is written before the user has confirmed and given a valid address, and
    // nothing is posted unless all three files were written.
    void Upload();

    // Asks for the server's address, preset with `preset`; nothing when the user cancels. Tests answer
    // in place of the input box.
    std::function<std::optional<QString>(const QString &preset)> askAddress;
    // The Pantone code nearest to a yarn colour (0x00BBGGRR) from the DTP colour library; without it
    // the summary leaves that code empty.
    std::function<QString(int32_t colour)> pantoneCode;
    // How long the post may go without progress before it is given up.
    int timeoutMs = kUploadTimeoutMs;

private:
    std::optional<QString> AskAddress(const QString &preset);
    std::optional<QUrl> ChooseAddress();
    bool WriteFiles(const QString &name, UploadPackage *package);
    UploadResult Post(const QUrl &address, const UploadPackage &package);
    void ShowResult(const UploadResult &result);
    QString Text(int n, const char *fallback) const;

    AppContext &m_context;
    TMain &m_main;
    TStringTable m_texts;
    bool m_running = false;
};

} // namespace wc
