#include "TScreen.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
TScreen theScreen;
}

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
