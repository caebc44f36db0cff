/*
 * Exports the entry point that hands out this backend's version, suitability test and maker.
 */
#include "WlrootsCaptureFactory.h"

#include "platform/capture/ScreenCaptureModule.h"

namespace {

// It needs nothing of the program.
std::shared_ptr<ScreenCapture> make(const ScreenCaptureHost&) { return wlroots::OpenScreenCapture(); }

} // namespace

extern "C" __attribute__((visibility("default"))) const ScreenCaptureModule* TINTOMAT_SCREEN_CAPTURE_MODULE_ENTRY()
{
    // Static, because the caller's pointer must outlive the call.
    static constexpr ScreenCaptureModule kEntry{TINTOMAT_VERSION, &wlroots::Suits, &make};
    return &kEntry;
}
