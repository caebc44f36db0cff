#pragma once

#include "XcbReply.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstring>

// The atom of a name, interned on the server; XCB_ATOM_NONE when the server
// does not answer.
inline xcb_atom_t xcbAtomNamed(xcb_connection_t* connection, const char* name)
{
    const auto reply = xcbOwned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
