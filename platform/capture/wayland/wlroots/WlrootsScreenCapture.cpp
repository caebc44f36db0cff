#include "WlrootsScreenCapture.h"

#include "OutputMapping.h"
#include "PointerTracker.h"
#include "ScreencopyFrame.h"
#include "ShmBuffer.h"
#include "SwayTree.h"
#include "SwayTreeRequest.h"
#include "WaylandConnection.h"
#include "WaylandOutput.h"
#include "WlrootsLog.h"
#include "platform/ErrorTexts.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The first copy of a session, which shows the compositor delivers, covers
// this far around the hot spot.
constexpr int kFirstCopyReach = 8;
// A session whose connection, sway's tree or first copy have not come by
// then fails, naming which.
constexpr int kStartDeadlineMs = 2000;

constexpr char kNoCompositor[] = "der Wayland-Compositor ist nicht erreichbar.";
constexpr char kCompositorSilent[] = "der Wayland-Compositor antwortet nicht.";
constexpr char kConnectionLost[] = "die Verbindung zum Wayland-Compositor ist abgebrochen.";
constexpr char kNoScreencopy[] = "der Wayland-Compositor bietet keine Bildschirmkopie an.";
constexpr char kNoPointer[] = "dieser Wayland-Compositor verrät nicht, wo der Mauszeiger steht.";
constexpr char kSwaySilent[] = "sway antwortet nicht auf die Frage, wo das Programmfenster liegt.";
constexpr char kWindowUnknown[] = "sway nennt die Lage des Programmfensters nicht.";
constexpr char kCopyRefused[] = "der Wayland-Compositor hat die Bildschirmkopie verweigert.";
constexpr char kNoFrame[] = "der Wayland-Compositor hat kein Bild geliefert.";
constexpr char kUnsupportedOutput[] = "sein Bildformat wird nicht unterstützt.";

using Clock = std::chrono::steady_clock;

// Adds the time the GUI thread spends in a handler of this backend, less
// what the deliveries it makes spend in the program, to a total.
class HandlerTimer {
public:
    explicit HandlerTimer(std::chrono::nanoseconds& total) : total_(total), began_(Clock::now()) {}
    ~HandlerTimer() { total_ += Clock::now() - began_ - elsewhere_; }
    HandlerTimer(const HandlerTimer&) = delete;
    HandlerTimer& operator=(const HandlerTimer&) = delete;

    template <class Call>
    void outside(Call&& call)
    {
        const Clock::time_point before = Clock::now();
        call();
        elsewhere_ += Clock::now() - before;
    }

private:
    std::chrono::nanoseconds& total_;
    Clock::time_point began_;
    std::chrono::nanoseconds elsewhere_{0};
};

} // namespace

// One tick's copies: one frame from each output the rectangle touches.
struct WlrootsScreenCapture::Copy {
    struct Part {
        std::unique_ptr<ScreencopyFrame> frame;
        TPoint screenOrigin;
        TRect onScreen;
    };

    TRect rect;
    Delivery deliver;
    Clock::time_point asked = Clock::now();
    bool first = false;
    bool stale = false;
    std::vector<Part> parts;

    bool finished() const
    {
        return std::all_of(parts.begin(), parts.end(), [](const Part& part) {
            return part.frame->state() != ScreencopyFrame::State::Waiting;
        });
    }
    bool has(ScreencopyFrame::State state) const
    {
        return std::any_of(parts.begin(), parts.end(),
                           [state](const Part& part) { return part.frame->state() == state; });
    }
    // The copies put together over rect; black where no output lies.
    std::vector<TColor> pixels() const
    {
        std::vector<TColor> all(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()),
                                clBlack);
        for (const Part& part : parts) {
            const ScreencopyFrame& frame = *part.frame;
            const TRect covered = Rect(part.screenOrigin.X, part.screenOrigin.Y, part.screenOrigin.X + frame.width(),
                                       part.screenOrigin.Y + frame.height())
                                      .Intersected(part.onScreen)
                                      .Intersected(rect);
            for (int y = covered.Top; y < covered.Bottom; ++y) {
                for (int x = covered.Left; x < covered.Right; ++x)
                    all[static_cast<std::size_t>(y - rect.Top) * static_cast<std::size_t>(rect.Width()) +
                        static_cast<std::size_t>(x - rect.Left)] =
                        frame.pixels()[static_cast<std::size_t>(y - part.screenOrigin.Y) *
                                           static_cast<std::size_t>(frame.width()) +
                                       static_cast<std::size_t>(x - part.screenOrigin.X)];
            }
        }
        return all;
    }
};

std::shared_ptr<WlrootsScreenCapture> WlrootsScreenCapture::open()
{
    std::unique_ptr<WaylandConnection> connection = WaylandConnection::open();
    if (!connection)
        return nullptr;
    return std::shared_ptr<WlrootsScreenCapture>(new WlrootsScreenCapture(std::move(connection)));
}

WlrootsScreenCapture::WlrootsScreenCapture(std::unique_ptr<WaylandConnection> connection)
    : pointer_(std::make_unique<PointerTracker>()), startDeadline_(std::make_unique<QTimer>())
{
    adopt(std::move(connection));
    startDeadline_->setSingleShot(true);
    startDeadline_->setInterval(kStartDeadlineMs);
    QObject::connect(startDeadline_.get(), &QTimer::timeout, [this] {
        if (status_ != Status::Pending)
            return;
        qCWarning(lcCaptureWlroots) << "The session did not start within" << kStartDeadlineMs << "ms";
        if (!connection_->ready())
            fail(kCompositorSilent);
        else if (!windowContent_)
            fail(kSwaySilent);
        else
            fail(failureText_.empty() ? kNoFrame : nullptr);
    });
}

WlrootsScreenCapture::~WlrootsScreenCapture() = default;

void WlrootsScreenCapture::adopt(std::unique_ptr<WaylandConnection> connection)
{
    copying_.reset();
    waiting_.reset();
    spareBuffers_.clear();
    connection_ = std::move(connection);
    if (connection_)
        connection_->afterEvents = [this] { afterEvents(); };
}

// text: the reason, or nullptr to keep the one already given.
void WlrootsScreenCapture::fail(const char* text)
{
    status_ = Status::Failed;
    if (text)
        failureText_ = screenUnreadableText(text);
    qCWarning(lcCaptureWlroots) << "The screen cannot be read:" << failureText_.c_str();
    startDeadline_->stop();
    waiting_.reset();
    if (copying_)
        copying_->stale = true;
}

void WlrootsScreenCapture::start()
{
    status_ = Status::Pending;
    failureText_.clear();
    windowContent_.reset();
    firstCopyAsked_ = false;
    waiting_.reset();
    if (copying_)
        copying_->stale = true;
    if (!connection_ || connection_->broken()) {
        adopt(WaylandConnection::open());
        if (!connection_) {
            fail(kNoCompositor);
            return;
        }
    }
    if (!pointer_->window)
        pointer_->takeFocusWindow();
    const QByteArray socket = qgetenv("SWAYSOCK");
    if (!pointer_->window || socket.isEmpty()) {
        fail(kNoPointer);
        return;
    }
    startDeadline_->start();
    treeRequest_ = std::make_unique<SwayTreeRequest>(
        socket.toStdString(), [this](std::optional<std::string> tree) { treeAnswered(std::move(tree)); });
    advanceStart();
}

void WlrootsScreenCapture::treeAnswered(std::optional<std::string> tree)
{
    const HandlerTimer timer(handlerTime_);
    if (status_ != Status::Pending)
        return;
    const QWindow* window = pointer_->window;
    if (!tree || !window) {
        fail(tree ? kWindowUnknown : kSwaySilent);
        return;
    }
    windowContent_ = SwayTree::contentRect(*tree, QCoreApplication::applicationPid(), window->title().toStdString());
    if (!windowContent_) {
        qCWarning(lcCaptureWlroots) << "sway's tree holds no window of this program titled" << window->title()
                                    << "with a whole rectangle";
        fail(kWindowUnknown);
        return;
    }
    advanceStart();
}

// Goes on with a session's start as far as what has come allows.
void WlrootsScreenCapture::advanceStart()
{
    if (status_ != Status::Pending)
        return;
    if (connection_->broken()) {
        fail(kConnectionLost);
        return;
    }
    if (!connection_->ready() || !windowContent_ || firstCopyAsked_)
        return;
    if (!connection_->screencopy() || !connection_->shm()) {
        fail(kNoScreencopy);
        return;
    }
    firstCopyAsked_ = true;
    const TPoint spot = hotSpot();
    const TRect around =
        Rect(spot.X - kFirstCopyReach, spot.Y - kFirstCopyReach, spot.X + kFirstCopyReach, spot.Y + kFirstCopyReach);
    startCopy(around, nullptr, true);
}

void WlrootsScreenCapture::afterEvents()
{
    HandlerTimer timer(handlerTime_);
    if (connection_->broken()) {
        if (status_ != Status::Failed)
            fail(kConnectionLost);
        return;
    }
    advanceStart();
    if (copying_ && copying_->finished()) {
        const std::function<void()> handOver = finishCopy();
        timer.outside(handOver);
    }
}

// A tree request on its way is left to answer: it may be inside its own
// answer now, and the next start() replaces it.
void WlrootsScreenCapture::stop()
{
    startDeadline_->stop();
    waiting_.reset();
    if (copying_)
        copying_->stale = true;
}

ScreenCapture::Status WlrootsScreenCapture::status() { return status_; }

String WlrootsScreenCapture::failureText() const { return failureText_; }

TPoint WlrootsScreenCapture::hotSpot()
{
    const QWindow* window = pointer_->window;
    if (!window || !windowContent_)
        return {};
    // Qt's window coordinates are the surface's divided by Qt's own scale
    // factor; sway gives the surface's size in layout pixels.
    const TRect content = *windowContent_;
    const double scaleX = window->width() > 0 ? static_cast<double>(content.Width()) / window->width() : 1.0;
    const double scaleY = window->height() > 0 ? static_cast<double>(content.Height()) / window->height() : 1.0;
    // sway 1.7 counts a drag's positions from the press position cut to
    // whole pixels, and from the window's unrounded place, which lies half a
    // pixel left of where it draws a window it centred over an odd width.
    // Adding back the cut part and taking the nearest pixel gives the one
    // the pointer is on. The nearest layout pixel, that is: on an output of
    // scale 2 the pointer at a whole layout position is on the top-left
    // physical pixel of its layout pixel, where sway draws the cursor's hot
    // spot.
    const QPointF press = pointer_->pressPosition;
    const double cutX = press.x() - std::trunc(press.x());
    const double cutY = press.y() - std::trunc(press.y());
    const double layoutX = content.Left + (pointer_->position.x() + cutX) * scaleX + 0.5;
    const double layoutY = content.Top + (pointer_->position.y() + cutY) * scaleY + 0.5;
    constexpr double kLimit = SwayTree::kCoordinateLimit;
    if (!std::isfinite(layoutX) || !std::isfinite(layoutY) || std::abs(layoutX) > kLimit ||
        std::abs(layoutY) > kLimit)
        return {SwayTree::kCoordinateLimit, SwayTree::kCoordinateLimit};
    const double pixelX = std::floor(layoutX);
    const double pixelY = std::floor(layoutY);
    return screenPointOf(connection_->geometries(), pixelX, pixelY)
        .value_or(TPoint{static_cast<int>(pixelX), static_cast<int>(pixelY)});
}

std::vector<TRect> WlrootsScreenCapture::monitors()
{
    std::vector<TRect> screens;
    if (connection_) {
        for (const OutputGeometry& output : connection_->geometries())
            screens.push_back(output.screenRect());
    }
    return screens;
}

bool WlrootsScreenCapture::read(const TRect& rect, std::vector<TColor>& pixels)
{
    if (status_ != Status::Ready || rect.Width() <= 0 || rect.Height() <= 0 || copied_.empty() ||
        rect.Intersected(copiedRect_) != rect)
        return false;
    pixels.resize(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()));
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const TColor* from = copied_.data() + static_cast<std::size_t>(y - copiedRect_.Top) * copiedRect_.Width() +
                             (rect.Left - copiedRect_.Left);
        std::copy(from, from + rect.Width(),
                  pixels.begin() + static_cast<std::ptrdiff_t>(y - rect.Top) * rect.Width());
    }
    return true;
}

void WlrootsScreenCapture::fetch(const TRect& rect, const Delivery& deliver)
{
    const HandlerTimer timer(handlerTime_);
    if (status_ != Status::Ready || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    if (copying_) {
        // The copy on its way is late: its tick has passed.
        if (!copying_->stale)
            qCWarning(lcCaptureWlroots) << "The compositor has not sent the copy asked for"
                                        << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                                                 copying_->asked)
                                               .count()
                                        << "ms ago; ticks get no pixels until it comes";
        copying_->stale = true;
        failureText_ = screenUnreadableText(kNoFrame);
        waiting_ = std::make_unique<Copy>();
        waiting_->rect = rect;
        waiting_->deliver = deliver;
        return;
    }
    startCopy(rect, deliver, false);
}

// Asks each output the rectangle touches for its part.
void WlrootsScreenCapture::startCopy(const TRect& rect, Delivery deliver, bool first)
{
    auto copy = std::make_unique<Copy>();
    copy->rect = rect;
    copy->deliver = std::move(deliver);
    copy->first = first;
    for (const auto& output : connection_->outputs()) {
        if (!output->known())
            continue;
        const OutputGeometry geometry = output->geometry();
        const std::optional<OutputRegion> region = regionOn(geometry, rect);
        if (!region)
            continue;
        std::unique_ptr<ShmBuffer> buffer;
        if (!spareBuffers_.empty()) {
            buffer = std::move(spareBuffers_.back());
            spareBuffers_.pop_back();
        }
        // A turned output's copy is cut to the physical pixels of rect, which
        // then start where rect meets the output.
        const TRect screen = geometry.screenRect();
        const TRect wanted = rect.Intersected(screen);
        const bool whole = output->transform() != 0;
        const TRect physical = Rect(wanted.Left - screen.Left, wanted.Top - screen.Top, wanted.Right - screen.Left,
                                    wanted.Bottom - screen.Top);
        copy->parts.push_back({std::make_unique<ScreencopyFrame>(*connection_, output->output(), output->transform(),
                                                                 region->logical, physical, std::move(buffer)),
                               whole ? TPoint{wanted.Left, wanted.Top} : region->screenOrigin, screen});
    }
    connection_->flush();
    copying_ = std::move(copy);
    // A rectangle off every output has nothing to wait for.
    if (copying_->parts.empty())
        finishCopy()();
}

// Returns the handing over of the pixels, which the caller makes once the
// backend is done with them: the program may ask for the next copy in it.
std::function<void()> WlrootsScreenCapture::finishCopy()
{
    std::unique_ptr<Copy> done = std::move(copying_);
    for (Copy::Part& part : done->parts) {
        if (std::unique_ptr<ShmBuffer> buffer = part.frame->takeBuffer())
            spareBuffers_.push_back(std::move(buffer));
    }
    if (done->has(ScreencopyFrame::State::Unsupported)) {
        fail(kUnsupportedOutput);
        return [] {};
    }
    const bool copied = !done->has(ScreencopyFrame::State::Refused);
    if (done->stale && !done->first)
        qCWarning(lcCaptureWlroots) << "A copy came"
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - done->asked)
                                           .count()
                                    << "ms after it was asked for, too late for its tick";
    if (copied) {
        copiedRect_ = done->rect;
        copied_ = done->pixels();
        if (!done->parts.empty())
            lastFrameAge_ = done->parts.front().frame->age();
        failureText_.clear();
    } else {
        // A copy refused mid-drag, as while an output changes its mode, is
        // a tick without pixels; the next may have them.
        failureText_ = screenUnreadableText(kCopyRefused);
    }
    if (done->first && status_ == Status::Pending) {
        if (copied) {
            status_ = Status::Ready;
            startDeadline_->stop();
        }
    }
    if (std::unique_ptr<Copy> next = std::move(waiting_))
        startCopy(next->rect, std::move(next->deliver), false);
    if (!copied || done->stale || !done->deliver)
        return [] {};
    return [deliver = std::move(done->deliver), pixels = copied_] { deliver(pixels); };
}
