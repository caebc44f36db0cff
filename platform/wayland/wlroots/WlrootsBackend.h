#pragma once

#include "platform/ScreenCapture.h"

#include <memory>

// What the wlroots folder offers the rest of the layer. Nothing here names a
// Wayland type.
namespace wlroots {

// Whether the program runs on Qt's wayland platform under a compositor that
// offers screencopy and tells, through sway's IPC, where its windows lie.
bool Suits();

// The screencopy backend, or none when no compositor offering screencopy
// answers.
std::shared_ptr<ScreenCapture> OpenScreenCapture();

} // namespace wlroots
