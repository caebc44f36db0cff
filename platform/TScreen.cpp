#include "TScreen.h"

#include "TBitmap.h"
#include "private/QtColour.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cmath>
#include <map>

namespace {
TScreen theScreen;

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
    return Rect(desktop.left(), desktop.top(), desktop.right() + 1, desktop.bottom() + 1);
}

void TScreen::SetCursorImage(TCursor index, const TBitmap& picture, const std::vector<bool>& transparentMask,
                             TPoint hotSpot)
{
    if (picture.Empty()) {
        cursorImages().erase(index);
    } else {
        const QImage image = withTransparentMask(qimageOf(picture), transparentMask);
        cursorImages().insert_or_assign(index, QCursor(QPixmap::fromImage(image), hotSpot.X, hotSpot.Y));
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

void TScreen::StopReading() { CurrentScreenCapture()->stop(); }

ScreenCapture::Status TScreen::ReadingStatus() const { return CurrentScreenCapture()->status(); }

String TScreen::ReadingFailure() const { return CurrentScreenCapture()->failureText(); }
