#include "shell/inifile.h"
#include "simulation/capturegrid.h"
#include "simulation/capturemeasure.h"
#include "simulation/capturesettings.h"
#include "simulation/pictureview.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace wc {
namespace {

const QString kSquared = QString(QChar(0x00B2));

IniFile IniOf(const char *text)
{
    IniFile ini;
    ini.Parse(QByteArray(text));
    return ini;
}

TEST(CaptureCalibration, DefaultsGiveNineAndAThirdMicrometresPerPixel)
{
    // No section at all: k is computed from the defaults, 300000 / 320 / 100.
    const CaptureCalibration c = ReadCaptureCalibration(IniOf(""));
    EXPECT_EQ(c.magnification, 100);
    EXPECT_EQ(c.resWidth, 320);
    EXPECT_EQ(c.tuning, 300000);
    EXPECT_DOUBLE_EQ(c.umPerDot, 9.375);
    // A 100-pixel line at that scale.
    EXPECT_EQ(LineLabel(100, c.umPerDot), "938 um");
    EXPECT_TRUE(ReadCaptureVisible(IniOf("")));
    EXPECT_FALSE(ReadCaptureVisible(IniOf("[Capture]\nVisible=0\n")));
}

TEST(CaptureCalibration, MagnificationZeroAndOddValuesFallBack)
{
    const struct
    {
        const char *ini;
        int32_t magnification;
        double k;
    } cases[] = {
        {"[Capture]\nMAGNIFICATION=0\n", 100, 9.375},
        {"[Capture]\nMAGNIFICATION=-40\n", 100, 9.375},
        {"[Capture]\nMAGNIFICATION=many\n", 100, 9.375},
        {"[Capture]\nMAGNIFICATION=40\n", 40, 300000.0 / 320 / 40},
        // No resolution: tuning x 0.003125 per pixel.
        {"[Capture]\nRES_WIDTH=0\nMAGNIFICATION=50\n", 50, 300000 * 0.003125 / 50},
        {"[Capture]\nRES_WIDTH=640\nTUNING=600000\n", 100, 9.375},
        // A stored k is kept as it was calibrated.
        {"[Capture]\nUM/DOT=2.5\nMAGNIFICATION=0\n", 100, 2.5},
        {"[Capture]\nUM/DOT=0\n", 100, 9.375},
        // Damaged values: k is computed again, a constant of 0 or less is the default one.
        {"[Capture]\nUM/DOT=inf\n", 100, 9.375},
        {"[Capture]\nUM/DOT=nan\n", 100, 9.375},
        {"[Capture]\nTUNING=-300000\n", 100, 9.375},
        {"[Capture]\nTUNING=0\nMAGNIFICATION=40\n", 40, 300000.0 / 320 / 40},
    };
    for (const auto &c : cases) {
        const CaptureCalibration read = ReadCaptureCalibration(IniOf(c.ini));
        EXPECT_EQ(read.magnification, c.magnification) << c.ini;
        EXPECT_DOUBLE_EQ(read.umPerDot, c.k) << c.ini;
    }
    CaptureCalibration c;
    c.magnification = 0;
    c.Recompute();
    EXPECT_EQ(c.magnification, 100);
    EXPECT_DOUBLE_EQ(MicrometresPerDot(300000, 320, 0), 9.375);

    EXPECT_EQ(MagnificationFromText("150"), 150);
    for (const char *ignored : {"0", "", "x", "-40", "1.5"})
        EXPECT_FALSE(MagnificationFromText(QString::fromLatin1(ignored))) << ignored;
}

TEST(CaptureCalibration, WrittenValuesReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Main.ini");
    {
        IniFile ini(path);
        ini.WriteString("FileManager", "View", "2");
        CaptureCalibration c;
        c.magnification = 450;
        c.tuning = 250000;
        c.resWidth = 640;
        c.Recompute();
        WriteCaptureCalibration(ini, c);
        ASSERT_TRUE(ini.Save());
    }
    const IniFile ini(path);
    const CaptureCalibration c = ReadCaptureCalibration(ini);
    EXPECT_EQ(c.magnification, 450);
    EXPECT_EQ(c.tuning, 250000);
    EXPECT_EQ(c.resWidth, 640);
    EXPECT_DOUBLE_EQ(c.umPerDot, 250000.0 / 640 / 450);
    EXPECT_EQ(ini.ReadString("FileManager", "View"), "2");
}

TEST(CaptureMeasure, TriangleFootHeightAndArea)
{
    // A right triangle: P0 above P1 on the side P1-P2 along x.
    TriangleMeasure t = MeasureTriangle({10, 0}, {0, 20}, {40, 20});
    EXPECT_EQ(t.foot, QPoint(10, 20));
    EXPECT_DOUBLE_EQ(t.height, 20);
    EXPECT_DOUBLE_EQ(t.area, 400);
    EXPECT_EQ(TriangleLabel(t, 2), "H = 40 um, S = 1600 um" + kSquared);
    // Second and third corners coincide: the foot is the second corner.
    t = MeasureTriangle({3, 4}, {0, 0}, {0, 0});
    EXPECT_EQ(t.foot, QPoint(0, 0));
    EXPECT_DOUBLE_EQ(t.height, 5);
    EXPECT_DOUBLE_EQ(t.area, 0);
    // A slanted side: the foot is rounded to whole pixels before the height is taken.
    t = MeasureTriangle({0, 10}, {0, 0}, {10, 10});
    EXPECT_EQ(t.foot, QPoint(5, 5));
    EXPECT_DOUBLE_EQ(t.height, std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(t.area, 50);
}

TEST(CaptureMeasure, PolygonPerimeterAndShoelaceArea)
{
    const PolygonMeasure square = MeasurePolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_DOUBLE_EQ(square.perimeter, 40);
    EXPECT_DOUBLE_EQ(square.area, 100);
    // Corners in either direction, and a concave L shape of three unit squares.
    EXPECT_DOUBLE_EQ(MeasurePolygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}}).area, 100);
    EXPECT_DOUBLE_EQ(MeasurePolygon({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}).area, 3);
    EXPECT_DOUBLE_EQ(MeasurePolygon({{0, 0}}).perimeter, 0);
    EXPECT_DOUBLE_EQ(MeasurePolygon({{0, 0}, {3, 4}}).area, 0);
    EXPECT_EQ(PolygonLabel(square, 9.375), "L = 375 um, S = 8789 um" + kSquared);
}

TEST(CaptureMeasure, CircleOverItsDiameter)
{
    const CircleMeasure c = MeasureCircle({0, 0}, {7, 0});
    EXPECT_EQ(c.centre, QPoint(4, 0)); // 3.5 rounds away from zero
    EXPECT_EQ(c.radius, 4);
    EXPECT_EQ(CircleLabel(10, 1), "L = 20 um, S = 314 um" + kSquared);
}

TEST(CaptureMeasure, SessionPlacesObjectsClickByClick)
{
    MeasureSession s;
    s.SetScale(9.375);
    // Points: every click adds one; the info shows how many.
    EXPECT_TRUE(s.Click({1, 1}, false));
    s.Click({2, 2}, false);
    EXPECT_EQ(s.Objects().size(), 2u);
    EXPECT_EQ(s.InfoText(), "2");

    // A line follows the pointer until the second click and shows its running length.
    s.SetType(MeasureType::Line);
    s.Click({0, 0}, false);
    EXPECT_EQ(s.InfoText(), "0 um");
    EXPECT_TRUE(s.Move({60, 80}));
    EXPECT_EQ(s.InfoText(), "938 um");
    s.Click({100, 0}, false);
    EXPECT_EQ(s.InfoText(), "938 um");
    EXPECT_TRUE(s.Objects().back().complete);
    EXPECT_FALSE(s.Move({5, 5}));
    EXPECT_EQ(s.Objects().back().points[1], QPoint(100, 0));

    // A triangle takes three clicks; a polygon closes with Ctrl.
    s.SetType(MeasureType::Triangle);
    s.Click({10, 0}, false);
    s.Click({0, 20}, false);
    EXPECT_FALSE(s.Objects().back().complete);
    ASSERT_NE(s.OpenObject(), nullptr);
    s.Click({40, 20}, false);
    EXPECT_EQ(s.Objects().back().foot, QPoint(10, 20));
    EXPECT_EQ(s.InfoText(), "H = 188 um, S = 35156 um" + kSquared);
    s.SetType(MeasureType::Polygon);
    s.Click({0, 0}, false);
    s.Click({10, 0}, false);
    s.Click({10, 10}, false);
    EXPECT_EQ(s.OpenObject(), &s.Objects().back());
    s.Click({0, 10}, true);
    EXPECT_EQ(s.OpenObject(), nullptr);
    EXPECT_EQ(s.Objects().back().points.size(), 4u);
    EXPECT_EQ(s.InfoText(), "L = 375 um, S = 8789 um" + kSquared);

    // Changing the kind restarts the sequence; the unfinished circle stays as it was.
    s.SetType(MeasureType::Circle);
    s.Click({0, 0}, false);
    s.SetType(MeasureType::Circle);
    s.Click({20, 0}, false);
    EXPECT_EQ(s.Objects().size(), 7u);
    EXPECT_FALSE(s.Objects()[5].complete);
    s.Click({40, 0}, false);
    EXPECT_EQ(s.Objects().back().centre, QPoint(30, 0));
    EXPECT_EQ(s.Objects().back().radius, 10);

    // Undo removes the last object; an empty session has nothing to undo.
    EXPECT_TRUE(s.Undo());
    EXPECT_EQ(s.Objects().size(), 6u);
    s.Clear();
    EXPECT_FALSE(s.Undo());
    EXPECT_EQ(s.InfoText(), "");
}

TEST(CaptureGrid, FirstGridSpreadsOverTheVisibleArea)
{
    CaptureGrid grid;
    grid.Build(4, 3, QSize(440, 340), false);
    ASSERT_EQ(grid.Wales(), 4);
    ASSERT_EQ(grid.Courses(), 3);
    // (i x (w - 40) / W + 20, j x (h - 40) / C + 20)
    EXPECT_EQ(grid.At(0, 0), QPoint(20, 20));
    EXPECT_EQ(grid.At(1, 0), QPoint(120, 20));
    EXPECT_EQ(grid.At(3, 2), QPoint(320, 220));
    // The same size again keeps the grid; a reset rebuilds it.
    grid.MovePoint({3, 2}, {400, 300});
    grid.Build(4, 3, QSize(440, 340), false);
    EXPECT_EQ(grid.At(3, 2), QPoint(400, 300));
    grid.Build(4, 3, QSize(440, 340), true);
    EXPECT_EQ(grid.At(3, 2), QPoint(320, 220));
}

TEST(CaptureGrid, NewSizeIsInterpolatedBetweenTheOldCorners)
{
    CaptureGrid grid;
    grid.Build(3, 3, QSize(440, 340), false);
    // The user pulls the corners onto a skewed quadrilateral.
    grid.MovePoint({0, 0}, {10, 10});
    grid.MovePoint({2, 0}, {110, 20});
    grid.MovePoint({0, 2}, {0, 210});
    grid.MovePoint({2, 2}, {100, 220});
    grid.Build(5, 3, QSize(9999, 9999), false);
    EXPECT_EQ(grid.At(0, 0), QPoint(10, 10));
    EXPECT_EQ(grid.At(4, 0), QPoint(110, 20));
    EXPECT_EQ(grid.At(0, 2), QPoint(0, 210));
    EXPECT_EQ(grid.At(4, 2), QPoint(100, 220));
    EXPECT_EQ(grid.At(2, 0), QPoint(60, 15));
    EXPECT_EQ(grid.At(2, 1), QPoint(55, 115));
    EXPECT_EQ(grid.At(1, 1), QPoint(30, 112)); // whole pixels, truncated
}

TEST(CaptureGrid, SizesAreBoundedAndNearestPointIsFound)
{
    const struct
    {
        const char *text;
        int32_t size;
    } cases[] = {{"1", 2},       {"0", 2},       {"", 2},
                 {"abc", 2},     {"-7", 2},      {"12", 12},
                 {"1000", 1000}, {"5000", 1000}, {"99999999999999", 1000}};
    for (const auto &c : cases)
        EXPECT_EQ(CaptureGridSizeFromText(QString::fromLatin1(c.text)), c.size) << c.text;

    CaptureGrid grid;
    EXPECT_FALSE(grid.Nearest({0, 0}));
    grid.Build(1, 1, QSize(140, 140), false);
    EXPECT_EQ(grid.Wales(), 2);
    EXPECT_EQ(grid.Courses(), 2);
    grid.Build(4, 4, QSize(440, 440), true);
    EXPECT_EQ(grid.Nearest({118, 230}), (CaptureGridIndex {1, 2}));
    EXPECT_EQ(grid.Nearest({-500, 5000}), (CaptureGridIndex {0, 3}));
    grid.Clear();
    EXPECT_TRUE(grid.Empty());
}

TEST(WholeViewerPicture, PictureRepeatsFromTheTopLeft)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.setPixelColor(0, 0, Qt::blue);
    const QImage tiled = TiledPicture(picture, QSize(7, 5));
    ASSERT_EQ(tiled.size(), QSize(7, 5));
    EXPECT_EQ(tiled.format(), QImage::Format_BGR888);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(tiled.pixelColor(x, y), (x % 3 == 0 && y % 2 == 0) ? QColor(Qt::blue) : QColor(Qt::red))
                << x << "," << y;
    EXPECT_TRUE(TiledPicture(QImage(), QSize(7, 5)).isNull());
}

} // namespace
} // namespace wc
