#pragma once

#include "platform/controls/TBitmap.h"
#include "res/Picture.h"

// Loads one of the stored pictures into a bitmap, pixel for pixel.
inline void loadPicture(TBitmap& bitmap, const Picture& picture)
{
    bitmap.LoadFromPixels(picture.width, picture.height, picture.pixels);
}
