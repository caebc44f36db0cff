#include "FormTintomat.h"

namespace {

constexpr int kBarSteps = 128;

enum class BarChannel { Red, Green, Blue };

// The colour of column i of a bar: its own channel at 2 i, the other two
// as they stand.
TColor barColour(BarChannel channel, int column, int red, int green, int blue)
{
    const int ramp = 2 * column;
    switch (channel) {
    case BarChannel::Red:
        return RGB(ramp, green, blue);
    case BarChannel::Green:
        return RGB(red, ramp, blue);
    case BarChannel::Blue:
        break;
    }
    return RGB(red, green, ramp);
}

// Row 0 pixel by pixel, then row 0 stretched over the box's height.
void paintBar(TPaintBox& box, BarChannel channel, int red, int green, int blue)
{
    TCanvas& canvas = box.Canvas();
    for (int i = 0; i < kBarSteps; ++i)
        canvas.SetPixel(i, 0, barColour(channel, i, red, green, blue));
    StretchBlt(canvas, 0, 0, kBarSteps, box.Height(), canvas, 0, 0, kBarSteps, 1);
}

} // namespace

void TFormTintomat::paintGradientBars(GradientBars bars)
{
    const int red = redTrackBar->Position() & 0xFF;
    const int green = greenTrackBar->Position() & 0xFF;
    const int blue = blueTrackBar->Position() & 0xFF;
    if (bars == GradientBars::All || bars == GradientBars::Red)
        paintBar(*redGradient, BarChannel::Red, red, green, blue);
    if (bars == GradientBars::All || bars == GradientBars::Green)
        paintBar(*greenGradient, BarChannel::Green, red, green, blue);
    if (bars == GradientBars::All || bars == GradientBars::Blue)
        paintBar(*blueGradient, BarChannel::Blue, red, green, blue);
}

void TFormTintomat::gradientBarPaint(TObject* Sender)
{
    paintGradientBars(static_cast<GradientBars>(static_cast<TPaintBox*>(Sender)->Tag));
}
