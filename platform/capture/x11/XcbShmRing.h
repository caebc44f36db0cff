#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <deque>

// A segment of memory shared with the X server, through which pixels reach a
// drawable with a request of a few bytes instead of the pixels themselves.
// Pieces of it are handed out in turn, as a ring; a piece the server may
// still be reading is never handed out again, and nothing here waits for
// the server, except once for the attachment.
//
// Unusable when the server has no MIT-SHM or cannot reach this process's
// memory, as on a remote display: take() then gives nothing, and the pixels
// go through the connection as before.
//
// It detaches the segment from the server when it goes, on a connection
// that must still be open then; the request leaves with the next flush.
class XcbShmRing {
public:
    explicit XcbShmRing(xcb_connection_t* connection);
    ~XcbShmRing();
    XcbShmRing(const XcbShmRing&) = delete;
    XcbShmRing& operator=(const XcbShmRing&) = delete;

    // A piece of the segment for one image's pixels.
    struct Piece {
        std::uint8_t* pixels = nullptr;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // Room for `bytes`; a piece without pixels when the segment has none
    // free just now.
    Piece take(std::size_t bytes);

    // Puts the piece's width x height pixels, in the drawable's depth,
    // onto the drawable at (x, y).
    void put(const Piece& piece, xcb_drawable_t drawable, xcb_gcontext_t gc, std::uint16_t width,
             std::uint16_t height, std::int16_t x, std::int16_t y, std::uint8_t depth);

private:
    struct InFlight {
        std::size_t begin = 0;
        std::size_t end = 0;
        unsigned int sequence = 0;
    };

    bool attach();
    bool doneWith(const InFlight& piece);

    xcb_connection_t* connection_;
    bool tried_ = false;
    bool usable_ = false;
    std::uint8_t* memory_ = nullptr;
    std::uint32_t segment_ = 0;
    std::size_t next_ = 0;
    std::deque<InFlight> inFlight_;
};
