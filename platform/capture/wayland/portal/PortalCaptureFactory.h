#pragma once

#include "platform/capture/ScreenCapture.h"

#include <memory>

// What the portal backend offers the layer's loader. Nothing here names a
// Qt, D-Bus or PipeWire type.
namespace wayland {

// Reads the screen through the desktop's screen-cast portal.
std::shared_ptr<ScreenCapture> MakePortalScreenCapture();

} // namespace wayland
