#pragma once

#include "platform/Types.h"

#include <QColor>
#include <QImage>

#include <vector>

class TBitmap;

// A layer colour as Qt's, resolving the desktop palette's named colours.
QColor qcolorOf(TColor colour);

constexpr QRgb qrgbOf(TColor colour)
{
    return 0xFF000000u | (static_cast<QRgb>(GetRValue(colour)) << 16) |
           (static_cast<QRgb>(GetGValue(colour)) << 8) | static_cast<QRgb>(GetBValue(colour));
}

constexpr TColor tcolorOf(QRgb rgb) { return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// The pixels of a bitmap, shared without a copy.
const QImage& qimageOf(const TBitmap& bitmap);
QImage& qimageOf(TBitmap& bitmap);

// A copy of the image in which every pixel of the given colour is fully
// transparent.
QImage withTransparentColour(const QImage& image, TColor transparent);

// A copy of the image in which every pixel the mask marks (row-major, true
// = transparent) is fully transparent; pixels beyond the mask stay.
QImage withTransparentMask(const QImage& image, const std::vector<bool>& transparent);
