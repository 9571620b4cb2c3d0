// Draws the start-up picture data/splash.bmp: the program's name over a two-bar tricot fabric.
//
//   makesplash OUTPUT.bmp
//
// Needs no display (it draws on an image); run it with QT_QPA_PLATFORM=offscreen where no display
// is available.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cmath>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 300;
constexpr double kWale = 20.0; // needle spacing in pixels
constexpr double kCourse = 16.0; // course spacing in pixels

// One bar's lapping drawn as loops: in course c the yarn forms a loop round needle `needle(c)` and
// then runs (underlap) to the loop of the next course.
void DrawBar(QPainter &p, const QColor &colour, int startNeedle, int direction, double shift)
{
    QPen pen(colour, 3.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const int wales = static_cast<int>(kWidth / kWale) + 4;
    const int courses = static_cast<int>(kHeight / kCourse) + 2;
    for (int thread = -4; thread < wales; ++thread) {
        QPainterPath path;
        for (int c = 0; c <= courses; ++c) {
            // Tricot lapping 1-0 / 1-2: the loop moves one needle left and right course by course.
            const int needle = thread + startNeedle + ((c % 2 == 0) ? 0 : direction);
            const double x = needle * kWale + shift;
            const double y = kHeight - c * kCourse;
            const QPointF loopBase(x, y);
            if (c == 0)
                path.moveTo(loopBase);
            else
                path.lineTo(loopBase);
            // The loop: up round the needle and back down, crossing at its foot.
            path.cubicTo(x - kWale * 0.55, y - kCourse * 0.9, x + kWale * 0.55, y - kCourse * 0.9, x + kWale * 0.08,
                         y - kCourse * 0.05);
        }
        p.drawPath(path);
    }
}

QImage Draw()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(QColor(28, 44, 58));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBar(p, QColor(70, 130, 150), 0, 1, 0.0);
    DrawBar(p, QColor(200, 170, 110), 1, -1, kWale * 0.5);

    // The name panel.
    const QRectF panel(40, 86, kWidth - 80, 128);
    p.setPen(QPen(QColor(230, 220, 200), 1.5));
    p.setBrush(QColor(16, 26, 36, 225));
    p.drawRoundedRect(panel, 10, 10);

    QFont name(QStringLiteral("DejaVu Sans"));
    name.setPixelSize(46);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(245, 238, 225));
    p.drawText(QRectF(panel.left(), panel.top() + 10, panel.width(), 60), Qt::AlignCenter,
               QStringLiteral("Warpcraft"));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(20);
    p.setFont(line);
    p.setPen(QColor(210, 190, 140));
    p.drawText(QRectF(panel.left(), panel.top() + 66, panel.width(), 28), Qt::AlignCenter,
               QStringLiteral("CAD System 4.1"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(QColor(170, 190, 200));
    p.drawText(QRectF(panel.left(), panel.top() + 96, panel.width(), 22), Qt::AlignCenter,
               QStringLiteral("Design of warp-knitted fabrics"));
    p.end();
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: makesplash OUTPUT.bmp\n";
        return 2;
    }
    if (!Draw().save(QString::fromLocal8Bit(argv[1]), "BMP")) {
        QTextStream(stderr) << "makesplash: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
