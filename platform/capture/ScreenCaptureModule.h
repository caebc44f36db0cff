#pragma once

#include "PortalParentWindow.h"
#include "ScreenCapture.h"

#include <functional>
#include <memory>

// A screen capture built as a module of its own (the Wayland ones), which
// the loader loads only once it chooses that capture: a session that reads
// the screen otherwise, such as an X11 one, never maps the module nor what
// it links (PipeWire, the Wayland client library).
//
// A module exports one function, TINTOMAT_SCREEN_CAPTURE_MODULE_ENTRY,
// which gives its entry.
// What the program lends the captures it makes.
struct ScreenCaptureHost {
    // The main window as the portals name the parent of their dialogs,
    // asked when a dialog is about to open.
    std::function<PortalParentWindow()> portalParent;
};

struct ScreenCaptureModule {
    // The program version the module was built for; the loader takes no
    // module of another, whose interface may differ.
    const char* version;
    // Whether the capture serves the desktop, beyond it being a Wayland
    // compositor's, which the loader has checked.
    bool (*suits)();
    // The capture, or none where it cannot read this desktop.
    std::shared_ptr<ScreenCapture> (*make)(const ScreenCaptureHost& host);
};

#define TINTOMAT_SCREEN_CAPTURE_MODULE_ENTRY tintomat_screen_capture_module

extern "C" const ScreenCaptureModule* TINTOMAT_SCREEN_CAPTURE_MODULE_ENTRY();
