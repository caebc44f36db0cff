/*
 * Each call builds a separate capture, which runs parentWindow later, in start().
 */
#include "PortalCaptureFactory.h"

#include "PortalScreenCapture.h"

std::shared_ptr<ScreenCapture> wayland::MakePortalScreenCapture(std::function<PortalParentWindow()> parentWindow)
{
    return std::make_shared<PortalScreenCapture>(std::move(parentWindow));
}
