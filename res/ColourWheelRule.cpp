#include "res/ColourWheelRule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFullChannel = 255.0;
constexpr double kFadePerPixel = 2.5;
// The weakest channel never drops below this, so the rim is not fully
// saturated.
constexpr double kWeakestChannelFloor = 6.0;
constexpr double kSectorDegrees = 60.0;
constexpr int kSectorCount = 6;

// Channels are rounded half to even, the rounding of the platform's Round.
int roundChannel(double value)
{
    return static_cast<int>(std::nearbyint(value));
}

// The angle of (x, y) counter-clockwise from the right on the screen, where
// y grows downward, from 0 up to 360 degrees.
double hueDegrees(int x, int y)
{
    const double radians = std::atan2(kColourWheelCentreY - y, x - kColourWheelCentreX);
    const double degrees = radians * (180.0 / std::numbers::pi);
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

} // namespace

bool isOnColourWheelDisc(int x, int y)
{
    const int dx = x - kColourWheelCentreX;
    const int dy = y - kColourWheelCentreY;
    return dx * dx + dy * dy <= kColourWheelSquaredRadius;
}

TColor colourWheelColour(int x, int y)
{
    if (!isOnColourWheelDisc(x, y))
        return kColourWheelBackground;

    const double distance = std::hypot(x - kColourWheelCentreX, y - kColourWheelCentreY);
    const double weakest = std::max(kFullChannel - kFadePerPixel * distance, kWeakestChannelFloor);

    const double hue = hueDegrees(x, y);
    const int sector = std::min(static_cast<int>(hue / kSectorDegrees), kSectorCount - 1);
    const double progress = (hue - sector * kSectorDegrees) / kSectorDegrees;
    // In even sectors the middle channel rises towards the next primary or
    // secondary colour, in odd ones it falls away from the previous one.
    const double phi = sector % 2 == 0 ? progress : 1.0 - progress;

    const int strong = static_cast<int>(kFullChannel);
    const int weak = roundChannel(weakest);
    const int middle = roundChannel(weakest + (kFullChannel - weakest) * phi);

    switch (sector) {
    case 0: return RGB(strong, middle, weak);  // red to yellow
    case 1: return RGB(middle, strong, weak);  // yellow to green
    case 2: return RGB(weak, strong, middle);  // green to cyan
    case 3: return RGB(weak, middle, strong);  // cyan to blue
    case 4: return RGB(middle, weak, strong);  // blue to magenta
    default: return RGB(strong, weak, middle); // magenta to red
    }
}
