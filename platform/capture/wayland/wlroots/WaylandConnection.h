#pragma once

#include "OutputMapping.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class WaylandOutput;
struct wl_callback;
struct wl_display;
struct wl_registry;
struct wl_shm;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;

// The backend's own connection to the Wayland compositor, whatever platform
// Qt runs on, with the globals it needs and the outputs as they come and go.
// Its events are read and dispatched from the event loop whenever the
// socket has some, so nothing waits for the compositor.
class WaylandConnection {
public:
    // Connects to the compositor WAYLAND_DISPLAY names, or none answers.
    // The globals and the outputs' first events come later: ready() says
    // when they are in.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    // Called after each batch of events the event loop dispatched, and once
    // the connection broke.
    std::function<void()> afterEvents;

    bool ready() const { return answeredRoundTrips_ >= 2; }
    bool broken() const;
    // Sends the requests made since the last flush.
    void flush();

    wl_shm* shm() const { return shm_; }
    zwlr_screencopy_manager_v1* screencopy() const { return screencopy_; }
    std::uint32_t screencopyVersion() const { return screencopyVersion_; }

    // The outputs whose place is known, at this moment; the list may change
    // with every batch of events.
    const std::vector<std::unique_ptr<WaylandOutput>>& outputs() const { return outputs_; }
    std::vector<OutputGeometry> geometries() const;

    struct Events;

private:
    WaylandConnection() = default;

    void readEvents();
    void roundTrip();
    void addGlobal(std::uint32_t name, const char* interface, std::uint32_t version);
    void removeGlobal(std::uint32_t name);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_shm* shm_ = nullptr;
    zwlr_screencopy_manager_v1* screencopy_ = nullptr;
    std::uint32_t screencopyVersion_ = 0;
    zxdg_output_manager_v1* xdgOutputs_ = nullptr;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;
    wl_callback* roundTrip_ = nullptr;
    int answeredRoundTrips_ = 0;
    bool broken_ = false;
    std::unique_ptr<QSocketNotifier> notifier_;
};
