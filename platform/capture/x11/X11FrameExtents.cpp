/*
 * Learns from the X server how wide a window manager's frame is, through properties on the root
 * and on the window itself. Every read goes through one helper that turns a missing or mistyped
 * property into an empty list, so callers judge an answer by its length alone. The root is asked
 * first whether a live manager reports frames at all; a request before mapping makes sense only if
 * it does, since the answer arrives as the same property a mapped window carries.
 */
#include "X11FrameExtents.h"

#include "XcbAtom.h"
#include "XcbReply.h"

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// A window manager answers in a few milliseconds; one that has not within
// this time is left to the placement after the map.
constexpr auto kAnswerTimeout = std::chrono::milliseconds(250);
constexpr auto kPollInterval = std::chrono::milliseconds(1);

// The 32-bit values of a property of the given type; empty when it is not
// there.
template <class Value>
std::vector<Value> values32(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                            std::uint32_t most)
{
    const auto reply = xcbOwned(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, most), nullptr));
    // For a property of another type the server still replies, but with that type and no data, so
    // a reply alone proves nothing.
    if (!reply || reply->type != type || reply->format != 32)
        return {};
    const auto* data = static_cast<const Value*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: four 32-bit widths come as 16 bytes, and 16 / 4 gives 4 values.
    return std::vector<Value>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// The window that a window manager names as its own on the root, when it
// names itself there too: a manager that has gone leaves a stale name.
bool windowManagerRuns(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check)
{
    const auto named = values32<xcb_window_t>(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (named.size() != 1)
        return false;
    const auto self = values32<xcb_window_t>(connection, named[0], check, XCB_ATOM_WINDOW, 1);
    return self.size() == 1 && self[0] == named[0];
}

} // namespace

x11::FrameReporting x11::frameReportingOf(xcb_connection_t* connection, xcb_window_t root)
{
    if (!windowManagerRuns(connection, root, xcbAtomNamed(connection, "_NET_SUPPORTING_WM_CHECK")))
        return {};
    const xcb_atom_t extents = frameExtentsAtom(connection);
    const xcb_atom_t request = xcbAtomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    FrameReporting reporting;
    for (xcb_atom_t supported :
         values32<xcb_atom_t>(connection, root, xcbAtomNamed(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096)) {
        reporting.extents = reporting.extents || supported == extents;
        reporting.beforeMap = reporting.beforeMap || supported == request;
    }
    // The answer to the request is read from the extents property, so the request is of no use
    // without it.
    reporting.beforeMap = reporting.beforeMap && reporting.extents;
    return reporting;
}

xcb_atom_t x11::frameExtentsAtom(xcb_connection_t* connection) { return xcbAtomNamed(connection, "_NET_FRAME_EXTENTS"); }

std::optional<x11::FrameExtents> x11::frameExtentsOf(xcb_connection_t* connection, xcb_window_t window)
{
    const auto widths = values32<std::uint32_t>(connection, window, frameExtentsAtom(connection), XCB_ATOM_CARDINAL, 4);
    if (widths.size() != 4)
        return std::nullopt;
    return FrameExtents{static_cast<int>(widths[0]), static_cast<int>(widths[1]), static_cast<int>(widths[2]),
                        static_cast<int>(widths[3])};
}

std::optional<x11::FrameExtents> x11::askFrameExtentsBeforeMap(xcb_connection_t* connection, xcb_window_t root,
                                                                xcb_window_t window)
{
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = xcbAtomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // With this mask the event reaches the clients that selected substructure events on the root,
    // which is how a window manager listens; the window's own client is not the addressee.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    // Blocks the calling thread. Each pass is a round trip followed by a sleep, and extents
    // already on the window are returned in the first pass without sleeping.
    do {
        if (std::optional<FrameExtents> extents = frameExtentsOf(connection, window))
            return extents;
        std::this_thread::sleep_for(kPollInterval);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}
