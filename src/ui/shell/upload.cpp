/*
 * Implements the Upload menu command. It checks that the design has a file name, asks for
 * confirmation, then asks for the server address until it is an http or https URL or the user
 * cancels. It writes the upload package into the data folder's Upload directory, posts it while
 * the cancellable progress window shows, and reports the outcome. Because the post runs a local
 * event loop, m_running stops a second trigger from starting another upload. Texts come from the
 * "Upload" section, with English fallbacks.
 */
#include "shell/upload.h"

#include "lapping/chartview.h"
#include "shell/appcontext.h"
#include "shell/environmentsettings.h"
#include "shell/inifile.h"
#include "shell/main_f.h"
#include "shell/progress_f.h"
#include "shell/uitext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QInputDialog>

#include <algorithm>
#include <memory>

namespace wc {

namespace {

// Texts of the command that stand as they are in every language.
const char *const kQuestionCaption = "Upload Message";
const char *const kAddressCaption = "UPLOAD";
const char *const kAddressPrompt = "Set new upload url";

constexpr int kCommonCancel = 1; // "Common": the Cancel button

} // namespace

UploadCommand::UploadCommand(AppContext &context, TMain &main)
    : QObject(&main), m_context(context), m_main(main), m_texts(context.LoadTexts(QStringLiteral("Upload")))
{
    setObjectName(QStringLiteral("Upload"));
    // The menu item is enabled and connected only when it is found in the main window.
    if (QAction *item = main.findChild<QAction *>(QStringLiteral("Upload1"))) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, &UploadCommand::Upload);
    }
}

QString UploadCommand::Text(int n, const char *fallback) const
{
    return TextOr(m_texts, n, fallback);
}

void UploadCommand::Upload()
{
    // Post runs a local event loop, so the menu item can fire again during an upload; such a call
    // returns at once.
    if (m_running)
        return;
    Messages &msg = m_context.Msg();
    const QString name = UploadName(m_main.FilePath());
    if (name.isEmpty()) {
        msg.Warn(Text(TextNoName, "The design has no file name to upload it under. Save the design first."));
        return;
    }
    // Any answer but Yes, including No and Cancel, ends the command before anything is written.
    if (msg.ShowCaptioned(MessageKind::Confirmation, QString::fromLatin1(kQuestionCaption),
                          QStringLiteral("Upload ") + name + QLatin1Char('?'), ButtonYes | ButtonNo | ButtonCancel)
        != ButtonYes)
        return;
    const std::optional<QUrl> address = ChooseAddress();
    if (!address)
        return;
    // Shown without a password the address may carry.
    msg.Inform(QStringLiteral("Upload to ") + address->toDisplayString());

    m_running = true;
    UploadPackage package;
    if (WriteFiles(name, &package))
        ShowResult(Post(*address, package));
    // Cleared after the result has been shown, so the command can run again only once the whole
    // sequence is over.
    m_running = false;
}

std::optional<QString> UploadCommand::AskAddress(const QString &preset)
{
    // When this hook is set, it answers in place of the input dialog.
    if (askAddress)
        return askAddress(preset);
    bool ok = false;
    const QString typed
        = QInputDialog::getText(&m_main, QString::fromLatin1(kAddressCaption), QString::fromLatin1(kAddressPrompt),
                                QLineEdit::Normal, preset, &ok);
    // Cancelling the dialog yields no value, which ends ChooseAddress and the command.
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<QUrl> UploadCommand::ChooseAddress()
{
    // The address of Environment.ini as it is now: an edited file counts without a restart.
    QString preset = ReadUploadAddress(IniFile(m_context.EnvironmentIni()));
    // Loops until a valid address or a cancel. A refused entry becomes the next preset, so the
    // user edits it rather than retyping it.
    for (;;) {
        const std::optional<QString> typed = AskAddress(preset);
        if (!typed)
            return std::nullopt;
        // No URL from UploadAddress means the typed text was refused.
        if (const std::optional<QUrl> url = UploadAddress(*typed))
            return url;
        // Refused where it was typed: the box comes back with the text to mend.
        m_context.Msg().Warn(Text(TextNotHttp,
                                  "\"%1\" is not an http or https address. Type the address of the "
                                  "production server, for example http://server:8080/design_data/upload.")
                                 .arg(typed->trimmed()));
        preset = *typed;
    }
}

bool UploadCommand::WriteFiles(const QString &name, UploadPackage *package)
{
    DesignData &design = m_main.Design();
    UploadOptions options;
    options.codePage = m_context.Codepage();
    // May be empty; the summary then leaves the Pantone code empty.
    options.pantoneCode = pantoneCode;
    options.cellPicture = QImage(m_context.DataFile(ChartCellPictureName(design.chart.backgroundIndex)));
    options.chartMaxNeedles = m_main.ChartMaxNeedles();
    Messages &msg = m_context.Msg();
    // When the package cannot be made, the command stops before any file is written.
    if (MakeUploadPackage(design, name, options, package) != UploadStatus::Ok) {
        msg.Error(Text(TextPicturesFailed, "The pictures of the upload could not be made. Nothing was sent."));
        return false;
    }
    QString failed;
    // On failure, failed receives the folder or file that could not be made, for the message.
    switch (WriteUploadPackage(*package, m_context.DataFile(QStringLiteral("Upload")), &failed)) {
    case UploadStatus::Ok:
        return true;
    case UploadStatus::FolderFailed:
        msg.Error(Text(TextFolderFailed, "The folder %1 could not be made. Nothing was sent.").arg(failed));
        return false;
    // Every status other than Ok and FolderFailed is reported as a failed file write.
    default:
        msg.Error(Text(TextWriteFailed, "The file %1 could not be written. Nothing was sent.").arg(failed));
        return false;
    }
}

UploadResult UploadCommand::Post(const QUrl &address, const UploadPackage &package)
{
    UploadPost post;
    post.SetTimeout(timeoutMs);
    UploadResult result;
    QEventLoop loop;
    // The progress window may be absent; the post then runs without progress display or Cancel.
    TProgress_F *progress = m_context.Windows().progress;
    std::unique_ptr<ProgressPercentage> shown;
    QMetaObject::Connection cancel;
    if (progress) {
        // An empty "Common" entry is ignored by SetCancelText, and the button keeps its caption.
        progress->SetCancelText(m_context.CommonTexts().Get(kCommonCancel));
        shown = std::make_unique<ProgressPercentage>(*progress, &m_main,
                                                     Text(TextProgress, "Uploading %1").arg(package.name), true);
        // Starts at 1 rather than 0, because SetPercent(0) would hide the window that was just
        // shown.
        progress->SetPercent(1);
        // The connection is kept so it can be removed before post goes out of scope.
        cancel = connect(progress, &TProgress_F::cancelRequested, this, [&post] { post.Cancel(); });
    }
    // Stores the outcome and ends the local loop, which lets Post return.
    auto done = [&](const UploadResult &r) {
        result = r;
        loop.quit();
    };
    auto sent = [progress](int64_t bytes, int64_t total) {
        if (progress && total > 0)
            progress->SetPercent(static_cast<int>(std::clamp<int64_t>(bytes * 100 / total, 1, 100)));
    };
    // When Start fails, the loop is skipped and the default-constructed result is returned.
    if (post.Start(address, package, done, sent))
        loop.exec();
    if (progress)
        disconnect(cancel);
    // On return, shown is destroyed and its destructor closes the progress window.
    return result;
}

void UploadCommand::ShowResult(const UploadResult &result)
{
    Messages &msg = m_context.Msg();
    switch (result.outcome) {
    case UploadResult::Outcome::Success:
        msg.Inform(QStringLiteral("Success!!"));
        return;
    case UploadResult::Outcome::HttpError:
        msg.Error(Text(TextServerAnswered, "The server answered %1 %2. The files stay in the Upload folder.")
                      .arg(result.httpStatus)
                      .arg(result.text));
        return;
    case UploadResult::Outcome::NetworkError:
        msg.Error(Text(TextNetworkFailed, "The upload failed: %1").arg(result.text));
        return;
    case UploadResult::Outcome::Timeout:
        msg.Error(Text(TextTimedOut, "The server did not answer within %1 seconds.")
                      .arg(std::max(1, (timeoutMs + 999) / 1000)));
        return;
    case UploadResult::Outcome::Cancelled:
        msg.Warn(Text(TextCancelled, "The upload was cancelled. The files stay in the Upload folder."));
        return;
    }
}

} // namespace wc
