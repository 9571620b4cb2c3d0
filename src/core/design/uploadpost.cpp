/*
 * Sends an upload package to the production server as one multipart form post through Qt's network
 * classes and turns the reply into an UploadResult. Start stores the package and callbacks, and
 * Send builds the form and posts it. The reply's finished signal leads to Finish, which either
 * posts again through FollowRedirect or classifies the reply with ReplyResult and hands the result
 * to Report. A single-shot timer is restarted on every upload or download progress; when it fires,
 * Stop records Timeout and aborts the reply, and Cancel does the same with Cancelled. m_reply
 * marks a running post and is cleared in Finish before any redirect is sent, so only one reply is
 * live at a time.
 */
#include "design/uploadpost.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

namespace wc {

namespace {

constexpr int kMaxRedirects = 10;

// Builds one form-data part. Double quotes in the file name become %22 so the name cannot close
// the quoted filename parameter early; the name goes out as UTF-8.
QHttpPart FilePart(const char *field, const QString &fileName, const char *contentType, const QByteArray &body)
{
    QString file = fileName;
    file.replace(QLatin1Char('"'), QStringLiteral("%22"));
    QHttpPart part;
    part.setRawHeader("Content-Disposition",
                      QByteArray("form-data; name=\"") + field + "\"; filename=\"" + file.toUtf8() + '"');
    part.setRawHeader("Content-Type", contentType);
    part.setBody(body);
    return part;
}

} // namespace

std::optional<QUrl> UploadAddress(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return std::nullopt;
    QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return std::nullopt;
    if (url.path().isEmpty() || url.path() == QLatin1String("/"))
        url.setPath(QString::fromLatin1(kUploadDefaultPath));
    return url;
}

// The timer and every reply handler use m_manager as their context object, so they are
// disconnected when the manager is destroyed along with this object.
UploadPost::UploadPost() : m_manager(std::make_unique<QNetworkAccessManager>()), m_timer(std::make_unique<QTimer>())
{
    m_timer->setSingleShot(true);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_manager.get(),
                     [this] { Stop(UploadResult::Outcome::Timeout); });
}

UploadPost::~UploadPost()
{
    // m_done is cleared before the abort, so any Finish that the abort runs finds no callback to
    // report to while this object is being destroyed.
    if (m_reply) {
        m_done = nullptr;
        m_reply->abort();
    }
}

bool UploadPost::Start(const QUrl &address, const UploadPackage &package, Done done, Progress progress)
{
    // The package is copied so that each redirect can post the same parts again; m_stopped and the
    // redirect count start fresh for every post.
    if (m_reply)
        return false;
    m_done = std::move(done);
    m_progress = std::move(progress);
    m_package = package;
    m_redirects = 0;
    m_stopped.reset();
    Send(address);
    return true;
}

void UploadPost::Send(const QUrl &address)
{
    auto *body = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    body->append(FilePart("project", m_package.XmlFileName(), "text/xml", m_package.xml));
    body->append(FilePart("design", m_package.DesignFileName(), "image/jpeg", m_package.designJpeg));
    body->append(FilePart("simulation", m_package.SimulationFileName(), "image/jpeg", m_package.simulationJpeg));

    QNetworkRequest request(address);
    // Redirects are followed here, so that every address gets the whole form again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    m_reply = m_manager->post(request, body);
    // The reply owns the body from here, so the form data stays alive until the reply is deleted.
    body->setParent(m_reply);

    // Upload progress restarts the no-progress timer before the sent and total byte counts are
    // passed on.
    auto onProgress = [this](qint64 done, qint64 total) {
        m_timer->start(m_timeoutMs);
        if (m_progress)
            m_progress(done, total);
    };
    QObject::connect(m_reply, &QNetworkReply::uploadProgress, m_manager.get(), onProgress);
    // Download progress also restarts the timer, so a slowly arriving answer counts as progress.
    QObject::connect(m_reply, &QNetworkReply::downloadProgress, m_manager.get(),
                     [this](qint64, qint64) { m_timer->start(m_timeoutMs); });
    QObject::connect(m_reply, &QNetworkReply::finished, m_manager.get(), [this] { Finish(); });
    // Started at once, so a post that never makes any progress still times out.
    m_timer->start(m_timeoutMs);
}

void UploadPost::Cancel()
{
    Stop(UploadResult::Outcome::Cancelled);
}

void UploadPost::Stop(UploadResult::Outcome outcome)
{
    // Only the first stop of a running post counts: a Cancel after a Timeout, or a stop with no
    // reply, does nothing.
    if (!m_reply || m_stopped)
        return;
    m_stopped = outcome;
    m_reply->abort(); // finishes the reply, which reports the outcome set here
}

void UploadPost::Finish()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    // Cleared before redirect handling because Send sets it anew. The old reply is deleted later
    // rather than now, since this runs from its finished signal. A stopped post never follows a
    // redirect.
    m_reply = nullptr;
    m_timer->stop();
    reply->deleteLater();
    if (!m_stopped && FollowRedirect(reply))
        return;
    Report(ReplyResult(reply));
}

bool UploadPost::FollowRedirect(QNetworkReply *reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (!(status == 301 || status == 302 || status == 303 || status == 307 || status == 308) || location.isEmpty())
        return false;
    const QUrl target = reply->url().resolved(location);
    const QString scheme = target.scheme().toLower();
    const bool fromHttps = reply->url().scheme().toLower() == QLatin1String("https");
    const bool allowed = scheme == QLatin1String("https") || (scheme == QLatin1String("http") && !fromHttps);
    if (allowed && m_redirects < kMaxRedirects) {
        ++m_redirects;
        Send(target);
        return true;
    }
    UploadResult result;
    result.outcome = UploadResult::Outcome::NetworkError;
    result.httpStatus = status;
    result.text = allowed ? QStringLiteral("Too many redirects")
                          : QStringLiteral("Redirect to %1 refused").arg(target.toDisplayString());
    Report(result);
    // True here as well, because the result has already been reported and Finish must not report
    // it a second time.
    return true;
}

UploadResult UploadPost::ReplyResult(QNetworkReply *reply) const
{
    UploadResult result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const bool answered = result.httpStatus != 0;
    const bool success = result.httpStatus >= 200 && result.httpStatus < 300;
    // A recorded stop wins over whatever the aborted reply says. A 2xx reply that still carries a
    // network error falls through to NetworkError, and any nonzero status outside 2xx is an
    // HttpError even when Qt also reports an error.
    if (m_stopped) {
        result.outcome = *m_stopped;
    } else if (reply->error() == QNetworkReply::NoError && success) {
        result.outcome = UploadResult::Outcome::Success;
        result.text = reason;
    } else if (answered && !success) {
        // An answer that is not a success, whatever the reply makes of it.
        result.outcome = UploadResult::Outcome::HttpError;
        result.text = reason;
    } else {
        result.outcome = UploadResult::Outcome::NetworkError;
        result.text = reply->errorString();
    }
    return result;
}

void UploadPost::Report(const UploadResult &result)
{
    // The callbacks and the package are taken out and cleared before done runs, so done may start
    // a new post on this object without that post's state being wiped afterwards.
    Done done = std::move(m_done);
    m_done = nullptr;
    m_progress = nullptr;
    m_package = {};
    if (done)
        done(result);
}

UploadResult PostUpload(const QUrl &address, const UploadPackage &package, int timeoutMs)
{
    UploadPost post;
    post.SetTimeout(timeoutMs);
    UploadResult result;
    QEventLoop loop;
    // Start never calls done itself, so quit can only come while exec is running.
    const bool started = post.Start(address, package, [&](const UploadResult &r) {
        result = r;
        loop.quit();
    });
    if (started)
        loop.exec();
    return result;
}

} // namespace wc
