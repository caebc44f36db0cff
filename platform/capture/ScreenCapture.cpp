#include "ScreenCapture.h"

#include "CaptureBackends.h"
#include "ScreenCaptureLoader.h"

std::shared_ptr<ScreenCapture> CurrentScreenCapture()
{
    if (const CaptureBackends* backends = CaptureBackends::current())
        return backends->screenCapture;
    // Without the application object nothing has picked a backend.
    return MakeNullScreenCapture();
}
