#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace wc {

// One program window per user: the first program started listens on a local socket that only its
// user can reach; a later start (a design file double-clicked in the file manager, `warpcraft FILE`)
// hands its file to that program, which opens it in its own window, and ends.
//
// The message is one line: "open <absolute path>" or "show" (no file: bring the window forward).

// The socket of the current user: in the user's runtime folder, which only that user can enter.
QString InstanceSocketPath();

// Hands the file (made absolute here; empty: only show the window) to the program listening on the
// socket. True when a running program took it: the caller then ends.
bool HandOverToRunningProgram(const QString &socketPath, const QString &file, int timeoutMs = 3000);

class InstanceServer : public QObject
{
    Q_OBJECT
public:
    explicit InstanceServer(const QString &socketPath, QObject *parent = nullptr);
    ~InstanceServer() override;

    // Starts listening; a socket left behind by a program that ended is replaced. False when the
    // socket cannot be made: the program then simply runs on its own.
    bool Listen();

    // The longest message taken; a longer one is dropped unread.
    static constexpr qint64 kMaxMessageBytes = 16 * 1024;

Q_SIGNALS:
    // A later start asked to show the window and, when `file` is not empty, to open that file.
    void OpenRequested(const QString &file);

private:
    void Accept();
    void Read(QLocalSocket *socket);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};

} // namespace wc
