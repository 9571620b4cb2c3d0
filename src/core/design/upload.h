#pragma once

#include "design/designfile.h"
#include "shell/codepage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>

namespace wc {

// The design summary sent to the production server: an XML document describing every guide bar
// (yarn, colours, composition figures, lapping, threading) and the production figures, and two JPEG
// pictures of 320 x 240 pixels, one of the lapping chart and one of the simulated fabric. The files of
// a design are NAME.xml, NAME_design.jpg and NAME_simulation.jpg in the folder NAME of the upload
// folder.

inline constexpr int kUploadPictureWidth = 320;
inline constexpr int kUploadPictureHeight = 240;

// The name an upload goes by: the design file's name without folder and extension, upper-cased, kept
// to one harmless path component (control characters dropped, "/" and "\" never part of it). Empty
// when the path names no file (a design never saved) or the name would be nothing but dots.
QString UploadName(const QString &designFilePath);

// What the summary takes besides the design itself.
struct UploadOptions
{
    CodePage codePage = CodePage(); // the texts of the design are bytes in this code page
    // The Pantone code nearest to a screen colour (0x00BBGGRR), from the DTP colour library; the
    // pantone_color element stays empty without it.
    std::function<QString(int32_t colour)> pantoneCode;
    QImage cellPicture; // the point-paper cell of the chart's background; black paper when null
    int32_t chartMaxNeedles = 150; // width of the chart in needle spaces
};

// Texts of one guide bar in the summary.
// The lapping: every link as "from,to / ", then " =   " and the link count with " COS"
// ("1,0 / 1,2 /  =   16 COS"). A chain of an even number of at least 4 links that alternates between
// its first two links (from and to compared) names those two only.
QString UploadLappingText(const std::vector<ChainLink> &chain);
// The threading: the bar's in/out description when it has one; otherwise each run as its needle count
// followed by the yarn letter and a blank (threaded) or "X " (not threaded), "FULL" for a threading of
// one run or none; then "  START=" and the shift ("2A 1X   START=0").
QString UploadThreadingText(const Tex &bar, const QString &description);
// The daily quota as a formula: "1770 X 24h X 60 X 0.85 / 20 / 91.44 X 2 = 2369.29" (speed, hours,
// efficiency / 100, courses per centimetre of the machine, widths, yards per day); the value is "-"
// when the courses per centimetre are 0.
QString UploadQuotaText(const MetaData &meta, const MainData &machine);
// Fabric weight per width: the summed grams per yard of the composition rows divided by the number of
// widths, with one decimal and grouped thousands; the simulated one at the finished courses per
// centimetre (x finished / machine courses per centimetre). "-" when a divisor is 0.
QString UploadWeightPerWidth(const DesignData &design);
QString UploadSimulatedWeightPerWidth(const DesignData &design);

// The XML document (UTF-8): project, layers with one layer per bar, production. The composition row
// of a layer is the first row of that bar (rows are kept in bar order, one per bar in the usual
// case); a layer without a row, or whose row names a yarn that no longer exists, gets empty yarn texts
// and the row's figures (0 without a row). Characters XML cannot hold are dropped from the texts.
QByteArray UploadDocument(const DesignData &design, const QString &name, const UploadOptions &options);

// A 320 x 240 picture, white, holding the bottom-right 320 x 240 region of the source at its top left
// (the source's left edge when it is narrower, its top edge when it is lower). A null source gives a
// white picture.
QImage UploadCrop(const QImage &source);
// The bottom-right corner of the lapping chart as the chart window shows it first, at the chart's zoom
// and on its point paper, without the cursor: UploadCrop of the whole chart, drawn only as far as the
// crop reaches. Exits and thread maps of the bars are brought up to date, as every chart drawing does.
QImage UploadChartPicture(TexLayer &document, const DesignData &design, const UploadOptions &options);

// The three files of an upload.
struct UploadPackage
{
    QString name;
    QByteArray xml;
    QByteArray designJpeg;
    QByteArray simulationJpeg;

    QString XmlFileName() const { return name + QStringLiteral(".xml"); }
    QString DesignFileName() const { return name + QStringLiteral("_design.jpg"); }
    QString SimulationFileName() const { return name + QStringLiteral("_simulation.jpg"); }
};

enum class UploadStatus {
    Ok,
    NoName, // the design has no usable name (never saved)
    PictureFailed, // a picture could not be made or encoded
    FolderFailed, // a folder could not be made
    WriteFailed, // a file could not be written
};

// Builds the three files of the design in memory. The chart picture is drawn on `design.document`
// (see UploadChartPicture); a design without a simulated picture gets a white one.
UploadStatus MakeUploadPackage(DesignData &design, const QString &name, const UploadOptions &options,
                               UploadPackage *package);

// Writes the package into uploadFolder/NAME/ (both folders made when missing; an existing folder is
// kept). Every file is written through a temporary file. On failure *failedPath names the folder or
// file that could not be made; files written before stay.
UploadStatus WriteUploadPackage(const UploadPackage &package, const QString &uploadFolder, QString *failedPath);

} // namespace wc
