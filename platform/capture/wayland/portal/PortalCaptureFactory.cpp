#include "PortalCaptureFactory.h"

#include "PortalScreenCapture.h"

std::shared_ptr<ScreenCapture> wayland::MakePortalScreenCapture() { return std::make_shared<PortalScreenCapture>(); }
