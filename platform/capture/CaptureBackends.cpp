/*
 * Makes the screen capture, then the presenter, and publishes the object holding them through one
 * pointer for current().
 */
#include "CaptureBackends.h"

#include "ScreenCaptureLoader.h"
#include "WindowSystem.h"

namespace {
CaptureBackends* instance = nullptr;
} // namespace

CaptureBackends::CaptureBackends()
    : screenCapture(LoadScreenCapture()), presenter(WindowSystem::MakeDirectPresenter())
{
    instance = this;
}

CaptureBackends::~CaptureBackends()
{
    // A newer object may have taken the pointer; the end of an older one leaves it.
    if (instance == this)
        instance = nullptr;
}

CaptureBackends* CaptureBackends::current() { return instance; }
