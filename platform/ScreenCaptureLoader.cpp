/*
 * Chooses the backend that reads the screen. A name in TINTOMAT_SCREEN_CAPTURE decides first;
 * otherwise the table is walked from the top and the first backend that suits the session is made.
 * Which entries the table has depends on the build's X11 and portal switches.
 */
#include "private/ScreenCaptureLoader.h"

#ifdef TINTOMAT_WITH_X11
#include "x11/X11Backends.h"
#endif

#ifdef TINTOMAT_WITH_PORTAL
#include "wayland/PortalBackend.h"
#endif
#include "wayland/wlroots/WlrootsBackend.h"

#include <QByteArray>
#include <QtGlobal>

#include <array>
#include <cstring>

namespace {

constexpr const char* kOverride = "TINTOMAT_SCREEN_CAPTURE";

bool always() { return true; }

// Forced where no compositor offers screencopy, it cannot read the screen.
std::shared_ptr<ScreenCapture> makeWlrootsScreenCapture()
{
    std::shared_ptr<ScreenCapture> capture = wlroots::OpenScreenCapture();
    return capture ? capture : MakeNullScreenCapture();
}

// The order is the priority: wlroots comes before the portal, so it wins where both suit. The null
// entry suits everywhere and must stay last, or it would hide those after it.
const auto kBackends = std::to_array<ScreenCaptureBackend>({
#ifdef TINTOMAT_WITH_X11
    {"x11", &x11::RunsOnX11, &x11::MakeScreenCapture},
#endif
    {"wlroots", &wlroots::Suits, &makeWlrootsScreenCapture},
#ifdef TINTOMAT_WITH_PORTAL
    {"portal", &wayland::RunsOnWayland, &wayland::MakePortalScreenCapture},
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
    // A variable that is set but empty counts as unset.
    if (const QByteArray forced = qgetenv(kOverride); !forced.isEmpty()) {
        // A forced backend is made without asking suits(), so it may turn out unable to read the
        // screen. A name not in the table gives a warning and the null backend, not the automatic
        // choice.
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
