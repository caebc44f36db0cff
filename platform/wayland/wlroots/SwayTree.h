#pragma once

#include "platform/Types.h"

#include <optional>
#include <string>

// sway's answer to where a window lies. A Wayland client is not told where
// its windows are, nor where the pointer is outside them; sway's IPC (the
// i3 protocol) gives the tree of containers with each window's rectangle in
// layout pixels.
namespace SwayTree {

// The content rectangle, in layout pixels, of the window that the process
// pid shows with the title, from a GET_TREE answer. A window whose title
// differs is taken only when the process has no other.
std::optional<TRect> contentRect(const std::string& treeJson, long long pid, const std::string& title);

// Asks the sway instance listening on socketPath for its tree; none when it
// does not answer within timeoutMs.
std::optional<std::string> request(const std::string& socketPath, int timeoutMs);

} // namespace SwayTree
