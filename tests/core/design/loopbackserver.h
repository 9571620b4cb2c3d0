#pragma once

// A small HTTP server on the loopback interface for the upload tests: it reads whole requests and
// answers each as it is told. Nothing leaves the machine.
#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <vector>

namespace wc::test {

// The event loop the network classes need; tests of this folder otherwise run without one.
inline void EnsureApplication()
{
    // These are static because QCoreApplication keeps referring to argc and argv for its whole
    // life, and locals would be gone once this function returns.
    static int argc = 1;
    static char name[] = "core_design_tests";
    static char *argv[] = {name, nullptr};
    // Made once and kept until the process ends: destroying it among the static destructors, after
    // Qt's own globals are gone, crashes on exit.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

struct FormPart
{
    QByteArray disposition;
    QByteArray contentType;
    QByteArray body;

    QByteArray Field() const { return Parameter("name"); }
    QByteArray FileName() const { return Parameter("filename"); }
    QByteArray Parameter(const char *key) const
    {
        // Matches key="value" only at the start or after a semicolon, so asking for "name" never
        // hits the tail of filename. For `form-data; name="design"; filename="a.trc"` it gives
        // "design" and "a.trc"; a missing or unquoted parameter gives an empty array.
        const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QLatin1String(key)));
        return re.match(QString::fromUtf8(disposition)).captured(1).toUtf8();
    }
};

struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray Header(const QByteArray &name) const
    {
        // Names compare case-insensitively and the first match wins; an absent header gives an
        // empty array.
        for (const auto &h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }

    // The parts of a multipart/form-data body, in order.
    std::vector<FormPart> Parts() const
    {
        // The boundary may be quoted or bare and ends at a quote or semicolon; each delimiter in
        // the body is that value with "--" in front.
        const QRegularExpression re(QStringLiteral("boundary=\"?([^\";]+)\"?"));
        const QByteArray boundary
            = "--" + re.match(QString::fromLatin1(Header("Content-Type"))).captured(1).toLatin1();
        std::vector<FormPart> parts;
        qsizetype at = body.indexOf(boundary);
        while (at >= 0) {
            const qsizetype start = at + boundary.size();
            // A delimiter followed by "--" is the closing one, so no part follows it.
            if (body.mid(start, 2) == "--")
                break;
            const qsizetype next = body.indexOf(boundary, start);
            if (next < 0)
                break;
            // For body "--B\r\nH\r\n\r\nX\r\n--B--", start is 3 and next is 13, so the chunk is
            // mid(5, 6) = "H\r\n\r\nX".
            const QByteArray chunk = body.mid(start + 2, next - start - 4); // CRLF after, CRLF before
            const qsizetype split = chunk.indexOf("\r\n\r\n");
            FormPart part;
            // Header lines are split on '\n' only; trimmed() drops the '\r' left at their ends.
            for (const QByteArray &line : chunk.left(split).split('\n')) {
                const qsizetype colon = line.indexOf(':');
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-disposition")
                    part.disposition = value;
                else if (name == "content-type")
                    part.contentType = value;
            }
            // Everything after the blank line is the part's body, byte for byte.
            part.body = chunk.mid(split + 4);
            parts.push_back(part);
            at = next;
        }
        return parts;
    }
};

class LoopbackServer
{
public:
    // RedirectOnce sends every request to another address with 307 ("/moved" unless told otherwise)
    // and answers 200 there; RedirectAlways never stops redirecting.
    enum class Answer { Ok, ServerError, RedirectOnce, RedirectAlways, Silent };

    // Port 0 lets the system choose a free port; Url and Port read back the one it chose.
    explicit LoopbackServer(Answer answer, const QByteArray &location = "/moved")
        : m_answer(answer), m_location(location)
    {
        EnsureApplication();
        m_server.listen(QHostAddress::LocalHost, 0);
        // The handler has m_server as its context, so it is disconnected when the server is
        // destroyed; the loop takes every connection that is already queued.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Read(socket); });
        });
    }

    QUrl Url(const QString &path = QStringLiteral("/design_data/upload")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
    }
    quint16 Port() const { return m_server.serverPort(); }
    // Only stops accepting new connections; sockets already accepted keep being served.
    void Close() { m_server.close(); }

    // Requests in the order they were completed, across all connections.
    std::vector<HttpRequest> requests;

private:
    // readyRead can fire many times for one request, so bytes pile up per socket and the headers
    // are parsed again on each call until the body is complete.
    void Read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        HttpRequest request;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        // A missing Content-Length reads as 0, so such a request is taken as soon as its headers
        // end.
        const qsizetype length = request.Header("Content-Length").toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // Only the consumed request is removed, so bytes already sent for a following request stay
        // at the front of the buffer.
        buffer.remove(0, end + 4 + length);
        requests.push_back(request);
        Respond(socket, request);
    }

    void Respond(QTcpSocket *socket, const HttpRequest &request)
    {
        QByteArray reply;
        switch (m_answer) {
        // The request is still recorded, but the client gets no reply at all.
        case Answer::Silent:
            return;
        case Answer::ServerError:
            reply = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\nfail";
            break;
        case Answer::RedirectAlways:
        case Answer::RedirectOnce:
            // With RedirectOnce only a request already at m_location is answered 200: POST
            // /design_data/upload gets 307 to /moved, and the follow-up to /moved falls through to
            // Ok. With RedirectAlways every request gets 307.
            if (m_answer == Answer::RedirectAlways || request.path != m_location) {
                reply = "HTTP/1.1 307 Temporary Redirect\r\nLocation: " + m_location
                    + "\r\nContent-Length: 0\r\n\r\n";
                break;
            }
            [[fallthrough]];
        case Answer::Ok:
            reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
            break;
        }
        // The socket stays open after the reply; its Content-Length is what tells the client where
        // the reply ends.
        socket->write(reply);
    }

    Answer m_answer;
    QByteArray m_location;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace wc::test
