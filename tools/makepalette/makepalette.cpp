// Writes the default palette "Textile.fcr" of the data folder's "color" folder: the background white,
// then 250 colours spread evenly over the LM Textile library (kept as LM Textile colours, so that the
// palette shows their codes), in library order. When the library holds fewer than 250 colours, the rest
// come from the built-in palette.
//
//   makepalette [COLOR_FOLDER]   (default: data/color below the current folder)
#include "colour/colourlibraries.h"
#include "colour/paletteedit.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <utility>
#include <vector>

int main(int argc, char **argv)
{
    using namespace wc;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QDir::current().filePath(QStringLiteral("data/color"));
    const TTextileColor textile(QDir(folder).filePath(QString::fromLatin1(ColourLibraries::kTextileFile)));

    std::vector<std::pair<int, int>> positions;
    for (int b = 0; b < textile.BlockCount(); ++b)
        for (int e = 0; e < int(textile.Blocks()[size_t(b)].entries.size()); ++e)
            positions.emplace_back(b, e);

    TPalette palette = BuiltInPalette();
    constexpr int kColours = 250;
    const int count = int(positions.size());
    for (int i = 0; i < kColours && i < count; ++i) {
        const auto [block, entry] = positions[size_t(count >= kColours ? i * count / kColours : i)];
        palette.SetColorData(2 + i, LibraryColor(textile, block, entry));
    }
    palette.SetNormal(255, 255, 255, 255);

    const QString out = QDir(folder).filePath(QStringLiteral("Textile.fcr"));
    if (!palette.SaveToFile(out)) {
        std::fprintf(stderr, "makepalette: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %d library colours\n", qPrintable(out), std::min(count, kColours));
    return 0;
}
