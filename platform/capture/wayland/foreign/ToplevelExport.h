#pragma once

#include <string>

class QWindow;

// The handle under which other programs may name window's toplevel as the
// parent of a dialog of theirs, exported through xdg-foreign on Qt's own
// Wayland connection: zxdg_exporter_v2, or v1 where the compositor has only
// that (mutter up to 43). The export is made at the first call, with one
// round trip to the compositor, and kept while the window and its surface
// live. Empty, with failure saying why, where the compositor offers no
// exporter or the window is not shown; off Wayland, empty.
std::string exportedToplevelHandle(QWindow& window, std::string& failure);
