#pragma once

#include "platform/capture/ScreenCapture.h"
#include "platform/capture/DirectPresenter.h"

#include <memory>

// What the X11 folder offers the rest of the layer. Nothing here names an
// X11 type.
namespace x11 {

// The Qt platform through which the program reaches an X server.
constexpr const char* kQtPlatform = "xcb";

// Whether Qt runs on an X server it is connected to.
bool RunsOnX11();

// Reads the screen straight from that X server.
std::shared_ptr<ScreenCapture> MakeScreenCapture();

// Draws widgets straight onto their windows on that X server.
std::unique_ptr<DirectPresenter> MakeWindowPresenter();

} // namespace x11
