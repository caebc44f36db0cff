#include "ScreenCaptureLoader.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#endif

#include "PortalParentWindow.h"
#include "ScreenCaptureModuleLoader.h"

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

// The Wayland captures are modules, loaded only here, once the desktop is
// a Wayland compositor's or the capture is forced; one that is missing
// suits no desktop and, forced, cannot read the screen.
template <const char* name>
bool moduleSuits()
{
    if (!onWaylandDesktop())
        return false;
    const ScreenCaptureModule* module = LoadScreenCaptureModule(name);
    return module && module->suits();
}

// Forced where it cannot read this desktop (for wlroots: no compositor
// answers), it cannot read the screen.
template <const char* name>
std::shared_ptr<ScreenCapture> makeFromModule()
{
    const ScreenCaptureModule* module = LoadScreenCaptureModule(name);
    const ScreenCaptureHost host{&MainWindowAsPortalParent};
    std::shared_ptr<ScreenCapture> capture = module ? module->make(host) : nullptr;
    return capture ? capture : MakeNullScreenCapture();
}

#ifdef TINTOMAT_WITH_WLROOTS
constexpr char kWlroots[] = "wlroots";
#endif
#ifdef TINTOMAT_WITH_PORTAL
constexpr char kPortal[] = "portal";
#endif

const auto kBackends = std::to_array<ScreenCaptureBackend>({
#ifdef TINTOMAT_WITH_X11
    {"x11", &onX11Desktop, &x11::MakeScreenCapture},
#endif
#ifdef TINTOMAT_WITH_WLROOTS
    {kWlroots, &moduleSuits<kWlroots>, &makeFromModule<kWlroots>},
#endif
#ifdef TINTOMAT_WITH_PORTAL
    {kPortal, &moduleSuits<kPortal>, &makeFromModule<kPortal>},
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
