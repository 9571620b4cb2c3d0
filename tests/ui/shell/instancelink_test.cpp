// A later start of the program hands its file to the running one over a local socket.
#include "shell/instancelink.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wc {
namespace {

struct Received
{
    QSignalSpy *spy;
    // The files asked for so far, after the server has had time to read them.
    QStringList Files()
    {
        for (int i = 0; i < 20 && spy->isEmpty(); ++i)
            spy->wait(50);
        QStringList files;
        for (const QList<QVariant> &call : *spy)
            files << call.at(0).toString();
        return files;
    }
};

TEST(InstanceLink, ALaterStartHandsItsFileToTheRunningProgram)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    EXPECT_FALSE(HandOverToRunningProgram(socket, QStringLiteral("a.trc"), 200)); // nobody listens yet

    InstanceServer server(socket);
    ASSERT_TRUE(server.Listen());
    QSignalSpy spy(&server, &InstanceServer::OpenRequested);
    Received received {&spy};
    // A relative name is made whole by the program that was started, in its own folder.
    ASSERT_TRUE(HandOverToRunningProgram(socket, QStringLiteral("designs/a.trc"), 300));
    EXPECT_EQ(received.Files(), QStringList {QDir::current().absoluteFilePath(QStringLiteral("designs/a.trc"))});
    spy.clear();
    ASSERT_TRUE(HandOverToRunningProgram(socket, QString(), 300));
    EXPECT_EQ(received.Files(), QStringList {QString()}); // only: show the window
}

TEST(InstanceLink, StrangeMessagesOpenNothing)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    InstanceServer server(socket);
    ASSERT_TRUE(server.Listen());
    QSignalSpy spy(&server, &InstanceServer::OpenRequested);
    for (const QByteArray &message : {QByteArray("open relative/a.trc\n"), QByteArray("delete /tmp/x\n"),
                                      QByteArray(InstanceServer::kMaxMessageBytes + 10, 'x')}) {
        QLocalSocket client;
        client.connectToServer(socket);
        ASSERT_TRUE(client.waitForConnected(1000));
        client.write(message);
        client.waitForBytesWritten(1000);
        spy.wait(150);
        EXPECT_TRUE(spy.isEmpty()) << message.left(30).toStdString();
    }
}

TEST(InstanceLink, ASocketLeftBehindIsReplaced)
{
    QTemporaryDir dir;
    const QString socket = dir.filePath(QStringLiteral("s"));
    {
        QFile stale(socket); // what a program that ended abruptly leaves: a name nobody answers on
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    InstanceServer server(socket);
    EXPECT_TRUE(server.Listen());
    InstanceServer second(socket);
    EXPECT_FALSE(second.Listen()); // a live program keeps its socket
}

} // namespace
} // namespace wc
