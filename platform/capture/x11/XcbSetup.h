#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// Lookups in the connection set-up the X server sent.

// The visual of the given id on any of the server's screens; nullptr when
// there is none.
const xcb_visualtype_t* visualOf(const xcb_setup_t* setup, xcb_visualid_t id);

// The bits of a pixel in images of the given depth; 0 when the server has
// no such depth.
int bitsPerPixelAt(const xcb_setup_t* setup, std::uint8_t depth);
