#include "TDeviceContext.h"

#include "platform/controls/TCanvas.h"
#include "platform/controls/CanvasSurface.h"
#include "platform/controls/QtColour.h"
#include "TickPixels.h"

#include <algorithm>

struct TDeviceContext::State {
    std::shared_ptr<ScreenCapture> capture;
    // The tick's pixels while a tick samples them, which reads prefer.
    std::shared_ptr<const TickPixels> tick;
    bool held = false;

    std::vector<TRect> monitors() const { return tick ? tick->monitors : capture->monitors(); }

    bool read(const TRect& rect, std::vector<TColor>& pixels) const
    {
        if (!tick)
            return capture->read(rect, pixels);
        if (!tick->covers(rect))
            return false;
        pixels.clear();
        for (int y = rect.Top; y < rect.Bottom; ++y)
            for (int x = rect.Left; x < rect.Right; ++x)
                pixels.push_back(tick->at(x, y));
        return true;
    }
};

namespace {

std::shared_ptr<const TickPixels> samplingTick;

bool onScreen(const std::vector<TRect>& monitors, int x, int y)
{
    return std::any_of(monitors.begin(), monitors.end(), [&](const TRect& monitor) { return monitor.Contains(x, y); });
}

// The screen seen through a device context. It cannot be drawn on; reading
// grabs just the rectangle asked for. What lies off the screen, beyond the
// monitors' bounding rectangle or in a gap between monitors, is not defined
// by the display, so it reads as one fixed colour.
class ScreenSurface : public CanvasSurface {
public:
    explicit ScreenSurface(std::shared_ptr<const TDeviceContext::State> state) : state_(std::move(state)) {}

    QImage* pixels() override { return nullptr; }

    std::optional<QImage> read(const QRect& rect) override
    {
        if (!state_->held)
            return std::nullopt;
        QImage image(rect.size(), QImage::Format_RGB32);
        image.fill(qrgbOf(TDeviceContext::kOffScreenColour));
        const std::vector<TRect> monitors = state_->monitors();
        const TRect wanted = Rect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
        const TRect available = wanted.Intersected(boundingRectOf(monitors));
        if (available.Width() == 0)
            return image;
        std::vector<TColor> pixels;
        const auto count = static_cast<std::size_t>(available.Width()) * static_cast<std::size_t>(available.Height());
        if (!state_->read(available, pixels) || pixels.size() != count)
            return std::nullopt;
        for (int y = available.Top; y < available.Bottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - wanted.Top));
            const TColor* from = pixels.data() + static_cast<std::size_t>(y - available.Top) * available.Width();
            for (int x = available.Left; x < available.Right; ++x, ++from) {
                if (onScreen(monitors, x, y))
                    line[x - wanted.Left] = qrgbOf(*from);
            }
        }
        return image;
    }

private:
    std::shared_ptr<const TDeviceContext::State> state_;
};

} // namespace

TDeviceContext::TDeviceContext() : state_(std::make_shared<State>())
{
    state_->capture = CurrentScreenCapture();
    state_->tick = samplingTick;
    // A tick's pixels are read already: what the backend says by now, such
    // as a stream that ended meanwhile on its own thread, does not take
    // them away.
    state_->held = state_->tick || state_->capture->status() == ScreenCapture::Status::Ready;
}

TDeviceContext TDeviceContext::OfScreen() { return TDeviceContext(); }

TDeviceContext TDeviceContext::OfDesktopWindow() { return TDeviceContext(); }

// A surface kept beyond its context reads nothing from then on.
TDeviceContext::~TDeviceContext() { state_->held = false; }

bool TDeviceContext::Valid() const { return state_->held; }

TColor TDeviceContext::Pixel(int x, int y) const
{
    if (!state_->held || !onScreen(state_->monitors(), x, y))
        return TCanvas::kInvalidColour;
    std::vector<TColor> pixel;
    if (!state_->read(Rect(x, y, x + 1, y + 1), pixel) || pixel.size() != 1)
        return TCanvas::kInvalidColour;
    return pixel.front();
}

std::shared_ptr<CanvasSurface> TDeviceContext::Surface() const { return std::make_shared<ScreenSurface>(state_); }

TPoint GetCursorPos() { return CurrentScreenCapture()->hotSpot(); }

void SampleTickPixels(std::shared_ptr<const TickPixels> pixels, const std::function<void()>& sample)
{
    struct Sampling {
        std::shared_ptr<const TickPixels> outer = samplingTick;
        ~Sampling() { samplingTick = outer; }
    } const restoredAfterwards;
    samplingTick = std::move(pixels);
    sample();
}
