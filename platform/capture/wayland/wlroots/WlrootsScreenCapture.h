#pragma once

#include "platform/capture/ScreenCapture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PointerTracker;
class ScreencopyFrame;
class ShmBuffer;
class SwayTreeRequest;
class WaylandConnection;
class QTimer;

// The screen of a wlroots compositor (sway and its kin), read with the
// wlroots screencopy protocol over a Wayland connection of its own: each
// tick copies just the small region around the pointer from the outputs it
// lies on, never a whole output. Nothing here waits on the compositor: the
// connection and sway's IPC are read from the event loop, and a tick's
// pixels are handed over when its copy has come, within about a refresh.
//
// Wayland tells a client no global pointer position. While the picker
// button is held, the pressed window keeps getting the pointer's moves in
// its own coordinates, also outside the window; sway's IPC says where that
// window lies. The two together give the hot spot. A compositor without
// sway's IPC cannot say where the pointer is, and the session fails with a
// sentence that says so rather than read the wrong pixels.
class WlrootsScreenCapture : public ScreenCapture {
public:
    // None when no Wayland compositor answers on WAYLAND_DISPLAY. Whether it
    // offers screencopy is learnt later, without waiting for it here.
    static std::shared_ptr<WlrootsScreenCapture> open();

    ~WlrootsScreenCapture() override;

    void start() override;
    void stop() override;
    // Pending from start() until the connection, sway's tree and a first
    // copy are in.
    Status status() override;
    String failureText() const override;
    TPoint hotSpot() override;
    std::vector<TRect> monitors() override;
    // Reads from the last copy that came; false where it does not cover
    // rect. Never waits for a new one.
    bool read(const TRect& rect, std::vector<TColor>& pixels) override;
    void fetch(const TRect& rect, const Delivery& deliver) override;

    // For the benchmarks: how long before it came the compositor presented
    // the frame of the last copy, and the GUI thread's time spent so far in
    // this backend's event handlers, without the deliveries' own.
    std::chrono::nanoseconds lastFrameAge() const { return lastFrameAge_; }
    std::chrono::nanoseconds handlerTime() const { return handlerTime_; }

private:
    struct Copy;

    explicit WlrootsScreenCapture(std::unique_ptr<WaylandConnection> connection);

    void adopt(std::unique_ptr<WaylandConnection> connection);
    void fail(const char* text);
    void afterEvents();
    void treeAnswered(std::optional<std::string> tree);
    void advanceStart();
    void startCopy(const TRect& rect, Delivery deliver, bool first);
    std::function<void()> finishCopy();

    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<PointerTracker> pointer_;
    std::unique_ptr<SwayTreeRequest> treeRequest_;
    std::unique_ptr<QTimer> startDeadline_;
    // The window the pointer was pressed in, in layout pixels, as sway
    // places it.
    std::optional<TRect> windowContent_;
    bool firstCopyAsked_ = false;
    // At most one tick's copies are on their way; a tick that comes
    // meanwhile waits here, the newest only, and the one on its way is then
    // stale.
    std::unique_ptr<Copy> copying_;
    std::unique_ptr<Copy> waiting_;
    std::vector<std::unique_ptr<ShmBuffer>> spareBuffers_;
    // The last copy that came, which read() serves.
    TRect copiedRect_;
    std::vector<TColor> copied_;
    std::chrono::nanoseconds lastFrameAge_{0};
    std::chrono::nanoseconds handlerTime_{0};
    Status status_ = Status::Pending;
    String failureText_;
};
