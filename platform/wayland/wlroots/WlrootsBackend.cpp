#include "WlrootsBackend.h"

#include "WlrootsScreenCapture.h"

#include <QGuiApplication>

namespace {

// Asked once, when the application picks its backends: whether the
// compositor offers screencopy is learnt by connecting, and the connection
// is then the backend's.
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

bool wlroots::Suits()
{
    return QGuiApplication::platformName() == QLatin1String("wayland") && !qEnvironmentVariableIsEmpty("SWAYSOCK") &&
           opened();
}

std::shared_ptr<ScreenCapture> wlroots::OpenScreenCapture() { return opened(); }
