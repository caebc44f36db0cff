#include "StreamFormat.h"

#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstring>

// The node names of mutter's screen-cast streams: its process's name, as
// the headless test desktop runs it and as GNOME Shell does.
bool IsMutterNode(const char* name)
{
    return name && (std::strcmp(name, "mutter") == 0 || std::strcmp(name, "gnome-shell") == 0);
}

// mutter skips a frame that comes within 1 / max frame rate of the buffer
// before it, a pointer-only one too. Since mutter 48 every monitor's stream
// sends a pointer-only buffer whenever any monitor prepares a frame, and
// records its own frame in an idle callback after its paint, by when the
// next monitor has prepared its frame: with two monitors, one stream can
// skip every frame as too early for as long as the cast runs.
// A max frame rate of 0/0 lies within any range by PipeWire's comparison,
// which multiplies across, and mutter limits only a rate above zero. Frames
// still come at most once a repaint. Other compositors may divide by it, so
// only mutter's streams are asked so, and only those that starve.
const spa_pod* VideoFormats(spa_pod_builder& builder, bool unlimitedRate)
{
    spa_rectangle defaultSize{1920, 1080};
    spa_rectangle smallest{1, 1};
    spa_rectangle largest{16384, 16384};
    spa_fraction defaultRate{0, 1};
    spa_fraction slowest{0, 1};
    spa_fraction fastest{1000, 1};
    spa_pod_frame frame;
    spa_pod_builder_push_object(&builder, &frame, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat);
    spa_pod_builder_add(&builder, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
                        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA),
                        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&defaultSize, &smallest, &largest),
                        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&defaultRate, &slowest, &fastest),
                        0);
    if (unlimitedRate) {
        spa_fraction unlimited{0, 0};
        spa_pod_builder_add(&builder, SPA_FORMAT_VIDEO_maxFramerate, SPA_POD_Fraction(&unlimited), 0);
    }
    return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &frame));
}
