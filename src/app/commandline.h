#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <optional>

namespace wc {

// Exit codes of the command line.
enum ExitCode { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// A group of headless commands. `run` returns nothing when the arguments are not its own; the first
// group that answers wins. Each group lives in its own cli_*.cpp and registers itself with a static
// `CommandGroup` object.
struct CommandGroup
{
    using Runner = std::optional<int> (*)(const QStringList &args);
    CommandGroup(int order, const char *usage, Runner run);
    int order; // place of the usage lines in --help
    const char *usage; // option lines for --help, each ending in "\n"
    Runner run;
};

// Runs a headless command when the arguments name one; nothing when the program should start its
// windows. Headless commands never create a widget.
std::optional<int> RunHeadlessCommand(const QStringList &args);

// The demo shown when there is no display to open windows on.
int RunHeadlessDemo();

// True when a display is available for windows.
bool HasDisplay();

QString UsageText();

struct DesignData;
// Reads a design file (.trc), its JSON form (.json) or a built-in example (example:NAME) for a command; prints the
// reason and returns false when it cannot.
bool LoadDesignForCommand(const QString &path, DesignData *design, uint8_t *imageMode);

// The data folder the commands read shipped data from (colour libraries, pictures): $WARPCRAFT_DATA_DIR,
// else the user's data folder when it exists, else the data shipped with the program. Commands never
// create or seed it.
QString CommandDataFolder();

// The picture format of an output file by its extension: "PNG", "BMP" or "JPEG"; empty for any other.
QByteArray PictureFileFormat(const QString &path);
// Encodes the picture in that format and writes the file atomically; prints the reason and returns false
// when it cannot.
bool WritePictureFile(const QImage &picture, const QString &path, const QByteArray &format);

// Output helpers shared by the command groups.
void PrintOut(const QString &text);
// One line on standard error, prefixed with "warpcraft: ".
void PrintError(const QString &text);

} // namespace wc
