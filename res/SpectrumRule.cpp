#include "res/SpectrumRule.h"

#include <cmath>

namespace {

constexpr double kGamma = 2.2;
constexpr double kFullChannel = 255.0;

// A linear-light weight from 0 to 1 as an 8-bit channel value, rounded half
// to even like every channel of the program's pictures.
int encodeChannel(double linearWeight)
{
    return static_cast<int>(std::nearbyint(kFullChannel * std::pow(linearWeight, 1.0 / kGamma)));
}

} // namespace

TColor spectrumColour(int x, int y)
{
    const double u = static_cast<double>(x) / (kSpectrumWidth - 1);
    const double v = static_cast<double>(y) / (kSpectrumHeight - 1);
    // The black corner carries weight (1 - u) v but adds nothing to any channel.
    const double redWeight = (1.0 - u) * (1.0 - v);
    const double greenWeight = u * (1.0 - v);
    const double blueWeight = u * v;
    return RGB(encodeChannel(redWeight), encodeChannel(greenWeight), encodeChannel(blueWeight));
}
