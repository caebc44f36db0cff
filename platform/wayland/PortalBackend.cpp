/*
 * Tells whether Qt runs on Wayland and makes the portal's screen capture for it.
 */
#include "PortalBackend.h"

#include "PortalScreenCast.h"

#include <QGuiApplication>

bool wayland::RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

std::shared_ptr<ScreenCapture> wayland::MakePortalScreenCapture() { return std::make_shared<PortalScreenCast>(); }
