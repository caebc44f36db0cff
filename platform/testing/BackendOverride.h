#pragma once

#include "platform/capture/CaptureBackends.h"

#include <QtGlobal>

#include <type_traits>
#include <utility>

// A stand-in for one of the application object's backends while it lives;
// the backend it stood in for comes back when it goes. Stand-ins nest.
template <auto Backend>
class BackendOverride {
public:
    using Held = std::remove_reference_t<decltype(std::declval<CaptureBackends&>().*Backend)>;

    explicit BackendOverride(Held standIn) : backends_(applicationBackends())
    {
        kept_ = std::exchange(backends_.*Backend, std::move(standIn));
    }
    ~BackendOverride() { backends_.*Backend = std::move(kept_); }
    BackendOverride(const BackendOverride&) = delete;
    BackendOverride& operator=(const BackendOverride&) = delete;

private:
    static CaptureBackends& applicationBackends()
    {
        CaptureBackends* backends = CaptureBackends::current();
        if (!backends)
            qFatal("a backend can be stood in for only while the application object lives");
        return *backends;
    }

    CaptureBackends& backends_;
    Held kept_;
};

// Reads the screen through a test's own backend.
using ScreenCaptureOverride = BackendOverride<&CaptureBackends::screenCapture>;
// Presents through a test's own presenter; nullptr repaints every widget
// through Qt.
using DirectPresenterOverride = BackendOverride<&CaptureBackends::presenter>;
