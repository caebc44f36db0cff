#pragma once

#include "platform/capture/PortalParentWindow.h"
#include "platform/capture/ScreenCapture.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PipeWireStreams;
class QObject;
class QString;
class PortalSession;

// The screen read through the desktop's screen-cast portal, for Wayland
// desktops such as GNOME and KDE: the first start() asks the desktop for
// every monitor (its chooser may appear) and picks once the frames flow.
// The cast lasts as long as the drag: stop() ends it, so that the desktop
// no longer shows the screen as shared, and the next start() casts anew
// with the grant's restore token, which the desktop honours without the
// chooser while the program runs. The token lives in memory only.
class PortalScreenCapture : public ScreenCapture {
public:
    // parentWindow names the window the desktop's chooser belongs to; it is
    // asked at each request for a cast, the first at the first press.
    explicit PortalScreenCapture(std::function<PortalParentWindow()> parentWindow = {});
    ~PortalScreenCapture() override;

    void start() override;
    void stop() override;
    Status status() override;
    String failureText() const override;
    TPoint hotSpot() override;
    std::vector<TRect> monitors() override;
    bool read(const TRect& rect, std::vector<TColor>& pixels) override;

    // For the benchmarks: when the frame under the hot spot was made and how
    // many frames its monitor has sent, and when the desktop granted the cast.
    struct FrameStamp {
        std::chrono::steady_clock::time_point made;
        std::chrono::steady_clock::time_point arrived;
        std::uint64_t count = 0;
    };
    std::optional<FrameStamp> frameAtHotSpot();
    std::optional<std::chrono::steady_clock::time_point> grantTime() const { return grantTime_; }

private:
    enum class Phase { Idle, Asking, Casting, Failed };

    QString chooserParent() const;
    void fail(String text);
    // Lets go of the portal session; safe inside its own callbacks.
    void dropSession();
    void endSession();
    // Notices a cast that broke off since the last look.
    void checkHealth();
    String castEndedText() const;

    struct Monitor;
    std::vector<Monitor> currentMonitors();

    std::function<PortalParentWindow()> parentWindow_;
    Phase phase_ = Phase::Idle;
    // Between start() and stop(): a grant that comes after the release is
    // only kept for its token.
    bool picking_ = false;
    QString restoreToken_;
    String failureText_;
    std::unique_ptr<PortalSession> portal_;
    std::unique_ptr<PipeWireStreams> streams_;
    std::vector<struct StreamPlacement> placements_;
    std::optional<std::chrono::steady_clock::time_point> grantTime_;
};
