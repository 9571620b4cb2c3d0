/*
 * Checks the posting of an upload package to a local test server. PostUpload sends the XML and two
 * JPEG files as one multipart form. The tests check the parts, redirects, HTTP errors, timeouts, a
 * closed port and cancelling a running UploadPost. The last test checks how UploadAddress turns
 * typed text into the URL that is posted to.
 */
#include "design/uploadpost.h"

#include "core/design/loopbackserver.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace wc {
namespace {

using test::LoopbackServer;

UploadPackage Package()
{
    UploadPackage p;
    p.name = QStringLiteral("SAMPLE");
    p.xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project name=\"SAMPLE\"/>\n";
    p.designJpeg = QByteArrayLiteral("\xff\xd8 design \xff\xd9");
    // The simulation body holds CR LF and '--', the bytes a boundary line is built from, so the
    // parts must be split by the real boundary and not by such bytes.
    p.simulationJpeg = QByteArrayLiteral("\xff\xd8 simulation\r\n--\xff\xd9");
    return p;
}

void ExpectThreeParts(const test::HttpRequest &request, const UploadPackage &package)
{
    EXPECT_EQ(request.method, "POST");
    // The boundary is chosen per request and carried in this header.
    EXPECT_TRUE(request.Header("Content-Type").startsWith("multipart/form-data; boundary="));
    const std::vector<test::FormPart> parts = request.Parts();
    ASSERT_EQ(parts.size(), 3u);
    const struct
    {
        QByteArray field, file, type, body;
    } expected[] = {
        {"project", "SAMPLE.xml", "text/xml", package.xml},
        {"design", "SAMPLE_design.jpg", "image/jpeg", package.designJpeg},
        {"simulation", "SAMPLE_simulation.jpg", "image/jpeg", package.simulationJpeg},
    };
    // Parts must arrive in this order: project XML, design, simulation, each with a file name
    // built from the package name.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(parts[i].Field(), expected[i].field) << i;
        EXPECT_EQ(parts[i].FileName(), expected[i].file) << i;
        EXPECT_EQ(parts[i].contentType, expected[i].type) << i;
        EXPECT_EQ(parts[i].body, expected[i].body) << i;
    }
}

TEST(UploadPost, SendsTheThreePartsInOrder)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    const UploadResult result = PostUpload(server.Url(), Package());
    EXPECT_TRUE(result.Succeeded()) << result.text.toStdString();
    EXPECT_EQ(result.httpStatus, 200);
    ASSERT_EQ(server.requests.size(), 1u);
    // The server's root URL gets the default upload path appended.
    EXPECT_EQ(server.requests[0].path, "/design_data/upload");
    ExpectThreeParts(server.requests[0], Package());
}

TEST(UploadPost, FollowsARedirectWithTheWholeBody)
{
    LoopbackServer server(LoopbackServer::Answer::RedirectOnce);
    const UploadResult result = PostUpload(server.Url(), Package());
    EXPECT_TRUE(result.Succeeded()) << result.text.toStdString();
    // The second request goes to /moved and must carry all three parts again, not an empty body.
    ASSERT_EQ(server.requests.size(), 2u);
    EXPECT_EQ(server.requests[1].path, "/moved");
    ExpectThreeParts(server.requests[1], Package());
}

TEST(UploadPost, RedirectsThatLeadNowhereAreFailures)
{
    LoopbackServer endless(LoopbackServer::Answer::RedirectAlways);
    const UploadResult loop = PostUpload(endless.Url(), Package());
    EXPECT_EQ(loop.outcome, UploadResult::Outcome::NetworkError);
    EXPECT_EQ(endless.requests.size(), 11u); // the first post and ten redirects

    // A redirect to a file URL is refused without being followed, so only the first post reaches
    // the server.
    LoopbackServer elsewhere(LoopbackServer::Answer::RedirectOnce, "file:///etc/passwd");
    const UploadResult file = PostUpload(elsewhere.Url(), Package());
    EXPECT_EQ(file.outcome, UploadResult::Outcome::NetworkError);
    EXPECT_EQ(elsewhere.requests.size(), 1u);
}

TEST(UploadPost, ServerErrorIsAFailure)
{
    LoopbackServer server(LoopbackServer::Answer::ServerError);
    const UploadResult result = PostUpload(server.Url(), Package());
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.outcome, UploadResult::Outcome::HttpError);
    EXPECT_EQ(result.httpStatus, 500);
    // The reason phrase becomes the result text.
    EXPECT_EQ(result.text, QStringLiteral("Internal Server Error"));
}

TEST(UploadPost, ServerThatNeverAnswersTimesOut)
{
    LoopbackServer server(LoopbackServer::Answer::Silent);
    // The short timeout ends the wait; the request still counts as received even though no answer
    // comes.
    const UploadResult result = PostUpload(server.Url(), Package(), 300);
    EXPECT_EQ(result.outcome, UploadResult::Outcome::Timeout);
    EXPECT_EQ(server.requests.size(), 1u); // the request itself arrived whole
}

TEST(UploadPost, NobodyListeningIsANetworkError)
{
    LoopbackServer server(LoopbackServer::Answer::Ok);
    const QUrl url = server.Url();
    // Closing the server before posting leaves its port without a listener; the error text must
    // not be empty.
    server.Close();
    const UploadResult result = PostUpload(url, Package(), 5000);
    EXPECT_EQ(result.outcome, UploadResult::Outcome::NetworkError);
    EXPECT_FALSE(result.text.isEmpty());
}

TEST(UploadPost, CancelStopsAWaitingPost)
{
    LoopbackServer server(LoopbackServer::Answer::Silent);
    UploadPost post;
    UploadResult result;
    int calls = 0;
    QEventLoop loop;
    // The callback runs from the event loop, counts the call and quits the loop.
    ASSERT_TRUE(post.Start(server.Url(), Package(), [&](const UploadResult &r) {
        result = r;
        ++calls;
        loop.quit();
    }));
    EXPECT_FALSE(post.Start(server.Url(), Package(), {})); // one post at a time
    // Cancel runs from the loop after 100 ms, while the server is still silent.
    QTimer::singleShot(100, [&post] { post.Cancel(); });
    loop.exec();
    EXPECT_EQ(result.outcome, UploadResult::Outcome::Cancelled);
    // The callback must run exactly once, with Cancelled, and the post must no longer run.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(post.Running());
}

TEST(UploadPost, OnlyHttpAddressesAreTaken)
{
    const struct
    {
        const char *typed;
        const char *url; // nullptr: refused
    } cases[] = {
        {"http://server", "http://server/design_data/upload"},
        {" https://server:8443/ ", "https://server:8443/design_data/upload"},
        {"HTTP://server/other/path", "http://server/other/path"},
        {"http://10.0.0.5:8080/design_data/upload?k=1", "http://10.0.0.5:8080/design_data/upload?k=1"},
        {"ftp://server/upload", nullptr},
        {"file:///etc/passwd", nullptr},
        {"server/design_data/upload", nullptr},
        {"javascript:alert(1)", nullptr},
        {"http://", nullptr},
        {"http://server/a b", nullptr},
        {"", nullptr},
    };
    // Only http and https addresses with a host are taken. Surrounding spaces are trimmed and the
    // scheme is lower-cased. An empty or '/' path gets /design_data/upload, while any other path
    // and query are kept. Spaces inside the path and a missing scheme are refused.
    for (const auto &c : cases) {
        const std::optional<QUrl> url = UploadAddress(QString::fromLatin1(c.typed));
        if (!c.url) {
            EXPECT_FALSE(url.has_value()) << c.typed;
            continue;
        }
        ASSERT_TRUE(url.has_value()) << c.typed;
        EXPECT_EQ(url->toString(), QString::fromLatin1(c.url)) << c.typed;
    }
}

} // namespace
} // namespace wc
