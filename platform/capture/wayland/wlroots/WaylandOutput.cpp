/*
 * Collects what the compositor tells of one output and turns it into a physical size and a logical
 * rectangle. The listeners in Events store the values as they arrive, known() judges them, and
 * geometry() computes from them without checking their limits, so callers ask known() first. Once
 * both logical position and size have come from xdg-output, they replace the rectangle worked out
 * from place, mode and scale.
 */
#include "WaylandOutput.h"

#include "SwayTree.h"

#include "xdg-output-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Widened first, because the absolute value of the smallest int does not fit an int.
bool withinLimit(int value) { return std::abs(static_cast<long long>(value)) <= SwayTree::kCoordinateLimit; }

} // namespace

struct WaylandOutput::Events {
    static constexpr wl_output_listener kOutput{
        .geometry = [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t transform) {
            auto* output = static_cast<WaylandOutput*>(data);
            output->x_ = x;
            output->y_ = y;
            output->transform_ = transform;
        },
        .mode = [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
                   std::int32_t) {
            // A compositor may list modes that are not in use; their sizes must not overwrite the
            // current one.
            if (!(flags & WL_OUTPUT_MODE_CURRENT))
                return;
            auto* output = static_cast<WaylandOutput*>(data);
            output->modeWidth_ = width;
            output->modeHeight_ = height;
        },
        .done = [](void*, wl_output*) {},
        .scale = [](void* data, wl_output*, std::int32_t factor) { static_cast<WaylandOutput*>(data)->scale_ = factor; },
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {},
    };

    static constexpr zxdg_output_v1_listener kXdgOutput{
        .logical_position =
            [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
                auto* output = static_cast<WaylandOutput*>(data);
                output->logicalX_ = x;
                output->logicalY_ = y;
                // A flag is needed because 0, 0 is a valid position and cannot stand for "not told
                // yet".
                output->hasLogicalPlace_ = true;
            },
        .logical_size =
            [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
                auto* output = static_cast<WaylandOutput*>(data);
                output->logicalWidth_ = width;
                output->logicalHeight_ = height;
                output->hasLogicalSize_ = true;
            },
        .done = [](void*, zxdg_output_v1*) {},
        .name = [](void*, zxdg_output_v1*, const char*) {},
        .description = [](void*, zxdg_output_v1*, const char*) {},
    };
};

WaylandOutput::WaylandOutput(wl_output* output, std::uint32_t name) : output_(output), name_(name)
{
    wl_output_add_listener(output_, &Events::kOutput, this);
}

WaylandOutput::~WaylandOutput()
{
    if (xdgOutput_)
        zxdg_output_v1_destroy(xdgOutput_);
    // The release request exists only from version 3 on; for an output bound lower, just the
    // client's proxy is destroyed.
    if (wl_output_get_version(output_) >= WL_OUTPUT_RELEASE_SINCE_VERSION)
        wl_output_release(output_);
    else
        wl_output_destroy(output_);
}

void WaylandOutput::watchLogicalPlace(zxdg_output_manager_v1* manager)
{
    // A second xdg-output object would overwrite the first, which then nobody would destroy.
    if (!manager || xdgOutput_)
        return;
    xdgOutput_ = zxdg_output_manager_v1_get_xdg_output(manager, output_);
    zxdg_output_v1_add_listener(xdgOutput_, &Events::kXdgOutput, this);
}

bool WaylandOutput::known() const
{
    // The sizes start at 0, so an output stays unknown until its current mode has come.
    const bool modeKnown = modeWidth_ > 0 && modeHeight_ > 0 && withinLimit(modeWidth_) && withinLimit(modeHeight_);
    const bool placeKnown = withinLimit(x_) && withinLimit(y_) && scale_ >= 1 && scale_ <= 16;
    // Missing xdg-output values do not count against the output, since geometry() then does
    // without them.
    const bool logicalKnown = !(hasLogicalPlace_ && hasLogicalSize_) ||
                              (withinLimit(logicalX_) && withinLimit(logicalY_) && logicalWidth_ > 0 &&
                               logicalHeight_ > 0 && withinLimit(logicalWidth_) && withinLimit(logicalHeight_));
    return modeKnown && placeKnown && logicalKnown;
}

OutputGeometry WaylandOutput::geometry() const
{
    OutputGeometry geometry;
    // The mode describes the unturned picture: 1920 by 1080 becomes 1080 by 1920 when sideways()
    // holds.
    geometry.physicalWidth = sideways(transform_) ? modeHeight_ : modeWidth_;
    geometry.physicalHeight = sideways(transform_) ? modeWidth_ : modeHeight_;
    if (hasLogicalPlace_ && hasLogicalSize_) {
        geometry.logical = Rect(logicalX_, logicalY_, logicalX_ + logicalWidth_, logicalY_ + logicalHeight_);
    } else {
        // With a mode of 2560 by 1440 at 100, 0 and scale 2, the rectangle runs from 100, 0 to
        // 1380, 720. The division drops fractions.
        const int divisor = std::max(scale_, 1);
        geometry.logical =
            Rect(x_, y_, x_ + geometry.physicalWidth / divisor, y_ + geometry.physicalHeight / divisor);
    }
    return geometry;
}
