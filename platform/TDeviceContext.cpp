/*
 * Reads the screen's pixels through the current ScreenCapture, one at a time with Pixel or by
 * rectangle through the CanvasSurface that Surface hands out. The context and its surfaces share
 * one State: the constructor takes the capture and records whether it was ready, and the
 * destructor ends reading for surfaces that live on. Readiness is looked at once, so a context
 * made before the capture is ready stays invalid.
 */
#include "TDeviceContext.h"

#include "TCanvas.h"
#include "private/CanvasSurface.h"
#include "private/QtColour.h"

#include <algorithm>

struct TDeviceContext::State {
    std::shared_ptr<ScreenCapture> capture;
    bool held = false;
};

namespace {

bool onScreen(const std::vector<TRect>& monitors, int x, int y)
{
    return std::any_of(monitors.begin(), monitors.end(), [&](const TRect& monitor) { return monitor.Contains(x, y); });
}

TRect boundingRect(const std::vector<TRect>& monitors)
{
    if (monitors.empty())
        return {};
    TRect bounds = monitors.front();
    for (const TRect& monitor : monitors)
        bounds = Rect(std::min(bounds.Left, monitor.Left), std::min(bounds.Top, monitor.Top),
                      std::max(bounds.Right, monitor.Right), std::max(bounds.Bottom, monitor.Bottom));
    return bounds;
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
        const std::vector<TRect> monitors = state_->capture->monitors();
        // Built from left plus width because QRect's own right() is the last column inside, while
        // TRect's Right is exclusive.
        const TRect wanted = Rect(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
        const TRect available = wanted.Intersected(boundingRect(monitors));
        // Intersected returns TRect{} when there is no overlap, so the width alone tells, and the
        // image stays wholly in the fixed colour.
        if (available.Width() == 0)
            return image;
        std::vector<TColor> pixels;
        const auto count = static_cast<std::size_t>(available.Width()) * static_cast<std::size_t>(available.Height());
        // The copy below walks the vector by pointer, so a short delivery must be refused here.
        if (!state_->capture->read(available, pixels) || pixels.size() != count)
            return std::nullopt;
        for (int y = available.Top; y < available.Bottom; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y - wanted.Top));
            const TColor* from = pixels.data() + static_cast<std::size_t>(y - available.Top) * available.Width();
            // For x from -10 to 19 on a monitor starting at 0, the first ten columns keep the fill
            // and the copy begins at line[10]. The source pointer advances over gap pixels too, to
            // stay in step with x.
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
    state_->held = state_->capture->status() == ScreenCapture::Status::Ready;
}

TDeviceContext TDeviceContext::OfScreen() { return TDeviceContext(); }

TDeviceContext TDeviceContext::OfDesktopWindow() { return TDeviceContext(); }

// A surface kept beyond its context reads nothing from then on.
TDeviceContext::~TDeviceContext() { state_->held = false; }

bool TDeviceContext::Valid() const { return state_->held; }

TColor TDeviceContext::Pixel(int x, int y) const
{
    // A point off the monitors gives kInvalidColour here, whereas a surface paints it in
    // kOffScreenColour.
    if (!state_->held || !onScreen(state_->capture->monitors(), x, y))
        return TCanvas::kInvalidColour;
    std::vector<TColor> pixel;
    if (!state_->capture->read(Rect(x, y, x + 1, y + 1), pixel) || pixel.size() != 1)
        return TCanvas::kInvalidColour;
    return pixel.front();
}

std::shared_ptr<CanvasSurface> TDeviceContext::Surface() const { return std::make_shared<ScreenSurface>(state_); }

TPoint GetCursorPos() { return CurrentScreenCapture()->hotSpot(); }
