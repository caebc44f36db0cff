#include "TScreen.h"

#include "TApplication.h"
#include "platform/ErrorTexts.h"
#include "platform/controls/TBitmap.h"
#include "platform/controls/QtColour.h"
#include "platform/capture/TickPixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <map>

namespace {
TScreen theScreen;

struct CursorPicture {
    QImage image;
    QPoint hotSpot;
};

std::map<TCursor, CursorPicture>& cursorImages()
{
    static std::map<TCursor, CursorPicture> images;
    return images;
}

// A Wayland compositor draws a cursor at the scale its buffer names, and Qt
// names its own device pixel ratio; an X server draws a cursor pixel for
// pixel. A cursor drawn pixel for pixel at every scale keeps its marks
// where the picker samples, which counts in the screen's own pixels.
int cursorScale()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return 1;
    const QWindow* window = QGuiApplication::focusWindow();
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? std::max(1, static_cast<int>(std::lround(screen->devicePixelRatio()))) : 1;
}

QCursor cursorAtScale(const CursorPicture& picture, int scale)
{
    if (scale == 1)
        return QCursor(QPixmap::fromImage(picture.image), picture.hotSpot.x(), picture.hotSpot.y());
    // The compositor takes the hot spot in whole layout pixels: the picture
    // gets a clear margin at its top and left that puts its hot spot on one.
    const auto roundUp = [scale](int value) { return (value + scale - 1) / scale * scale; };
    const QPoint margin((scale - picture.hotSpot.x() % scale) % scale, (scale - picture.hotSpot.y() % scale) % scale);
    QImage padded(roundUp(picture.image.width() + margin.x()), roundUp(picture.image.height() + margin.y()),
                  QImage::Format_ARGB32);
    padded.fill(Qt::transparent);
    for (int y = 0; y < picture.image.height(); ++y)
        for (int x = 0; x < picture.image.width(); ++x)
            padded.setPixel(x + margin.x(), y + margin.y(), picture.image.pixel(x, y));
    QPixmap pixmap = QPixmap::fromImage(padded);
    pixmap.setDevicePixelRatio(scale);
    const QPoint hotSpot = (picture.hotSpot + margin) / scale;
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

QCursor shapeOf(TCursor cursor)
{
    const auto found = cursorImages().find(cursor);
    return found != cursorImages().end() ? cursorAtScale(found->second, cursorScale()) : QCursor(Qt::ArrowCursor);
}

} // namespace

TScreen* Screen = &theScreen;

int TScreen::PixelsPerInch() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? static_cast<int>(std::lround(primary->logicalDotsPerInch())) : 96;
}

TRect TScreen::DesktopRect() const
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return Rect(desktop.left(), desktop.top(), desktop.right() + 1, desktop.bottom() + 1);
}

void TScreen::SetCursorImage(TCursor index, const TBitmap& picture, const std::vector<bool>& transparentMask,
                             TPoint hotSpot)
{
    if (picture.Empty()) {
        cursorImages().erase(index);
    } else {
        const QImage image = withTransparentMask(qimageOf(picture), transparentMask);
        cursorImages().insert_or_assign(index, CursorPicture{image, QPoint(hotSpot.X, hotSpot.Y)});
    }
    if (index == cursor_ && cursor_ != crDefault)
        QGuiApplication::changeOverrideCursor(shapeOf(cursor_));
}

bool TScreen::HasCursorImage(TCursor index) const { return cursorImages().contains(index); }

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor == cursor_)
        return;
    // Exactly one override cursor of ours is on Qt's stack while a cursor
    // other than crDefault is set.
    if (cursor_ == crDefault)
        QGuiApplication::setOverrideCursor(shapeOf(cursor));
    else if (cursor == crDefault)
        QGuiApplication::restoreOverrideCursor();
    else
        QGuiApplication::changeOverrideCursor(shapeOf(cursor));
    cursor_ = cursor;
}

void TScreen::StartReading() { CurrentScreenCapture()->start(); }

void TScreen::StopReading()
{
    ++ticksAsked_;
    CurrentScreenCapture()->stop();
}

ScreenCapture::Status TScreen::ReadingStatus() const { return CurrentScreenCapture()->status(); }

String TScreen::ReadingFailure() const
{
    const String failure = CurrentScreenCapture()->failureText();
    return failure.empty() ? screenUnreadableText("es kommen keine Bilder vom Bildschirm.") : failure;
}

void TScreen::ReadThen(const TRect& rect, std::function<void()> sample)
{
    const std::shared_ptr<ScreenCapture> capture = CurrentScreenCapture();
    const std::uint64_t tick = ++ticksAsked_;
    // A backend that knows no monitor now cannot tell a point off the
    // screen from one it has no picture of: the tick gets no pixels.
    std::vector<TRect> monitors = capture->monitors();
    if (monitors.empty())
        return;
    const TRect wanted = rect.Intersected(boundingRectOf(monitors));
    if (wanted.Width() == 0) {
        SampleTickPixels(std::make_shared<TickPixels>(TickPixels{wanted, {}, std::move(monitors)}), sample);
        return;
    }
    // The tick's pixels are sampled on the monitors that wanted was cut to.
    // Where the backend's monitors have changed by the time the pixels
    // come, it may have read them for the new ones: the tick has none.
    // Pixels handed over inside fetch() come within the tick's own handler;
    // later ones come from the event loop and need the boundary.
    // The backend keeps the delivery until the pixels come, so it holds its
    // backend only weakly.
    auto fetching = std::make_shared<bool>(true);
    const std::weak_ptr<ScreenCapture> from = capture;
    capture->fetch(wanted, [this, from, tick, wanted, monitors = std::move(monitors), sample,
                            fetching](const std::vector<TColor>& pixels) {
        const auto count = static_cast<std::size_t>(wanted.Width()) * static_cast<std::size_t>(wanted.Height());
        const std::shared_ptr<ScreenCapture> capture = from.lock();
        if (!capture || tick != ticksAsked_ || pixels.size() != count || capture->monitors() != monitors)
            return;
        auto got = std::make_shared<TickPixels>(TickPixels{wanted, pixels, monitors});
        if (*fetching)
            SampleTickPixels(std::move(got), sample);
        else
            Application->Dispatch([&] { SampleTickPixels(got, sample); });
    });
    *fetching = false;
}
