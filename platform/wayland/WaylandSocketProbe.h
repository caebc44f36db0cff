#pragma once

#include <string>

namespace wayland {

// Whether a Wayland compositor listens on the display socket that a
// WAYLAND_DISPLAY value names: an absolute path, or a name in
// XDG_RUNTIME_DIR.
bool DisplayAnswers(const std::string& display);

} // namespace wayland
