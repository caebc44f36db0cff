#pragma once

#include "ScreenCapture.h"

#include <memory>
#include <span>

// One way of reading the screen the program can be built with.
struct ScreenCaptureBackend {
    // The name that TINTOMAT_SCREEN_CAPTURE forces it by.
    const char* name;
    // Whether it serves the desktop the program runs on, asked once Qt's
    // platform is up.
    bool (*suits)();
    std::shared_ptr<ScreenCapture> (*make)();
};

// The backends built in, the most preferred first; the null backend, which
// suits every desktop, comes last.
std::span<const ScreenCaptureBackend> ScreenCaptureBackends();

// The backend that TINTOMAT_SCREEN_CAPTURE names, or else the first one that
// suits the desktop. A name that is not built in gives the null backend.
std::shared_ptr<ScreenCapture> LoadScreenCapture();

// A backend that cannot read any screen: every session fails at once.
std::shared_ptr<ScreenCapture> MakeNullScreenCapture();
