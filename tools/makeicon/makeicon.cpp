// Draws the program's icon: a tile of point paper with two guide bars' lapping over it. Writes the
// scalable picture and the PNG sizes the desktop's icon theme wants, from one set of shapes, so the
// two never drift apart.
//
//   makeicon OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/scalable/apps/warpcraft.svg and OUTPUT_FOLDER/NxN/apps/warpcraft.png. Needs no
// display (it draws on images).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QTextStream>

#include <vector>

namespace {

constexpr double kSide = 256.0; // the drawing's own units; the SVG's view box

struct Line
{
    QColor colour;
    std::vector<QPointF> points;
};

// Point paper: 5 x 5 needle dots.
std::vector<QPointF> Dots()
{
    std::vector<QPointF> dots;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column)
            dots.emplace_back(64.0 + 32.0 * column, 64.0 + 32.0 * row);
    return dots;
}

// Two bars: a tricot lapping (one needle to and fro) and a wider one (two needles), course by course
// from the bottom.
std::vector<Line> Lines()
{
    return {{QColor(0xF2, 0x99, 0x4A), {{160, 208}, {192, 176}, {160, 144}, {192, 112}, {160, 80}, {192, 48}}},
            {QColor(0x56, 0xCC, 0xF2), {{64, 208}, {128, 176}, {64, 144}, {128, 112}, {64, 80}, {128, 48}}}};
}

const QColor kPaper(0x1F, 0x3A, 0x5F);
const QColor kDot(0x9F, 0xB3, 0xC8);
constexpr double kCorner = 44.0;
constexpr double kDotRadius = 6.0;
constexpr double kLineWidth = 16.0;

void Draw(QPainter &p, int size)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / kSide, size / kSide);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(8, 8, kSide - 16, kSide - 16), kCorner, kCorner);
    p.setBrush(kDot);
    for (const QPointF &dot : Dots())
        p.drawEllipse(dot, kDotRadius, kDotRadius);
    p.setBrush(Qt::NoBrush);
    for (const Line &line : Lines()) {
        p.setPen(QPen(line.colour, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(line.points.data(), static_cast<int>(line.points.size()));
    }
}

QString Svg()
{
    QString svg;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        << "  <rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"" << kCorner << "\" fill=\"" << kPaper.name()
        << "\"/>\n";
    for (const QPointF &dot : Dots())
        out << "  <circle cx=\"" << dot.x() << "\" cy=\"" << dot.y() << "\" r=\"" << kDotRadius << "\" fill=\""
            << kDot.name() << "\"/>\n";
    for (const Line &line : Lines()) {
        out << "  <polyline fill=\"none\" stroke=\"" << line.colour.name() << "\" stroke-width=\"" << kLineWidth
            << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" points=\"";
        for (size_t i = 0; i < line.points.size(); ++i)
            out << (i ? " " : "") << line.points[i].x() << ',' << line.points[i].y();
        out << "\"/>\n";
    }
    out << "</svg>\n";
    return svg;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: makeicon OUTPUT_FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!WriteFile(folder.filePath(QStringLiteral("scalable/apps/warpcraft.svg")), Svg().toUtf8())) {
        err << "cannot write the SVG icon\n";
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            Draw(p, size);
        }
        const QString path = folder.filePath(QStringLiteral("%1x%1/apps/warpcraft.png").arg(size));
        QDir().mkpath(QFileInfo(path).path());
        if (!picture.save(path, "PNG")) {
            err << "cannot write " << path << '\n';
            return 1;
        }
    }
    return 0;
}
