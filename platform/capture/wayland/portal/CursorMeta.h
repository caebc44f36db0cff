#pragma once

#include "platform/Types.h"

#include <optional>

struct spa_buffer;

// The pointer's position that a screen-cast buffer carries in its cursor
// metadata, in the stream's pixels; nothing when the buffer has no such
// metadata or says the pointer is not on this stream's monitor.
std::optional<TPoint> CursorPosition(const spa_buffer& buffer);
