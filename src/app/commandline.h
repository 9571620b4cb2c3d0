#pragma once

#include <QStringList>

#include <optional>

namespace wc {

// Exit codes of the command line.
enum ExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// Runs a headless command when the arguments name one; nothing when the program should start its
// windows. Headless commands never create a widget.
std::optional<int> RunHeadlessCommand(const QStringList &args);

// The demo shown when there is no display to open windows on.
int RunHeadlessDemo();

// True when a display is available for windows.
bool HasDisplay();

QString UsageText();

} // namespace wc
