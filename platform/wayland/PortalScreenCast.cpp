/*
 * Turns the desktop's screen sharing into readable pixels on Wayland. start() asks the portal,
 * whose grant names the PipeWire streams; from then on status(), monitors(), hotSpot() and read()
 * work from currentMonitors(), a list built anew from the streams' snapshots on each call. phase_
 * steers it all: streams_ is used only while Casting, and a failure of the portal or the streams
 * goes through fail(), after which a new start() begins afresh. Trouble with PipeWire is noticed
 * when status() or read() asks, through checkHealth().
 */
#include "PortalScreenCast.h"

#include "PipeWireStreams.h"
#include "ScreenCastPortal.h"
#include "StreamLayout.h"
#include "platform/ErrorTexts.h"

#include <QCoreApplication>
#include <QObject>

namespace {

String textOf(ScreenCastPortal::Failure failure)
{
    switch (failure) {
    case ScreenCastPortal::Failure::NoPortal:
        return screenUnreadableText("Der Desktop bietet keine Bildschirmfreigabe an.");
    case ScreenCastPortal::Failure::NoPointerPosition:
        return screenUnreadableText("Die Bildschirmfreigabe des Desktops verrät die Position des Mauszeigers nicht.");
    case ScreenCastPortal::Failure::Refused:
        return screenUnreadableText("Die Bildschirmfreigabe wurde abgelehnt.");
    case ScreenCastPortal::Failure::PortalError:
        return screenUnreadableText("Die Bildschirmfreigabe ist fehlgeschlagen.");
    case ScreenCastPortal::Failure::NoPipeWire:
        return screenUnreadableText("PipeWire ist nicht erreichbar.");
    case ScreenCastPortal::Failure::SessionClosed:
        return screenUnreadableText("Der Desktop hat die Bildschirmfreigabe beendet.");
    case ScreenCastPortal::Failure::PortalGone:
        return screenUnreadableText("Der Dienst für die Bildschirmfreigabe wurde beendet.");
    }
    return screenUnreadableText("Die Bildschirmfreigabe ist fehlgeschlagen.");
}

String textOf(PipeWireStreams::Health health)
{
    if (health == PipeWireStreams::Health::PipeWireGone)
        return screenUnreadableText("Die Verbindung zu PipeWire ist abgebrochen.");
    return screenUnreadableText("Der Desktop hat die Bildschirmfreigabe beendet.");
}

TRect intersection(const TRect& a, const TRect& b)
{
    // Rectangles that only touch give a width or height of 0, and those apart a negative one; both
    // become the empty rectangle, so read() need test only the width. For example, 0 to 10 and 10
    // to 20 share Left 10 and Right 10, a width of 0.
    const TRect common = Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                              std::min(a.Bottom, b.Bottom));
    return common.Width() > 0 && common.Height() > 0 ? common : TRect{};
}

} // namespace

struct PortalScreenCast::Monitor {
    // The index in streams_, which differs from the position in currentMonitors() once a stream
    // without a frame is left out.
    std::size_t stream = 0;
    TRect rect;
    PipeWireStreams::Snapshot snapshot;
};

PortalScreenCast::PortalScreenCast() = default;

PortalScreenCast::~PortalScreenCast() { endSession(); }

void PortalScreenCast::start()
{
    if (phase_ == Phase::Asking || phase_ == Phase::Casting)
        return;
    endSession();
    // Ends the cast while the application object still exists. The watch object is the
    // connection's context, so destroying it also drops the lambda that holds this.
    if (!quitWatch_ && QCoreApplication::instance()) {
        quitWatch_ = std::make_unique<QObject>();
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, quitWatch_.get(),
                         [this] { endSession(); });
    }
    phase_ = Phase::Asking;
    portal_ = std::make_unique<ScreenCastPortal>(
        [this](ScreenCastPortal::Grant grant) {
            streams_ = PipeWireStreams::Connect(grant.pipeWireFd, grant.nodes);
            if (!streams_) {
                fail(textOf(ScreenCastPortal::Failure::NoPipeWire));
                return;
            }
            placements_ = std::move(grant.placements);
            grantTime_ = std::chrono::steady_clock::now();
            phase_ = Phase::Casting;
        },
        [this](ScreenCastPortal::Failure why) { fail(textOf(why)); });
    // Asked only once portal_ is set: without a session bus the request fails at once, and fail()
    // must find the portal to retire it.
    portal_->request();
}

// The cast goes on between presses, so that the next press picks at once.
void PortalScreenCast::stop() {}

ScreenCapture::Status PortalScreenCast::status()
{
    checkHealth();
    if (phase_ == Phase::Failed || phase_ == Phase::Idle)
        return phase_ == Phase::Failed ? Status::Failed : Status::Pending;
    if (phase_ == Phase::Asking)
        return Status::Pending;
    // Ready once the pointer has been seen on a monitor whose frame has come.
    for (const Monitor& monitor : currentMonitors()) {
        if (monitor.snapshot.cursor)
            return Status::Ready;
    }
    return Status::Pending;
}

String PortalScreenCast::failureText() const { return failureText_; }

TPoint PortalScreenCast::hotSpot()
{
    const Monitor* newest = nullptr;
    // Kept in a local because newest points into it.
    const std::vector<Monitor> monitors = currentMonitors();
    for (const Monitor& monitor : monitors) {
        // Several streams may have reported the pointer; the latest stamp tells where it is now.
        // With stamps 5 and 9 the second monitor wins, and equal stamps keep the first.
        if (monitor.snapshot.cursor && (!newest || monitor.snapshot.cursorStamp > newest->snapshot.cursorStamp))
            newest = &monitor;
    }
    if (!newest)
        return {};
    return ScreenPointOf(newest->rect, *newest->snapshot.cursor);
}

std::vector<TRect> PortalScreenCast::monitors()
{
    std::vector<TRect> rects;
    for (const Monitor& monitor : currentMonitors())
        rects.push_back(monitor.rect);
    return rects;
}

bool PortalScreenCast::read(const TRect& rect, std::vector<TColor>& pixels)
{
    checkHealth();
    if (phase_ != Phase::Casting || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // White stays wherever no monitor covers rect, and the call still succeeds.
    pixels.assign(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()), clWhite);
    for (const Monitor& monitor : currentMonitors()) {
        const TRect common = intersection(rect, monitor.rect);
        if (common.Width() == 0)
            continue;
        const auto inStream = [&](const TRect& r) {
            return Rect(r.Left - monitor.rect.Left, r.Top - monitor.rect.Top, r.Right - monitor.rect.Left,
                        r.Bottom - monitor.rect.Top);
        };
        // The corner of rect may be negative in stream coordinates. With rect from 1910 to 1930
        // and a monitor starting at 1920, the common part is 0 to 10 in the stream and the corner
        // lies at -10, so the part begins 10 columns into the result.
        const TRect origin = inStream(rect);
        streams_->read(monitor.stream, inStream(common), {origin.Left, origin.Top}, rect.Width(), pixels);
    }
    return true;
}

std::optional<PortalScreenCast::FrameStamp> PortalScreenCast::frameAtHotSpot()
{
    const TPoint spot = hotSpot();
    for (const Monitor& monitor : currentMonitors()) {
        if (spot.X >= monitor.rect.Left && spot.X < monitor.rect.Right && spot.Y >= monitor.rect.Top &&
            spot.Y < monitor.rect.Bottom)
            return FrameStamp{monitor.snapshot.frameTime, monitor.snapshot.arrived, monitor.snapshot.frames};
    }
    return std::nullopt;
}

// Only the monitors whose first frame has come count: until then their size
// in pixels is not known, and their pixels cannot be read.
std::vector<PortalScreenCast::Monitor> PortalScreenCast::currentMonitors()
{
    std::vector<Monitor> monitors;
    if (phase_ != Phase::Casting)
        return monitors;
    const std::vector<PipeWireStreams::Snapshot> snapshots = streams_->snapshots();
    std::vector<StreamPlacement> placements;
    std::vector<std::size_t> indices;
    // Snapshot i and placement i speak of the same stream; the shorter list sets the end.
    for (std::size_t i = 0; i < snapshots.size() && i < placements_.size(); ++i) {
        if (snapshots[i].frameSize.X <= 0)
            continue;
        StreamPlacement placement = placements_[i];
        placement.frameSize = snapshots[i].frameSize;
        placements.push_back(placement);
        // Remembers the stream behind each placement. If stream 1 of 0, 1 and 2 has no frame,
        // indices holds 0 and 2, and rects[1] belongs to stream 2.
        indices.push_back(i);
    }
    const std::vector<TRect> rects = MonitorRects(placements);
    for (std::size_t i = 0; i < rects.size(); ++i)
        monitors.push_back({indices[i], rects[i], snapshots[indices[i]]});
    return monitors;
}

void PortalScreenCast::checkHealth()
{
    // The text is made before fail() drops streams_, which it is read from.
    if (phase_ == Phase::Casting && streams_->health() != PipeWireStreams::Health::Running)
        fail(textOf(streams_->health()));
}

void PortalScreenCast::fail(String text)
{
    failureText_ = std::move(text);
    phase_ = Phase::Failed;
    streams_.reset();
    // This may run inside one of the portal's own callbacks, so the session
    // is closed once they have returned.
    if (portal_) {
        portal_->abandon();
        portal_.release()->deleteLater();
    }
}

void PortalScreenCast::endSession()
{
    // The streams go before the portal, whose destructor closes the session they come from.
    // failureText_ stays.
    streams_.reset();
    portal_.reset();
    placements_.clear();
    phase_ = Phase::Idle;
}
