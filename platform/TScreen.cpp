/*
 * Gives the program its view of the desktop: resolution and extent, the cursor shown everywhere,
 * and timed readings of screen pixels. Cursor pictures sit in one map by index, and SetCursor puts
 * the matching shape on Qt's override stack. Readings go through the current ScreenCapture:
 * ReadThen asks for a rectangle and runs the sample once its pixels are there, at once or later
 * from the event loop. The counter ticksAsked_ lets only the newest request deliver.
 */
#include "TScreen.h"

#include "TApplication.h"
#include "ErrorTexts.h"
#include "TBitmap.h"
#include "private/QtColour.h"
#include "private/TickPixels.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <map>

namespace {
TScreen theScreen;

// Created on first use rather than at program start, since cursors made from pixmaps need a
// running QGuiApplication.
std::map<TCursor, QCursor>& cursorImages()
{
    static std::map<TCursor, QCursor> images;
    return images;
}

QCursor shapeOf(TCursor cursor)
{
    const auto found = cursorImages().find(cursor);
    return found != cursorImages().end() ? found->second : QCursor(Qt::ArrowCursor);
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
    // QRect's right() and bottom() are the last pixels inside, so one is added: a single 1920 wide
    // screen at 0 has right() 1919 and gives Right 1920. With no screens the result is the empty
    // rectangle.
    return Rect(desktop.left(), desktop.top(), desktop.right() + 1, desktop.bottom() + 1);
}

void TScreen::SetCursorImage(TCursor index, const TBitmap& picture, const std::vector<bool>& transparentMask,
                             TPoint hotSpot)
{
    // An empty picture takes the image away, and the index falls back to the arrow in shapeOf.
    if (picture.Empty()) {
        cursorImages().erase(index);
    } else {
        const QImage image = withTransparentMask(qimageOf(picture), transparentMask);
        cursorImages().insert_or_assign(index, QCursor(QPixmap::fromImage(image), hotSpot.X, hotSpot.Y));
    }
    // Replacing the picture of the cursor now shown must refresh Qt's copy. Under crDefault no
    // override of ours is on the stack, so there is nothing to change.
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
    // Raising the counter makes a delivery still under way fail its tick comparison, so no sample
    // runs after the stop.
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
    std::vector<TRect> monitors = capture->monitors();
    const TRect wanted = rect.Intersected(boundingRectOf(monitors));
    // With nothing of the rectangle on the screen, the sample still runs, straight away and with
    // no pixels.
    if (wanted.Width() == 0) {
        SampleTickPixels(std::make_shared<TickPixels>(TickPixels{wanted, {}, std::move(monitors)}), sample);
        return;
    }
    // Pixels handed over inside fetch() come within the tick's own handler;
    // later ones come from the event loop and need the boundary.
    // The backend keeps the delivery until the pixels come, so it holds its
    // backend only weakly.
    auto fetching = std::make_shared<bool>(true);
    const std::weak_ptr<ScreenCapture> from = capture;
    // The fetching flag is shared because the callback can outlive this call and its locals.
    capture->fetch(wanted, [this, from, tick, wanted, sample, fetching](const std::vector<TColor>& pixels) {
        const auto count = static_cast<std::size_t>(wanted.Width()) * static_cast<std::size_t>(wanted.Height());
        const std::shared_ptr<ScreenCapture> capture = from.lock();
        // Dropped without running the sample: deliveries whose capture is gone, that a newer
        // ReadThen or StopReading has overtaken, or whose size does not match the rectangle.
        if (!capture || tick != ticksAsked_ || pixels.size() != count)
            return;
        auto got = std::make_shared<TickPixels>(TickPixels{wanted, pixels, capture->monitors()});
        if (*fetching)
            SampleTickPixels(std::move(got), sample);
        else
            Application->Dispatch([&] { SampleTickPixels(got, sample); });
    });
    *fetching = false;
}
