#include "ScreenCapture.h"

#include "ScreenCaptureLoader.h"

namespace {

std::shared_ptr<ScreenCapture>& installedCapture()
{
    static std::shared_ptr<ScreenCapture> capture;
    return capture;
}

std::shared_ptr<ScreenCapture>& pickedCapture()
{
    static std::shared_ptr<ScreenCapture> capture;
    return capture;
}

} // namespace

void PickScreenCapture() { pickedCapture() = LoadScreenCapture(); }

void SetScreenCapture(std::shared_ptr<ScreenCapture> capture) { installedCapture() = std::move(capture); }

std::shared_ptr<ScreenCapture> CurrentScreenCapture()
{
    if (const std::shared_ptr<ScreenCapture>& installed = installedCapture())
        return installed;
    std::shared_ptr<ScreenCapture>& picked = pickedCapture();
    // A program that reads the screen before the application object has
    // picked a backend gets the one it would have picked.
    if (!picked)
        picked = LoadScreenCapture();
    return picked;
}
