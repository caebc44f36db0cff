#include "WlrootsCaptureFactory.h"

#include "WlrootsScreenCapture.h"

#include <QtGlobal>

namespace {

// Made once, when the application picks its backends: the connection made
// to learn whether a compositor answers is then the backend's.
std::shared_ptr<WlrootsScreenCapture>& opened()
{
    static std::shared_ptr<WlrootsScreenCapture> capture;
    static bool tried = false;
    if (!tried) {
        tried = true;
        capture = WlrootsScreenCapture::open();
    }
    return capture;
}

} // namespace

bool wlroots::Suits() { return !qEnvironmentVariableIsEmpty("SWAYSOCK") && opened(); }

std::shared_ptr<ScreenCapture> wlroots::OpenScreenCapture() { return opened(); }
