#pragma once

// A design whose printed figures are worked out by hand in the tests of the sheets.
#include "design/designfile.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace wc::test {

// Two bars of four courses, 28 gauge, 20 courses per cm, 60" wide; finished 24 courses per cm, 52"
// wide, 28 wales per inch; a 10 x 10 cm test piece of 2.5 g; 1770 RPM, 24 h, 85 %, two widths.
inline DesignData HandCheckedDesign()
{
    DesignData d;
    d.Reset(MachineDefaults {2, 4, 28, 20, 60});
    d.mainData.filePath = "/d/lace 2.trc";
    d.mainData.fabricCode = "FX-100";
    TexLayer &doc = d.document;
    doc.yarns.resize(2);
    SetYarnText(doc.yarns[0].maker, "Hyosung");
    SetYarnText(doc.yarns[1].maker, "Hyosung");
    doc.yarns[0].count = 75;
    doc.yarns[0].filaments = 36;
    doc.yarns[1].count = 40;
    doc.yarns[1].material = 3;
    doc.bars[0].chain = {{1, 0, 0}, {1, 2, 0}, {1, 0, 0}, {1, 2, 0}};
    doc.bars[0].RecomputeExits();
    doc.bars[0].courseStates = {{1700, 0, 100}, {1700, 0, 100}, {1650, 0, 100}, {1700, 0, 100}};
    doc.bars[1].threading = {{1, 1, true, false}};
    YarnUse a;
    a.total = 600;
    a.beam = 2;
    doc.yarnUses = {a};
    d.guideBars.inOutDescription[0] = "full set";
    d.simulation.cpc = 24;
    d.simulation.fabricWidth = 52;
    d.simulation.wpi = 28;
    MetaData &m = d.metaData;
    m.machineName = "KS4";
    m.department = "R&D";
    m.remarks = {"Line one\r\nLine two"};
    m.speed = 1770;
    m.testWeight = 2.5;
    d.chart.elModeFlag = 1;
    d.chart.editorTexts[0] = {"(10 12)*2", "10 12 10 12", "4"};
    return d;
}

// The text of a PDF file as pdftotext (poppler-utils) reads it back, one text line per printed line;
// what went wrong (beginning with "error:") when it cannot be read.
inline QString PdfText(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QStringLiteral("error: pdftotext is not installed (package poppler-utils)");
    QProcess p;
    p.start(tool,
            {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("error: pdftotext cannot read ") + path;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF file as pdfinfo (poppler-utils) reads it; -1 when it cannot be read.
inline int PdfPageCount(const QString &path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    QProcess p;
    if (tool.isEmpty())
        return -1;
    p.start(tool, {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return -1;
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Page `page` (from 1) of a PDF file drawn by pdftoppm at `dpi`; a null picture when it cannot be drawn.
inline QImage PdfPagePicture(const QString &path, int page, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool,
            {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

} // namespace wc::test
