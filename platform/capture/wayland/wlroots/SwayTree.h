#pragma once

#include "platform/Types.h"

#include <optional>
#include <string>

// sway's answer to where a window lies. A Wayland client is not told where
// its windows are, nor where the pointer is outside them; sway's IPC (the
// i3 protocol) gives the tree of containers with each window's rectangle in
// layout pixels.
namespace SwayTree {

// Layout coordinates and sizes in a tree lie within this far of 0; a
// value beyond it, or one that is no whole number, is no rectangle.
constexpr int kCoordinateLimit = 1 << 24;

// The content rectangle, in layout pixels, of the window that the process
// pid shows with the title, from a GET_TREE answer. A window whose title
// differs is taken only when the process has no other. None when no window
// is found, or the one found has no complete rectangle.
std::optional<TRect> contentRect(const std::string& treeJson, long long pid, const std::string& title);

} // namespace SwayTree
