/*
 * Searches the set-up data with xcb's iterators, asking the server nothing, and stops at the first
 * match.
 */
#include "XcbSetup.h"

const xcb_visualtype_t* visualOf(const xcb_setup_t* setup, xcb_visualid_t id)
{
    // The result points into the connection's own set-up data: never free it.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem > 0; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == id)
                    return visuals.data;
    return nullptr;
}

int bitsPerPixelAt(const xcb_setup_t* setup, std::uint8_t depth)
{
    // Depth and storage differ: depth 24 commonly takes 32 bits.
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}
