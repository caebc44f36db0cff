/*
 * Each call makes a new PortalScreenCast, owned by the caller's pointer.
 */
#include "PortalBackend.h"

#include "PortalScreenCast.h"

std::shared_ptr<ScreenCapture> wayland::MakePortalScreenCapture() { return std::make_shared<PortalScreenCast>(); }
