#pragma once

#include "platform/capture/ScreenCapture.h"

#include <memory>

// What the wlroots folder offers the rest of the layer. Nothing here names a
// Wayland type.
namespace wlroots {

// Whether a Wayland compositor answers that tells, through sway's IPC,
// where its windows lie, on whatever platform Qt runs.
bool Suits();

// The screencopy backend, or none when no Wayland compositor answers.
std::shared_ptr<ScreenCapture> OpenScreenCapture();

} // namespace wlroots
