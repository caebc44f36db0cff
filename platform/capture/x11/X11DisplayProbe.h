#pragma once

namespace x11 {

// Whether the X display that DISPLAY names accepts a connection and has the
// screen it names, as Qt's xcb platform needs before it can start.
bool DisplayOpens();

} // namespace x11
