#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace wc {

// Why a picture of this size cannot be written in the format (a format name as QImageWriter knows it:
// "png", "jpg", "bmp", ...); empty when it can. The picture libraries refuse sides beyond their
// limits: PNG 1000000 pixels, JPEG 65500, WebP 16383.
QString PictureWriteFault(QSize size, const QByteArray &format);

} // namespace wc
