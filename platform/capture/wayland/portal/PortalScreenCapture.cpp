#include "PortalScreenCapture.h"

#include "CaptureLogging.h"
#include "PipeWireStreams.h"
#include "PortalSession.h"
#include "StreamLayout.h"
#include "platform/ErrorTexts.h"

#include <QObject>

#include <algorithm>

namespace {

String backendGoneText(const QString& program)
{
    return screenUnreadableText("Der Dienst " + program.toStdString() + " für die Bildschirmfreigabe wurde beendet.");
}

String textOf(PortalSession::Failure failure)
{
    switch (failure) {
    case PortalSession::Failure::NoPortal:
        return screenUnreadableText("Der Desktop bietet keine Bildschirmfreigabe an.");
    case PortalSession::Failure::NoPointerPosition:
        return screenUnreadableText("Die Bildschirmfreigabe des Desktops verrät die Position des Mauszeigers nicht.");
    case PortalSession::Failure::Refused:
        return screenUnreadableText("Die Bildschirmfreigabe wurde abgelehnt.");
    case PortalSession::Failure::PortalError:
        return screenUnreadableText("Die Bildschirmfreigabe ist fehlgeschlagen.");
    case PortalSession::Failure::NoPipeWire:
        return screenUnreadableText("PipeWire ist nicht erreichbar.");
    case PortalSession::Failure::SessionClosed:
        return screenUnreadableText("Der Desktop hat die Bildschirmfreigabe beendet.");
    case PortalSession::Failure::PortalGone:
        return backendGoneText(QStringLiteral("xdg-desktop-portal"));
    }
    return screenUnreadableText("Die Bildschirmfreigabe ist fehlgeschlagen.");
}

TRect intersection(const TRect& a, const TRect& b)
{
    const TRect common = Rect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                              std::min(a.Bottom, b.Bottom));
    return common.Width() > 0 && common.Height() > 0 ? common : TRect{};
}

} // namespace

struct PortalScreenCapture::Monitor {
    std::size_t stream = 0;
    TRect rect;
    PipeWireStreams::Snapshot snapshot;

    // Whether its pixels are the screen's now: a frame has come and frames
    // still flow.
    bool readable() const { return snapshot.frameSize.X > 0 && snapshot.streaming; }
};

PortalScreenCapture::PortalScreenCapture(std::function<PortalParentWindow()> parentWindow)
    : parentWindow_(std::move(parentWindow))
{
}

PortalScreenCapture::~PortalScreenCapture() { endSession(); }

void PortalScreenCapture::start()
{
    picking_ = true;
    if (phase_ == Phase::Asking || phase_ == Phase::Casting)
        return;
    endSession();
    phase_ = Phase::Asking;
    portal_ = std::make_unique<PortalSession>(
        [this](PortalSession::Grant grant) {
            restoreToken_ = grant.restoreToken;
            // Released while the desktop asked, as at the press that brought
            // up the chooser: the next press brings the grant back.
            if (!picking_) {
                dropSession();
                phase_ = Phase::Idle;
                return;
            }
            streams_ = PipeWireStreams::Connect(std::move(grant.pipeWire), grant.nodes);
            if (!streams_) {
                fail(textOf(PortalSession::Failure::NoPipeWire));
                return;
            }
            placements_ = std::move(grant.placements);
            grantTime_ = std::chrono::steady_clock::now();
            phase_ = Phase::Casting;
        },
        [this](PortalSession::Failure why) {
            // The user said no: the next press asks, with the chooser.
            if (why == PortalSession::Failure::Refused)
                restoreToken_.clear();
            fail(why == PortalSession::Failure::SessionClosed ? castEndedText() : textOf(why));
        });
    portal_->restoreFrom(restoreToken_);
    portal_->request(chooserParent());
}

// Without a parent the chooser opens as a window of its own, which still
// works: why there is none is only logged.
QString PortalScreenCapture::chooserParent() const
{
    if (!parentWindow_)
        return {};
    const PortalParentWindow parent = parentWindow_();
    if (!parent.failure.empty())
        qCWarning(lcCapturePortal).noquote() << "The chooser cannot be attached to the window:"
                                             << QString::fromStdString(parent.failure);
    return QString::fromStdString(parent.handle);
}

// The drag is over: the cast ends, and with it the desktop's notice that the
// screen is shared. A request the desktop is still answering, its chooser
// up, goes on for the grant's token.
void PortalScreenCapture::stop()
{
    picking_ = false;
    if (phase_ == Phase::Casting)
        endSession();
}

ScreenCapture::Status PortalScreenCapture::status()
{
    checkHealth();
    switch (phase_) {
    case Phase::Idle:
    case Phase::Asking:
        return Status::Pending;
    case Phase::Failed:
        return Status::Failed;
    case Phase::Casting:
        break;
    }
    // Once granted, a tick reads what the streams have; while they send
    // nothing of the spot it gets no pixels, and failureText() says why.
    return Status::Ready;
}

String PortalScreenCapture::failureText() const
{
    if (phase_ != Phase::Casting)
        return failureText_;
    const std::vector<PipeWireStreams::Snapshot> snapshots = streams_->snapshots();
    const auto any = [&](auto condition) { return std::any_of(snapshots.begin(), snapshots.end(), condition); };
    if (any([](const PipeWireStreams::Snapshot& stream) { return !stream.streaming; }))
        return screenUnreadableText("PipeWire leitet die Bilder der Bildschirmfreigabe nicht weiter; meist läuft "
                                    "dann seine Sitzungsverwaltung WirePlumber nicht.");
    if (any([](const PipeWireStreams::Snapshot& stream) { return stream.frames == 0; }))
        return screenUnreadableText("Die Bildschirmfreigabe liefert von einem Bildschirm nur den Mauszeiger, kein Bild.");
    if (!any([](const PipeWireStreams::Snapshot& stream) { return stream.cursor.has_value(); }))
        return textOf(PortalSession::Failure::NoPointerPosition);
    return {};
}

TPoint PortalScreenCapture::hotSpot()
{
    const Monitor* newest = nullptr;
    const std::vector<Monitor> monitors = currentMonitors();
    for (const Monitor& monitor : monitors) {
        if (monitor.snapshot.cursor && (!newest || monitor.snapshot.cursorStamp > newest->snapshot.cursorStamp))
            newest = &monitor;
    }
    if (!newest)
        return {};
    return ScreenPointOf(newest->rect, *newest->snapshot.cursor);
}

std::vector<TRect> PortalScreenCapture::monitors()
{
    std::vector<TRect> rects;
    for (const Monitor& monitor : currentMonitors())
        rects.push_back(monitor.rect);
    return rects;
}

bool PortalScreenCapture::read(const TRect& rect, std::vector<TColor>& pixels)
{
    checkHealth();
    if (phase_ != Phase::Casting || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // Until a buffer has placed the pointer, the hot spot is not known, and
    // pixels read for it would be from the wrong place.
    streams_->askStarvedStreamsWithoutFrameLimit();
    const std::vector<Monitor> monitors = currentMonitors();
    if (std::none_of(monitors.begin(), monitors.end(), [](const Monitor& monitor) { return monitor.snapshot.cursor; }))
        return false;
    pixels.assign(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()), clWhite);
    for (const Monitor& monitor : monitors) {
        const TRect common = intersection(rect, monitor.rect);
        if (common.Width() == 0)
            continue;
        // A monitor whose pixels are not to be had is not off the screen:
        // the read gives nothing rather than a colour it never saw.
        if (!monitor.readable())
            return false;
        const auto inStream = [&](const TRect& r) {
            return Rect(r.Left - monitor.rect.Left, r.Top - monitor.rect.Top, r.Right - monitor.rect.Left,
                        r.Bottom - monitor.rect.Top);
        };
        const TRect origin = inStream(rect);
        if (!streams_->read(monitor.stream, inStream(common), {origin.Left, origin.Top}, rect.Width(), pixels))
            return false;
    }
    return true;
}

std::optional<PortalScreenCapture::FrameStamp> PortalScreenCapture::frameAtHotSpot()
{
    const TPoint spot = hotSpot();
    for (const Monitor& monitor : currentMonitors()) {
        if (spot.X >= monitor.rect.Left && spot.X < monitor.rect.Right && spot.Y >= monitor.rect.Top &&
            spot.Y < monitor.rect.Bottom)
            return FrameStamp{monitor.snapshot.frameTime, monitor.snapshot.arrived, monitor.snapshot.frames};
    }
    return std::nullopt;
}

// Every monitor the portal placed counts, also one whose stream has sent no
// frame: its pixels cannot be read, but a point on it is on the screen.
std::vector<PortalScreenCapture::Monitor> PortalScreenCapture::currentMonitors()
{
    std::vector<Monitor> monitors;
    if (phase_ != Phase::Casting)
        return monitors;
    const std::vector<PipeWireStreams::Snapshot> snapshots = streams_->snapshots();
    std::vector<StreamPlacement> placements;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < snapshots.size() && i < placements_.size(); ++i) {
        if (snapshots[i].frameSize.X <= 0 && placements_[i].logicalSize.X <= 0)
            continue;
        StreamPlacement placement = placements_[i];
        placement.frameSize = snapshots[i].frameSize;
        placements.push_back(placement);
        indices.push_back(i);
    }
    const std::vector<TRect> rects = MonitorRects(placements);
    for (std::size_t i = 0; i < rects.size(); ++i)
        monitors.push_back({indices[i], rects[i], snapshots[indices[i]]});
    return monitors;
}

void PortalScreenCapture::checkHealth()
{
    if (phase_ != Phase::Casting)
        return;
    switch (streams_->health()) {
    case PipeWireStreams::Health::Running:
        break;
    case PipeWireStreams::Health::PipeWireGone:
        fail(screenUnreadableText("Die Verbindung zu PipeWire ist abgebrochen."));
        break;
    case PipeWireStreams::Health::StreamGone:
        fail(castEndedText());
        break;
    }
}

// The cast ends with the portal backend that asked the compositor for it, so
// the box names the backend where one ended on the way.
String PortalScreenCapture::castEndedText() const
{
    if (portal_ && !portal_->lostBackend().isEmpty())
        return backendGoneText(portal_->lostBackend());
    return screenUnreadableText("Der Desktop hat die Bildschirmfreigabe beendet.");
}

void PortalScreenCapture::fail(String text)
{
    failureText_ = std::move(text);
    phase_ = Phase::Failed;
    streams_.reset();
    dropSession();
}

// This may run inside one of the portal's own callbacks, so the session is
// closed once they have returned.
void PortalScreenCapture::dropSession()
{
    if (!portal_)
        return;
    portal_->abandon();
    portal_.release()->deleteLater();
}

void PortalScreenCapture::endSession()
{
    streams_.reset();
    portal_.reset();
    placements_.clear();
    phase_ = Phase::Idle;
}
