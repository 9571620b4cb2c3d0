#pragma once

#include "design/upload.h"

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace wc {

// The path an upload goes to when the address names only the server.
inline constexpr const char *kUploadDefaultPath = "/design_data/upload";
// How long an upload may go without any progress before it is given up, in milliseconds.
inline constexpr int kUploadTimeoutMs = 60000;

// The address of the production server as typed: an http or https URL with a host. An address without
// a path (or with "/" alone) gets the default path. Nothing for anything else (other schemes, no host,
// blanks inside, text that is no URL at all).
std::optional<QUrl> UploadAddress(const QString &typed);

// How a post ended.
struct UploadResult
{
    enum class Outcome {
        Success, // no network error and a 2xx status
        HttpError, // the server answered with a status that is not 2xx
        NetworkError, // no answer: refused, unreachable, broken, an unsafe or endless redirect
        Timeout, // no progress within the timeout
        Cancelled,
    };
    Outcome outcome = Outcome::NetworkError;
    int httpStatus = 0; // the last status the server sent; 0 without an answer
    QString text; // the status's reason phrase, or the network error's description

    bool Succeeded() const { return outcome == Outcome::Success; }
};

// Posts the three files of an upload in one multipart form-data request: the parts "project" (the XML
// file, text/xml), "design" and "simulation" (the pictures, image/jpeg), in this order, each with its
// file name. Redirects (301, 302, 303, 307, 308) are followed, up to 10, by posting the same parts to
// the new address, unless they lead from https to http. Runs on the event loop of the calling thread;
// `done` is called once when the post has ended, never from inside Start.
class UploadPost
{
public:
    using Done = std::function<void(const UploadResult &)>;
    using Progress = std::function<void(int64_t sent, int64_t total)>;

    UploadPost();
    ~UploadPost();
    UploadPost(const UploadPost &) = delete;
    UploadPost &operator=(const UploadPost &) = delete;

    // The time without progress after which the post is given up (kUploadTimeoutMs by default).
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }

    // Starts the post; false (and nothing sent) while another post of this object runs.
    bool Start(const QUrl &address, const UploadPackage &package, Done done, Progress progress = {});
    // Stops a running post; `done` is told Cancelled.
    void Cancel();
    bool Running() const { return m_reply != nullptr; }

private:
    void Send(const QUrl &address);
    void Finish();
    // Posts again to the address a finished reply redirects to, or reports why it cannot; false when
    // the reply is no redirect.
    bool FollowRedirect(QNetworkReply *reply);
    UploadResult ReplyResult(QNetworkReply *reply) const;
    void Stop(UploadResult::Outcome outcome);
    void Report(const UploadResult &result);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<QTimer> m_timer;
    QNetworkReply *m_reply = nullptr;
    int m_timeoutMs = kUploadTimeoutMs;
    UploadPackage m_package;
    int m_redirects = 0;
    std::optional<UploadResult::Outcome> m_stopped;
    Done m_done;
    Progress m_progress;
};

// Posts and waits for the end (a local event loop), for the command line.
UploadResult PostUpload(const QUrl &address, const UploadPackage &package, int timeoutMs = kUploadTimeoutMs);

} // namespace wc
