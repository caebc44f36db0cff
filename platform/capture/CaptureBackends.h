#pragma once

#include "platform/capture/DirectPresenter.h"
#include "platform/capture/ScreenCapture.h"

#include <memory>

// The window system's backends the program uses: the screen capture the
// screen picker reads through, and the presenter that puts drawing on the
// screen at once. They are picked for the platform Qt runs on, once Qt's
// application is made, and the application object owns them, so that they
// end while Qt's connections to the display and the bus are still open.
class CaptureBackends {
public:
    CaptureBackends();
    ~CaptureBackends();
    CaptureBackends(const CaptureBackends&) = delete;
    CaptureBackends& operator=(const CaptureBackends&) = delete;

    // The application object's backends; null without one.
    static CaptureBackends* current();

    std::shared_ptr<ScreenCapture> screenCapture;
    // None where nothing is presented directly: every widget is repainted
    // through Qt.
    std::unique_ptr<DirectPresenter> presenter;
};
