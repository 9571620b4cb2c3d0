/*
 * Checks whether a picture of a given size can be written in a named format, giving an empty
 * string when it can and a readable reason when it cannot.
 */
#include "imaging/picturelimits.h"

#include <algorithm>

namespace wc {

QString PictureWriteFault(QSize size, const QByteArray &format)
{
    if (size.width() < 1 || size.height() < 1)
        return QStringLiteral("an empty picture cannot be written");
    int side = 0;
    const QByteArray name = format.toLower();
    if (name == "png")
        side = 1000000;
    else if (name == "jpg" || name == "jpeg")
        side = 65500;
    else if (name == "webp")
        side = 16383;
    const int longest = std::max(size.width(), size.height());
    // Side 0 means no limit; a 70000 × 100 JPEG fails since 70000 > 65500.
    if (side == 0 || longest <= side)
        return {};
    return QStringLiteral("a %1 x %2 picture cannot be written as %3: its sides may be at most %4 pixels")
        .arg(size.width())
        .arg(size.height())
        .arg(QString::fromLatin1(name.toUpper()))
        .arg(side);
}

} // namespace wc
