/*
 * Keeps the current screen source in one shared slot. Setting nullptr empties it, and the next
 * CurrentScreenSource() call fills it with a new X11Screen.
 */
#include "ScreenSource.h"

#include "private/X11Screen.h"

namespace {

std::shared_ptr<ScreenSource>& installedSource()
{
    static std::shared_ptr<ScreenSource> source;
    return source;
}

} // namespace

void SetScreenSource(std::shared_ptr<ScreenSource> source) { installedSource() = std::move(source); }

std::shared_ptr<ScreenSource> CurrentScreenSource()
{
    std::shared_ptr<ScreenSource>& source = installedSource();
    if (!source)
        source = std::make_shared<X11Screen>();
    return source;
}
