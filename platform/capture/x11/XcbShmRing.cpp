#include "XcbShmRing.h"

#include <xcb/shm.h>
#include <xcb/xcbext.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>

namespace {

// Room for the three gradient bars many times over, on a window scaled
// twice and more.
constexpr std::size_t kSegmentBytes = 256 * 1024;

constexpr std::size_t alignedUp(std::size_t bytes) { return (bytes + 3) & ~std::size_t(3); }

} // namespace

XcbShmRing::XcbShmRing(xcb_connection_t* connection) : connection_(connection) {}

// The memory is marked for removal since the attachment, so it goes once
// the server, too, has let go. The server may have refused the segment after
// all; its error for the detach is dropped then.
XcbShmRing::~XcbShmRing()
{
    if (!memory_)
        return;
    xcb_discard_reply(connection_, xcb_shm_detach_checked(connection_, segment_).sequence);
    shmdt(memory_);
}

bool XcbShmRing::attach()
{
    tried_ = true;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (!shm || !shm->present)
        return false;
    const int id = shmget(IPC_PRIVATE, kSegmentBytes, IPC_CREAT | 0600);
    if (id < 0)
        return false;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    segment_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment_, static_cast<std::uint32_t>(id), 1));
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(memory);
        return false;
    }
    memory_ = static_cast<std::uint8_t*>(memory);
    return true;
}

// Known once the server has answered anything sent after the request, which
// Qt's own requests and events bring about all the time.
bool XcbShmRing::doneWith(const InFlight& piece)
{
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection_, piece.sequence, &reply, &error))
        return false;
    std::free(reply);
    if (error) {
        // The server refused the segment after all; the pixels go through
        // the connection from now on.
        std::free(error);
        usable_ = false;
    }
    return true;
}

XcbShmRing::Piece XcbShmRing::take(std::size_t bytes)
{
    if (!tried_)
        usable_ = attach();
    bytes = alignedUp(bytes);
    if (!usable_ || bytes > kSegmentBytes)
        return {};
    const std::size_t begin = next_ + bytes <= kSegmentBytes ? next_ : 0;
    const std::size_t end = begin + bytes;
    // The pieces still out are the oldest first, in the order they lie in
    // the ring after `begin`.
    while (!inFlight_.empty() && doneWith(inFlight_.front()))
        inFlight_.pop_front();
    for (const InFlight& piece : inFlight_)
        if (piece.begin < end && begin < piece.end)
            return {};
    if (!usable_)
        return {};
    next_ = end;
    return {memory_ + begin, begin, end};
}

void XcbShmRing::put(const Piece& piece, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint16_t width,
                     std::uint16_t height, std::int16_t x, std::int16_t y, std::uint8_t depth)
{
    const xcb_void_cookie_t cookie =
        xcb_shm_put_image_checked(connection_, drawable, gc, width, height, 0, 0, width, height, x, y, depth,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, static_cast<std::uint32_t>(piece.begin));
    inFlight_.push_back({piece.begin, piece.end, cookie.sequence});
}
