#pragma once

#include "platform/Types.h"

#include <functional>

class QWidget;

namespace x11 {

// Where a window's outer frame of the given size is to stand.
using FramePlacement = std::function<TPoint(int outerWidth, int outerHeight)>;

// Shows a top-level window for the first time with its outer frame where
// placement says. The window manager is asked for its frame before the map;
// one that tells only after the map gets the window placed once more then.
void ShowPlaced(QWidget& window, const FramePlacement& placement);

} // namespace x11
