#pragma once

#include "platform/ScreenCapture.h"

#include <chrono>
#include <memory>

// The screen of a wlroots compositor (sway and its kin), read with the
// wlroots screencopy protocol over a Wayland connection of its own: each
// tick copies just the small region around the pointer from the output it
// lies on, never a whole output.
//
// Wayland tells a client no global pointer position. While the picker
// button is held, the pressed window keeps getting the pointer's moves in
// its own coordinates, also outside the window; sway's IPC says where that
// window lies. The two together give the hot spot. A compositor without
// sway's IPC cannot say where the pointer is, and the session fails with a
// sentence that says so rather than read the wrong pixels.
class WlrootsScreenCapture : public ScreenCapture {
public:
    // None when no Wayland compositor answers or it offers no screencopy.
    static std::shared_ptr<WlrootsScreenCapture> open();

    ~WlrootsScreenCapture() override;

    void start() override;
    void stop() override;
    Status status() override;
    String failureText() const override;
    TPoint hotSpot() override;
    std::vector<TRect> monitors() override;
    bool read(const TRect& rect, std::vector<TColor>& pixels) override;

    // How long before the last read the compositor presented the frame it
    // was copied from, for the benchmarks.
    std::chrono::nanoseconds lastFrameAge() const;

    struct Connection;
    struct PointerTracker;

private:
    explicit WlrootsScreenCapture(std::unique_ptr<Connection> connection);

    void fail(const char* text);
    bool connect();
    bool locateWindow();
    bool copyAround(const TRect& rect);

    std::unique_ptr<Connection> connection_;
    std::unique_ptr<PointerTracker> pointer_;
    // The window the pointer was pressed in, in layout pixels, as sway
    // places it.
    TRect windowContent_;
    // The hot spot of the current tick, and the copy that serves its reads.
    TPoint tickHotSpot_;
    bool tickStarted_ = false;
    TRect copiedRect_;
    std::vector<TColor> copied_;
    std::chrono::nanoseconds lastFrameAge_{0};
    Status status_ = Status::Pending;
    String failureText_;
};
