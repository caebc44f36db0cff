#pragma once

#include "platform/Types.h"

struct spa_buffer;

// Whether a buffer of a screen-cast stream carries a whole frame of
// frameSize pixels, four bytes each, in its first data block. Compositors
// send buffers that only move the pointer, with no pixels or with pixels
// that were never drawn; such a buffer is marked by an empty or corrupted
// chunk, or a corrupted header, and it is no frame, whatever its memory
// holds.
bool CarriesFrame(const spa_buffer& buffer, TPoint frameSize);
