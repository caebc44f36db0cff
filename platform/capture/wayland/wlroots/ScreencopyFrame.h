#pragma once

#include "platform/Types.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class ShmBuffer;
class WaylandConnection;
struct wl_output;
struct zwlr_screencopy_frame_v1;

// One copy of a region of one output through wlroots screencopy, from the
// request to the pixels, driven by the connection's events: it asks, takes a
// buffer of the layout the compositor offers, has it filled and turns the
// pixels into the layout's orientation. It holds no reference to the output
// object, which may go while the copy is on its way.
//
// A turned output is copied whole and the region cut out here: wlroots
// before 0.16 places a region of a turned output at the wrong end of its
// frame, later ones right, and the protocol tells the two apart nowhere.
class ScreencopyFrame {
public:
    enum class State { Waiting, Copied, Refused, Unsupported };

    // Asks for logicalRegion of output, relative to its top-left corner in
    // logical pixels, which comes as the physical pixels physicalRegion,
    // relative to the same corner; transform is the output's, buffer the
    // one to copy into where it fits.
    ScreencopyFrame(WaylandConnection& connection, wl_output* output, int transform, const TRect& logicalRegion,
                    const TRect& physicalRegion, std::unique_ptr<ShmBuffer> buffer);
    ~ScreencopyFrame();
    ScreencopyFrame(const ScreencopyFrame&) = delete;
    ScreencopyFrame& operator=(const ScreencopyFrame&) = delete;

    State state() const { return state_; }
    // The copied pixels in the layout's orientation, row by row, once Copied.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<TColor>& pixels() const { return pixels_; }
    // How long before now the compositor presented the copied frame.
    std::chrono::nanoseconds age() const;

    // The buffer, for the next copy.
    std::unique_ptr<ShmBuffer> takeBuffer();

    struct Events;

private:
    void buffersOffered();
    void copied(std::uint32_t seconds, std::uint32_t nanoseconds, std::uint64_t secondsHigh);

    WaylandConnection& connection_;
    zwlr_screencopy_frame_v1* frame_;
    int transform_;
    TRect physicalRegion_;
    std::unique_ptr<ShmBuffer> buffer_;
    State state_ = State::Waiting;
    std::uint32_t format_ = 0, bufferWidth_ = 0, bufferHeight_ = 0, stride_ = 0;
    bool shmOffered_ = false, copyAsked_ = false;
    std::uint32_t flags_ = 0;
    std::int64_t presentedNs_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<TColor> pixels_;
};
