#include "shell/instancelink.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace wc {

namespace {

const QByteArray kOpen = "open ";
const QByteArray kShow = "show";

} // namespace

QString InstanceSocketPath()
{
    // Qt makes the runtime folder (XDG_RUNTIME_DIR, else one of its own) readable by the user alone.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("warpcraft-" WARPCRAFT_VERSION ".socket"));
}

bool HandOverToRunningProgram(const QString &socketPath, const QString &file, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    const QByteArray message
        = file.isEmpty() ? kShow + '\n' : kOpen + QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    if (message.size() > InstanceServer::kMaxMessageBytes)
        return false;
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running program answers once it has read the line; a program stuck in long work still
    // has the line and acts on it when it is free.
    socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

InstanceServer::InstanceServer(const QString &socketPath, QObject *parent)
    : QObject(parent), m_socketPath(socketPath), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::Accept);
}

InstanceServer::~InstanceServer()
{
    m_server->close();
}

bool InstanceServer::Listen()
{
    // A live program keeps its socket (listening would quietly take the name over from it); a name
    // nobody answers on was left behind by a program that ended without removing it.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(500))
        return false;
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void InstanceServer::Accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        if (socket->bytesAvailable() > 0)
            Read(socket);
    }
}

void InstanceServer::Read(QLocalSocket *socket)
{
    if (socket->bytesAvailable() > kMaxMessageBytes) {
        socket->abort();
        return;
    }
    if (!socket->canReadLine())
        return;
    QByteArray line = socket->readLine(kMaxMessageBytes);
    line.chop(1);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    if (line == kShow) {
        Q_EMIT OpenRequested(QString());
    } else if (line.startsWith(kOpen)) {
        // Only whole paths: a relative one would be read against this program's folder.
        const QString file = QString::fromUtf8(line.mid(kOpen.size()));
        if (QDir::isAbsolutePath(file))
            Q_EMIT OpenRequested(file);
    }
}

} // namespace wc
