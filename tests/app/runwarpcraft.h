#pragma once

// Runs the built program as a user or a script would.
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace wc::test {

struct CommandResult
{
    int exitCode = -1; // -1 when the program crashed or did not finish
    QString out;
    QString err;
};

// Runs warpcraft with the arguments, without a display: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM and
// WARPCRAFT_DATA_DIR are removed from the environment; `environment` then adds or replaces variables.
// A positive addressSpaceKilobytes runs it under that address-space limit.
inline QProcessEnvironment CommandEnvironment(const QMap<QString, QString> &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WARPCRAFT_DATA_DIR"})
        env.remove(QString::fromLatin1(name));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

inline CommandResult Finished(QProcess &p)
{
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

inline CommandResult RunWarpcraft(const QStringList &args, const QMap<QString, QString> &environment = {},
                                  int addressSpaceKilobytes = 0)
{
    QProcess p;
    p.setProcessEnvironment(CommandEnvironment(environment));
    if (addressSpaceKilobytes > 0) // under `ulimit -v`, as a user limiting a batch job would run it
        p.start(QStringLiteral("/bin/sh"),
                QStringList {QStringLiteral("-c"),
                             QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(addressSpaceKilobytes),
                             QStringLiteral(WARPCRAFT_BINARY)}
                    + args);
    else
        p.start(QStringLiteral(WARPCRAFT_BINARY), args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return Finished(p);
}

// The same, with this process's event loop running meanwhile, so that servers of the test (on the
// loopback interface) answer the program. Needs a QCoreApplication.
inline CommandResult RunWarpcraftServed(const QStringList &args, const QMap<QString, QString> &environment = {})
{
    QProcess p;
    p.setProcessEnvironment(CommandEnvironment(environment));
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    p.start(QStringLiteral(WARPCRAFT_BINARY), args);
    loop.exec();
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return Finished(p);
}

} // namespace wc::test
