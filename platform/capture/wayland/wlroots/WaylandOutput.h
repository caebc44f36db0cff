#pragma once

#include "OutputMapping.h"

#include <cstdint>

struct wl_output;
struct zxdg_output_v1;
struct zxdg_output_manager_v1;

// One output of the compositor as its events describe it: its place, its
// current mode, scale and transform, and its logical place and size from
// xdg-output where the compositor offers that.
class WaylandOutput {
public:
    WaylandOutput(wl_output* output, std::uint32_t name);
    ~WaylandOutput();
    WaylandOutput(const WaylandOutput&) = delete;
    WaylandOutput& operator=(const WaylandOutput&) = delete;

    // Asks for the logical place and size, once.
    void watchLogicalPlace(zxdg_output_manager_v1* manager);

    std::uint32_t name() const { return name_; }
    wl_output* output() const { return output_; }
    int transform() const { return transform_; }
    // Whether its events so far place it within the coordinate limits, with
    // a mode; only such an output is read.
    bool known() const;
    OutputGeometry geometry() const;

    struct Events;

private:
    wl_output* output_;
    std::uint32_t name_;
    zxdg_output_v1* xdgOutput_ = nullptr;
    int x_ = 0, y_ = 0;
    int transform_ = 0;
    int modeWidth_ = 0, modeHeight_ = 0;
    int scale_ = 1;
    int logicalX_ = 0, logicalY_ = 0, logicalWidth_ = 0, logicalHeight_ = 0;
    bool hasLogicalPlace_ = false, hasLogicalSize_ = false;
};
