// Headless command that draws the lapping chart of a design into a picture file.
#include "commandline.h"

#include "design/designfile.h"
#include "lapping/chartdraw.h"
#include "lapping/designchart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace wc {

namespace {

// The shipped data folders in the order the program looks for its data.
QStringList DataSources()
{
    // Builds the folders searched for data, in order: the folder named by the
    // WARPCRAFT_DATA_SOURCE environment variable (only when it is set and not empty), then
    // ../share/warpcraft next to the executable, then the data folder fixed when the program was
    // built. CellPicture takes the first folder that gives a usable picture.
    QStringList sources;
    const QString fromEnvironment = qEnvironmentVariable("WARPCRAFT_DATA_SOURCE");
    if (!fromEnvironment.isEmpty())
        sources << fromEnvironment;
    sources << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/warpcraft"));
    sources << QStringLiteral(WARPCRAFT_SOURCE_DATA_DIR);
    return sources;
}

// The point-paper cell of a background, or plain paper in its colour when no cell picture is found.
QImage CellPicture(int32_t backgroundIndex)
{
    const QString name = ChartCellPictureName(backgroundIndex);
    // A file that exists but does not load as a picture is skipped, and the search goes on to the
    // next folder.
    for (const QString &folder : DataSources()) {
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path)) {
            QImage cell(path);
            if (!cell.isNull())
                return cell;
        }
    }
    // When no folder has a usable cell picture, a square of kChartCellPictureSide pixels is filled
    // plainly: background 1 gives grey 176,176,176, background 2 gives white, and any other index
    // gives black.
    PrintError(QStringLiteral("%1 not found: the chart is drawn on plain paper").arg(name));
    QImage cell(kChartCellPictureSide, kChartCellPictureSide, QImage::Format_BGR888);
    cell.fill(backgroundIndex == 1 ? QColor(176, 176, 176) : backgroundIndex == 2 ? Qt::white : Qt::black);
    return cell;
}

// Accepts only a whole number above zero, so "0", "-3" and "4x" are all refused. *value is written
// only on success.
bool ParsePositive(const QString &text, int *value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v <= 0)
        return false;
    *value = v;
    return true;
}

// args[0] is "--chart", so reading starts at 1. A flag takes the next argument as its value only
// when there is one; otherwise it falls through to the later branches. For example, a trailing
// "-o" starts with '-', so it is reported as unexpected. The first argument without a dash is the
// design; a second one is an error.
int Chart(const QStringList &args)
{
    QString input, output;
    // A zoom of 0 means that --zoom was not given. In that case the design's own chart zoom is
    // used below.
    int zoom = 0;
    int width = kDefaultChartMaxNeedles;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("-o") && hasValue) {
            output = args[++i];
        } else if (a == QLatin1String("--zoom") && hasValue) {
            // A zoom is accepted only if ChartZoomOrDefault returns it unchanged. Any value that
            // the function would replace is refused.
            if (!ParsePositive(args[++i], &zoom) || ChartZoomOrDefault(zoom) != zoom)
                return PrintError(QStringLiteral("--zoom takes 1, 2, 4, 8 or 16")), ExitUsage;
        } else if (a == QLatin1String("--width") && hasValue) {
            if (!ParsePositive(args[++i], &width) || width > 100000)
                return PrintError(QStringLiteral("--width takes a needle count from 1 to 100000")), ExitUsage;
        } else if (input.isEmpty() && !a.startsWith(QLatin1Char('-'))) {
            input = a;
        } else {
            return PrintError(QStringLiteral("--chart: unexpected argument %1").arg(a)), ExitUsage;
        }
    }
    if (input.isEmpty() || output.isEmpty())
        return PrintError(QStringLiteral("usage: --chart FILE -o OUT.png [--zoom N] [--width NEEDLES]")), ExitUsage;
    // An empty format means the extension of the output file is not one the picture writer knows.
    // The check happens before the design is loaded.
    const QByteArray format = PictureFileFormat(output);
    if (format.isEmpty())
        return PrintError(QStringLiteral("%1: the picture must end in .png, .bmp or .jpg").arg(output)), ExitUsage;

    DesignData design;
    uint8_t imageMode = 0;
    if (!LoadDesignForCommand(input, &design, &imageMode))
        return ExitFailure;
    // Design files keep the repeat view only in the chart section; JSON designs may also set it on the bar.
    for (int32_t i = 0; i < design.document.BarCount() && i < kMaxBars; ++i) {
        // The two flags are joined with OR, so either source can turn the chart repeat on for a
        // bar, and neither can turn it off. The loop stops at kMaxBars because repeatChecks is
        // indexed by the bar.
        Tex &bar = design.document.bars[static_cast<size_t>(i)];
        bar.repeatInChart = bar.repeatInChart || design.chart.repeatChecks[static_cast<size_t>(i)];
    }

    ChartImageSettings settings;
    settings.zoom = zoom > 0 ? zoom : design.chart.zoom;
    settings.maxNeedles = width;
    settings.courses = design.mainData.courses;
    settings.cellPicture = CellPicture(design.chart.backgroundIndex);
    ChartImageStatus status = ChartImageStatus::Ok;
    // ChartFullImage reports through status; the picture is used only when the status stays Ok.
    const QImage picture = ChartFullImage(design.document, settings, &status);
    switch (status) {
    case ChartImageStatus::Ok:
        break;
    case ChartImageStatus::Empty:
        return PrintError(QStringLiteral("%1: the design has no courses to draw").arg(input)), ExitFailure;
    case ChartImageStatus::TooLarge: {
        // The sizes in the message are worked out again from the cell size of the zoom in use and
        // the needle and course counts. This tells the user how far over the limit the request
        // was.
        const int cell = ChartCellSize(settings.zoom);
        return PrintError(
                   QStringLiteral("the chart would be %1 x %2 pixels, too large for a picture; use a smaller "
                                  "--zoom or --width")
                       .arg(ChartPixelWidth(cell, settings.maxNeedles))
                       .arg(ChartPixelHeight(cell, settings.courses))),
               ExitFailure;
    }
    case ChartImageStatus::OutOfMemory:
        return PrintError(QStringLiteral("not enough memory for the chart picture")), ExitFailure;
    }

    // The format found from the extension is passed on, so the written file matches its name.
    return WritePictureFile(picture, output, format) ? ExitOk : ExitFailure;
}

// Returns no value when the first argument is not --chart, which tells the caller that this group
// does not handle the command. args must not be empty, because first() is called on it.
std::optional<int> RunChartCommands(const QStringList &args)
{
    if (args.first() != QLatin1String("--chart"))
        return std::nullopt;
    return Chart(args);
}

// Registers the chart command with its help text and its handler, under the number 30.
const CommandGroup
    chartCommands(30,
                  "  --chart FILE -o OUT.png [--zoom N] [--width NEEDLES]\n"
                  "                      draw the lapping chart of a design (.trc or .json) with\n"
                  "                      every course into a picture (.png, .bmp or .jpg); zoom 1,\n"
                  "                      2, 4, 8 or 16 (default: the design's chart zoom), width in\n"
                  "                      needle spaces (default 150)\n",
                  RunChartCommands);

} // namespace

} // namespace wc
