#pragma once

#include "imaging/lmmemory.h"
#include "shell/random.h"
#include "yarn/yarn.h"
#include "yarn/yarnfancy.h"
#include "yarn/yarngeometry.h"

#include <QImage>

#include <cstdint>

namespace wc {

// Everything one Make holds at once (strips, band, fancy layer, full image) stays below this.
inline constexpr int64_t kMaxYarnMakeBytes = int64_t(1) << 30;

enum class YarnMakeStatus {
    Ok,
    NoCount, // the yarn's total count gives no diameter
    NoLength, // the repeat is not one pixel long
    TooLarge, // the image would exceed the limits above: refused before allocating
    NoMemory, // an allocation failed on the way; nothing was changed
};

// The status code a Make failure is reported with (out of memory for the images, 0 when none).
StatusCode YarnMakeStatusCode(YarnMakeStatus status);

// The pictures of one Make. All are W x 100; the fancy layer and its mask are those the caller handed
// in (resized to W) or new transparent ones.
struct YarnImages
{
    YarnGeometry geometry;
    QImage band; // 24-bit: the yarn body in the middle of the band, with its hair
    FancyLayer fancy;
    QImage full; // 24-bit: the band with the fancy layer over it
};

// Bytes one Make of that geometry holds at its peak (the strips, the band, the fancy layer with its
// mask and the full image).
int64_t EstimateYarnMakeBytes(const YarnGeometry &geometry);

// Whether a yarn of that geometry can be made: Ok, NoCount, NoLength or TooLarge (checked before any
// allocation): the W x 100 picture must be one the bitmap class holds (`TLumoraBitmap::SizeAllowed`: at
// most 2^18 pixels wide and 2^31 bytes) and the whole Make must stay within kMaxYarnMakeBytes.
YarnMakeStatus CheckYarnMake(const YarnGeometry &geometry);

// Makes the yarn image of a yarn record that is not dyed: geometry, ply strips, grooves, plying, the
// band, the hair (when hairEffect is set), the fancy layer (`fancy`, kept and resized to the new width,
// or a new transparent one when none is given) and the full image. Randomness (melange, hair) comes
// only from `random`, so the same seed gives the same images. On failure `out` is left unchanged.
// plyCountsInYarnUnit: ply counts are already in the yarn's unit (files below version 400).
// withFullImage false leaves `full` null (a window that composes the layers itself).
YarnMakeStatus MakeYarnImages(const TYarnData &yarn, Random &random, YarnImages *out,
                              const FancyLayer *fancy = nullptr, bool plyCountsInYarnUnit = false,
                              bool withFullImage = true);

// Draws the W x T body of the yarn (steps before the band) into rows top .. top + T - 1 of a white
// band. False when memory runs out.
bool DrawYarnBody(const TYarnData &yarn, const YarnGeometry &geometry, Random &random, QImage &band, int32_t top);

// Hair along the body's edge: 2 x density / T root lines, roots 1 to 5 pixels apart, each hair walking
// away from the body's middle. Nothing without density or length.
void DrawHair(const YarnGeometry &geometry, int32_t hairDensity, int32_t hairLength, bool zTwist, Random &random,
              QImage &band);

// The first row of the body in the band: (100 - T) div 2.
int32_t BodyTop(int32_t thickness);

// The full image of a made yarn: the band with the fancy layer over it.
QImage ComposeYarnImage(const QImage &band, const FancyLayer &fancy);

// The full view of a yarn: out (800 x 100 or any width, 24-bit) shows the yarn with its fancy layer at one
// pixel a dot, from `scrollDots` on: column X shows image column trunc((X + scroll) x s), row Y image row
// trunc((Y - 50) x s) + 50. What lies beyond the image is white.
void DrawFullView(const QImage &base, const FancyLayer &fancy, double scale, int scrollDots, QImage &out);

// The 100 x 100 preview stored in a yarn design file of a generated yarn: its first 100 columns
// with the band scaled by 5 / s and centred (cropped when the scaled band is higher than 100 rows).
// Columns beyond the image are white.
QByteArray YarnPreview(const QImage &full, double scale);

// The picture of a dyed yarn: its stored image (length x 100, clipped to what the file holds).
QImage DyedYarnImage(const TYarnData &yarn);

// Fills the record's sizes and images from a Make before it is saved: thickness, diameter, band height,
// image size, the preview and (for a fancy yarn) the fancy layer.
void StoreYarnImages(TYarnData &yarn, const YarnImages &images, bool fancy);

// Fills a dyed yarn record from its picture (W x 100, W at most 32767): the length is the picture's width
// and the whole picture is the stored image; thickness is the drawn thickness in pixels (at least 1).
void StoreDyedYarnPicture(TYarnData &yarn, const QImage &picture, int16_t thickness);

} // namespace wc
