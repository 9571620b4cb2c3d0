#pragma once

// Runs the built program as a user or a script would.
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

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
inline CommandResult RunWarpcraft(const QStringList &args, const QMap<QString, QString> &environment = {},
                                  int addressSpaceKilobytes = 0)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WARPCRAFT_DATA_DIR"})
        env.remove(QString::fromLatin1(name));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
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
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace wc::test
