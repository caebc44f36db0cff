#include "PortalCaptureFactory.h"

#include "platform/capture/ScreenCaptureModule.h"

namespace {

// Every Wayland desktop may offer the portal; whether this one does, the
// session finds out when it asks.
bool anyWaylandDesktop() { return true; }

std::shared_ptr<ScreenCapture> make(const ScreenCaptureHost& host)
{
    return wayland::MakePortalScreenCapture(host.portalParent);
}

} // namespace

extern "C" __attribute__((visibility("default"))) const ScreenCaptureModule* TINTOMAT_SCREEN_CAPTURE_MODULE_ENTRY()
{
    static constexpr ScreenCaptureModule kEntry{TINTOMAT_VERSION, &anyWaylandDesktop, &make};
    return &kEntry;
}
