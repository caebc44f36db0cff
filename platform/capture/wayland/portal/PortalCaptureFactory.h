#pragma once

#include "platform/capture/PortalParentWindow.h"
#include "platform/capture/ScreenCapture.h"

#include <functional>
#include <memory>

// What the portal backend offers the layer's loader. Nothing here names a
// Qt, D-Bus or PipeWire type.
namespace wayland {

// Reads the screen through the desktop's screen-cast portal; the desktop's
// chooser belongs to the window that parentWindow names when it is asked.
std::shared_ptr<ScreenCapture> MakePortalScreenCapture(std::function<PortalParentWindow()> parentWindow);

} // namespace wayland
