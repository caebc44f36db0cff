#include "ScreenCaptureLoader.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#endif

#ifdef TINTOMAT_WITH_PORTAL
#include "platform/capture/wayland/portal/PortalCaptureFactory.h"
#include "PortalParentWindow.h"
#endif
#ifdef TINTOMAT_WITH_WLROOTS
#include "platform/capture/wayland/wlroots/WlrootsCaptureFactory.h"
#endif

#include "wayland/WaylandSocketProbe.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include <array>
#include <cstring>

namespace {

constexpr const char* kOverride = "TINTOMAT_SCREEN_CAPTURE";

bool always() { return true; }

// Whether the desktop is a Wayland compositor's: Qt runs on its wayland
// platform, or on xcb with XWayland while a compositor answers on
// WAYLAND_DISPLAY. There the screen is read through the compositor, whatever
// platform Qt runs on: XWayland's X server sees only its own windows.
[[maybe_unused]] bool onWaylandDesktop()
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return true;
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    return !display.isEmpty() && wayland::DisplayAnswers(display.toStdString());
}

#ifdef TINTOMAT_WITH_X11
bool onX11Desktop() { return x11::RunsOnX11() && !onWaylandDesktop(); }
#endif

#ifdef TINTOMAT_WITH_WLROOTS
bool onSway() { return onWaylandDesktop() && wlroots::Suits(); }

// Forced where no compositor answers, it cannot read the screen.
std::shared_ptr<ScreenCapture> makeWlrootsScreenCapture()
{
    std::shared_ptr<ScreenCapture> capture = wlroots::OpenScreenCapture();
    return capture ? capture : MakeNullScreenCapture();
}
#endif

#ifdef TINTOMAT_WITH_PORTAL
std::shared_ptr<ScreenCapture> makePortalScreenCapture()
{
    return wayland::MakePortalScreenCapture(&MainWindowAsPortalParent);
}
#endif

const auto kBackends = std::to_array<ScreenCaptureBackend>({
#ifdef TINTOMAT_WITH_X11
    {"x11", &onX11Desktop, &x11::MakeScreenCapture},
#endif
#ifdef TINTOMAT_WITH_WLROOTS
    {"wlroots", &onSway, &makeWlrootsScreenCapture},
#endif
#ifdef TINTOMAT_WITH_PORTAL
    {"portal", &onWaylandDesktop, &makePortalScreenCapture},
#endif
    {"null", &always, &MakeNullScreenCapture},
});

const ScreenCaptureBackend* backendNamed(const QByteArray& name)
{
    for (const ScreenCaptureBackend& backend : kBackends)
        if (name == backend.name)
            return &backend;
    return nullptr;
}

} // namespace

std::span<const ScreenCaptureBackend> ScreenCaptureBackends() { return kBackends; }

std::shared_ptr<ScreenCapture> LoadScreenCapture()
{
    if (const QByteArray forced = qgetenv(kOverride); !forced.isEmpty()) {
        if (const ScreenCaptureBackend* backend = backendNamed(forced))
            return backend->make();
        qWarning("%s=%s: no such screen capture in this build; the screen cannot be read", kOverride,
                 forced.constData());
        return MakeNullScreenCapture();
    }
    for (const ScreenCaptureBackend& backend : kBackends)
        if (backend.suits())
            return backend.make();
    return MakeNullScreenCapture();
}
