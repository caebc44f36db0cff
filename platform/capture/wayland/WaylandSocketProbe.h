#pragma once

#include <string>

namespace wayland {

// Whether a Wayland compositor answers on the display socket that a
// WAYLAND_DISPLAY value names (an absolute path, or a name in
// XDG_RUNTIME_DIR): it takes the connection and answers a round trip within
// a second. A socket that takes connections and closes them, as a dying
// compositor's does, does not answer.
bool DisplayAnswers(const std::string& display);

} // namespace wayland
