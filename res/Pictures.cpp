#include "res/Pictures.h"

#include "res/BmpCodec.h"
#include "res/EmbeddedPictures.h"

#include <span>

namespace {

// The embedded bitmaps come from make_pictures and the tests decode them, so
// an empty picture here means a broken build, not a run-time condition.
Picture decodeEmbedded(std::span<const unsigned char> bytes)
{
    return decodeBmp(bytes).value_or(Picture{});
}

} // namespace

Picture spectrumPicture()
{
    static const Picture picture = decodeEmbedded({kSpectrumBmp, kSpectrumBmpSize});
    return picture;
}

Picture colourWheelPicture()
{
    static const Picture picture = decodeEmbedded({kColourWheelBmp, kColourWheelBmpSize});
    return picture;
}
