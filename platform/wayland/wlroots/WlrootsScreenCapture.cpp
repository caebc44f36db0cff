/*
 * Finds the pointer on a wlroots compositor and copies the pixels around it. An event filter on
 * the application records the pointer's place inside a window, sway's tree gives that window's
 * place in the layout, and hotSpot() joins the two into a screen point. start() comes first: it
 * checks or opens the connection, locates the window and sets Ready. Each tick then calls
 * hotSpot(), which drops the previous copy, and read(), which makes a new one and serves further
 * reads from it while they lie inside. During a copy, listener callbacks fill plain structs while
 * dispatchUntil() runs the connection until the awaited flag is set or time runs out. Failures of
 * a session go through fail() and last until the next start().
 */
#include "WlrootsScreenCapture.h"

#include "OutputMapping.h"
#include "SwayTree.h"
#include "platform/ErrorTexts.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include <wayland-client.h>

#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace {

// A tick reads the sample 16 pixels right of and below the hot spot and the
// magnified square from 4 pixels before it to 35 after it. One copy that
// reaches this far around the hot spot serves every read of the tick.
constexpr int kTickReach = 48;
// copy() waits this long twice, once for the buffer offer and once for the pixels, so one output
// can hold up the caller for about two seconds.
constexpr int kCopyTimeoutMs = 1000;
constexpr int kRoundTripTimeoutMs = 1000;
constexpr int kTreeTimeoutMs = 500;
// The highest versions this code handles. addGlobal() binds the smaller of these and the
// advertised version, because binding above the advertised one is a protocol error.
constexpr std::uint32_t kScreencopyVersion = 3;
constexpr std::uint32_t kXdgOutputVersion = 2;
constexpr std::uint32_t kOutputVersion = 2;

constexpr char kNoCompositor[] = "der Wayland-Compositor ist nicht erreichbar.";
constexpr char kConnectionLost[] = "die Verbindung zum Wayland-Compositor ist abgebrochen.";
constexpr char kNoPointer[] = "dieser Wayland-Compositor verrät nicht, wo der Mauszeiger steht.";
constexpr char kWindowUnknown[] = "sway nennt die Lage des Programmfensters nicht.";
constexpr char kCopyRefused[] = "der Wayland-Compositor hat die Bildschirmkopie verweigert.";
constexpr char kNoFrame[] = "der Wayland-Compositor hat kein Bild geliefert.";
constexpr char kUnsupportedOutput[] = "sein Bildformat oder seine Drehung wird nicht unterstützt.";

using Clock = std::chrono::steady_clock;

// Processes the connection's events until done() holds; false at the
// deadline or when the connection broke. The connection is the backend's
// own, so no other reader competes for its events.
bool dispatchUntil(wl_display* display, const std::function<bool()>& done, int timeoutMs)
{
    // Fixed once, so a stream of unrelated events cannot stretch the wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        // A read can only be announced while the queue is empty, so queued events are dispatched
        // first. They may already hold the awaited one, hence the check of done() before waiting
        // for more.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0)
                return false;
            if (done())
                return true;
        }
        // Requests sit in the client's buffer until flushed. Without this, poll would wait for the
        // answer to a request that was not sent.
        wl_display_flush(display);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd waiting{wl_display_get_fd(display), POLLIN, 0};
        if (left <= 0 || ::poll(&waiting, 1, static_cast<int>(left)) != 1) {
            // An announced read must be either carried out or cancelled.
            wl_display_cancel_read(display);
            return false;
        }
        // Reading only queues the events; dispatching runs the listeners that set the flags done()
        // looks at.
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

// Sends a sync request. The compositor handles requests in order, so once its callback fires, the
// events caused by earlier requests have been dispatched too.
bool roundTrip(wl_display* display)
{
    bool answered = false;
    // Static because libwayland keeps the pointer, and after a timeout the callback can still fire
    // when this function has long returned.
    static const wl_callback_listener listener{
        [](void* data, wl_callback* callback, std::uint32_t) {
            // Null after a timed-out round trip; the late callback then only destroys itself.
            if (data)
                *static_cast<bool*>(data) = true;
            wl_callback_destroy(callback);
        },
    };
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &listener, &answered);
    // After a failed wait the callback is touched only while unanswered, since the listener has
    // already destroyed an answered one.
    if (dispatchUntil(display, [&] { return answered; }, kRoundTripTimeoutMs))
        return true;
    // The callback must not report into a gone local later.
    if (!answered)
        wl_proxy_set_user_data(reinterpret_cast<wl_proxy*>(callback), nullptr);
    return false;
}

// What the compositor has told about one output. The listeners hold its address, so Connection
// keeps it behind a unique_ptr, where it stays put while the vector grows.
struct Output {
    wl_output* output = nullptr;
    // The registry's number for the global, which is also what global_remove reports.
    std::uint32_t name = 0;
    zxdg_output_v1* xdgOutput = nullptr;
    // Position and scale from wl_output itself, used only while xdg-output has not given both
    // position and size.
    int x = 0, y = 0;
    int transform = WL_OUTPUT_TRANSFORM_NORMAL;
    int modeWidth = 0, modeHeight = 0;
    int scale = 1;
    TRect xdgLogical;
    bool hasXdgPosition = false, hasXdgSize = false;
    // Set by removeGlobal(); the object itself lives until dropGoneOutputs().
    bool gone = false;

    ~Output()
    {
        if (xdgOutput)
            zxdg_output_v1_destroy(xdgOutput);
        if (output)
            wl_output_destroy(output);
    }

    // True for mirrored outputs as well; copyAround() refuses to copy from these.
    bool rotated() const { return transform != WL_OUTPUT_TRANSFORM_NORMAL; }

    OutputGeometry geometry() const
    {
        OutputGeometry geometry;
        // The odd transforms are the quarter turns, mirrored or not, which swap the sides: a
        // 1920x1080 mode turned by 90 degrees is 1080 wide and 1920 high.
        const bool sideways = transform % 2 == 1;
        geometry.physicalWidth = sideways ? modeHeight : modeWidth;
        geometry.physicalHeight = sideways ? modeWidth : modeHeight;
        if (hasXdgPosition && hasXdgSize) {
            geometry.logical = xdgLogical;
        } else {
            // Without xdg-output the logical size follows from the whole-number scale: 3840x2160
            // at scale 2 becomes 1920x1080. The lower bound of 1 keeps a zero or negative factor
            // out of the division.
            const int divisor = std::max(scale, 1);
            geometry.logical = Rect(x, y, x + geometry.physicalWidth / divisor, y + geometry.physicalHeight / divisor);
        }
        return geometry;
    }
};

// The unused events have empty handlers because libwayland aborts when an event arrives for a null
// one.
const wl_output_listener kOutputListener{
    .geometry = [](void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t, std::int32_t, std::int32_t,
                   const char*, const char*, std::int32_t transform) {
        auto* output = static_cast<Output*>(data);
        output->x = x;
        output->y = y;
        output->transform = transform;
    },
    .mode = [](void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
        // A compositor may also list modes that are not in use; only the current one gives the
        // size.
        if (!(flags & WL_OUTPUT_MODE_CURRENT))
            return;
        auto* output = static_cast<Output*>(data);
        output->modeWidth = width;
        output->modeHeight = height;
    },
    .done = [](void*, wl_output*) {},
    .scale = [](void* data, wl_output*, std::int32_t factor) { static_cast<Output*>(data)->scale = factor; },
    .name = [](void*, wl_output*, const char*) {},
    .description = [](void*, wl_output*, const char*) {},
};

const zxdg_output_v1_listener kXdgOutputListener{
    .logical_position =
        [](void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y) {
            auto* output = static_cast<Output*>(data);
            // Position and size may come in either order, so each handler keeps what the other
            // stored. A size of 1280x720 followed by position (1920, 0) gives (1920, 0) to (3200,
            // 720), and so does the reverse order.
            const int width = output->xdgLogical.Width();
            const int height = output->xdgLogical.Height();
            output->xdgLogical = Rect(x, y, x + width, y + height);
            output->hasXdgPosition = true;
        },
    .logical_size =
        [](void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
            auto* output = static_cast<Output*>(data);
            output->xdgLogical.Right = output->xdgLogical.Left + width;
            output->xdgLogical.Bottom = output->xdgLogical.Top + height;
            output->hasXdgSize = true;
        },
    .done = [](void*, zxdg_output_v1*) {},
    .name = [](void*, zxdg_output_v1*, const char*) {},
    .description = [](void*, zxdg_output_v1*, const char*) {},
};

// One shared-memory buffer the compositor copies into, kept from tick to
// tick while the copies keep their size.
struct ShmBuffer {
    // -1 means none, since 0 is a valid descriptor.
    int fd = -1;
    void* data = nullptr;
    std::size_t size = 0;
    wl_shm_pool* pool = nullptr;
    wl_buffer* buffer = nullptr;
    std::uint32_t format = 0, width = 0, height = 0, stride = 0;

    ~ShmBuffer() { release(); }

    // The compositor accepts only a buffer that matches its offer in all four values. False also
    // while no buffer exists, so the first copy creates one.
    bool fits(std::uint32_t wantedFormat, std::uint32_t wantedWidth, std::uint32_t wantedHeight,
              std::uint32_t wantedStride) const
    {
        return buffer && format == wantedFormat && width == wantedWidth && height == wantedHeight &&
               stride == wantedStride;
    }

    // Makes an anonymous memory file, maps it here and hands its descriptor to the compositor, so
    // both sides see the same bytes. After a failure the object is empty again.
    bool create(wl_shm* shm, std::uint32_t wantedFormat, std::uint32_t wantedWidth, std::uint32_t wantedHeight,
                std::uint32_t wantedStride)
    {
        release();
        // Widened before multiplying, so the product is not cut to 32 bits. A 96x96 copy with a
        // stride of 384 takes 36864 bytes.
        size = static_cast<std::size_t>(wantedStride) * wantedHeight;
        fd = ::memfd_create("tintomat-screencopy", MFD_CLOEXEC);
        // A new memory file is empty; without a size, touching the mapping would raise a bus
        // error.
        if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) {
            release();
            return false;
        }
        data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (data == MAP_FAILED) {
            // MAP_FAILED is not null, and release() would try to unmap it.
            data = nullptr;
            release();
            return false;
        }
        pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, static_cast<std::int32_t>(wantedWidth),
                                           static_cast<std::int32_t>(wantedHeight),
                                           static_cast<std::int32_t>(wantedStride), wantedFormat);
        format = wantedFormat;
        width = wantedWidth;
        height = wantedHeight;
        stride = wantedStride;
        return true;
    }

    // Resets each handle after freeing it, so it may run repeatedly: ~Connection() calls it and
    // ~ShmBuffer() does so again. The size is cleared last because munmap needs it.
    void release()
    {
        if (buffer)
            wl_buffer_destroy(buffer);
        if (pool)
            wl_shm_pool_destroy(pool);
        if (data)
            ::munmap(data, size);
        if (fd >= 0)
            ::close(fd);
        buffer = nullptr;
        pool = nullptr;
        data = nullptr;
        fd = -1;
        size = 0;
    }
};

// Reads one pixel of a wl_shm buffer; false for a format this backend does
// not know. Both orders are 32-bit words in the machine's byte order.
bool colourOf(std::uint32_t format, const std::uint8_t* at, TColor& colour)
{
    std::uint32_t word = 0;
    // Copied because a byte pointer promises no alignment for a 32-bit read. The word 0x00FF8000
    // is red 255, green 128, blue 0 in the XRGB order, and red 0, green 128, blue 255 in the XBGR
    // order. The top byte is ignored in both.
    std::memcpy(&word, at, sizeof word);
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        colour = RGB(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                     static_cast<int>(word & 0xFF));
        return true;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        colour = RGB(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                     static_cast<int>((word >> 16) & 0xFF));
        return true;
    default:
        return false;
    }
}

// Collects what the events of one frame say. It lives on the stack of copy(), so the frame must be
// destroyed before it goes out of scope.
struct FrameCopy {
    std::uint32_t format = 0, width = 0, height = 0, stride = 0;
    bool shmOffered = false, buffersTold = false, ready = false, failed = false;
    std::uint32_t flags = 0;
    timespec presented{};
};

const zwlr_screencopy_frame_v1_listener kFrameListener{
    .buffer =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
           std::uint32_t stride) {
            auto* copy = static_cast<FrameCopy*>(data);
            copy->format = format;
            copy->width = width;
            copy->height = height;
            copy->stride = stride;
            copy->shmOffered = true;
        },
    .flags = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) { static_cast<FrameCopy*>(data)->flags = flags; },
    .ready =
        [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t secondsHigh, std::uint32_t secondsLow,
           std::uint32_t nanoseconds) {
            auto* copy = static_cast<FrameCopy*>(data);
            // The seconds come in two 32-bit halves. The high one is widened first, as shifting a
            // 32-bit value by 32 is undefined: high 1 and low 5 make 4294967301.
            copy->presented.tv_sec = static_cast<time_t>((static_cast<std::uint64_t>(secondsHigh) << 32) | secondsLow);
            copy->presented.tv_nsec = static_cast<long>(nanoseconds);
            copy->ready = true;
        },
    .failed = [](void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameCopy*>(data)->failed = true; },
    .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {},
    .buffer_done = [](void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameCopy*>(data)->buffersTold = true; },
};

std::chrono::nanoseconds sinceOnMonotonicClock(const timespec& then)
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond part may be negative and the sum evens it out: from 10 s 900000000 ns to 12 s
    // 100000000 ns is 2 s less 800000000 ns, or 1.2 s.
    return std::chrono::seconds(now.tv_sec - then.tv_sec) + std::chrono::nanoseconds(now.tv_nsec - then.tv_nsec);
}

TRect unionOf(const TRect& a, const TRect& b)
{
    return Rect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                std::max(a.Bottom, b.Bottom));
}

// Right and bottom edges are exclusive, as in the loops below, so equal rectangles cover each
// other.
bool covers(const TRect& outer, const TRect& inner)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

} // namespace

// Where the pointer was last seen in one of the program's windows, in that
// window's own coordinates. While a button is held, the pressed window keeps
// getting the moves, also outside it.
struct WlrootsScreenCapture::PointerTracker : QObject {
    // Turns null by itself when the window is destroyed, which is why locateWindow() and hotSpot()
    // test it.
    QPointer<QWindow> window;
    QPointF position;
    // Kept with its fraction, because hotSpot() needs the part that sway cuts off.
    QPointF pressPosition;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseMove || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
            // Installed on the application, the filter sees the events of all kinds of objects.
            // Widgets get mouse events too, and the cast leaves only those sent to a window.
            if (auto* pressed = qobject_cast<QWindow*>(watched)) {
                window = pressed;
                position = static_cast<QMouseEvent*>(event)->scenePosition();
                if (type == QEvent::MouseButtonPress)
                    pressPosition = position;
            }
        }
        // Only watches: false lets the event go on to its receiver.
        return false;
    }
};

// Owns the display connection and the objects bound on it. Its address is the registry listener's
// data, so it is created on the heap and never moved.
struct WlrootsScreenCapture::Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::uint32_t screencopyVersion = 0;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    ShmBuffer buffer;

    ~Connection()
    {
        // Released by hand because the members' own destructors run only after this body, when the
        // display would already be disconnected.
        buffer.release();
        outputs.clear();
        if (xdgOutputs)
            zxdg_output_manager_v1_destroy(xdgOutputs);
        if (screencopy)
            zwlr_screencopy_manager_v1_destroy(screencopy);
        if (shm)
            wl_shm_destroy(shm);
        if (registry)
            wl_registry_destroy(registry);
        if (display)
            wl_display_disconnect(display);
    }

    // A display error in libwayland is permanent, so a broken connection can only be replaced.
    bool broken() const { return wl_display_get_error(display) != 0; }

    // Called both when an output appears and when the manager does, since the registry may
    // announce them in either order. The second condition keeps it to one xdg-output for each
    // output.
    void watchXdgOutput(Output& output)
    {
        if (!xdgOutputs || output.xdgOutput)
            return;
        output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output.output);
        zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
    }

    void addGlobal(std::uint32_t name, const char* interface, std::uint32_t version)
    {
        if (std::strcmp(interface, wl_output_interface.name) == 0) {
            auto output = std::make_unique<Output>();
            output->name = name;
            output->output = static_cast<wl_output*>(
                wl_registry_bind(registry, name, &wl_output_interface, std::min(version, kOutputVersion)));
            // The raw pointer stays valid when the unique_ptr is moved into the vector below.
            wl_output_add_listener(output->output, &kOutputListener, output.get());
            watchXdgOutput(*output);
            outputs.push_back(std::move(output));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
            shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
        } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
            screencopyVersion = std::min(version, kScreencopyVersion);
            screencopy = static_cast<zwlr_screencopy_manager_v1*>(
                wl_registry_bind(registry, name, &zwlr_screencopy_manager_v1_interface, screencopyVersion));
        } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
            xdgOutputs = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
                registry, name, &zxdg_output_manager_v1_interface, std::min(version, kXdgOutputVersion)));
            // Catches up on the outputs that were announced before the manager.
            for (const auto& output : outputs)
                watchXdgOutput(*output);
        }
    }

    // An output unplugged while a copy is dispatched is only marked: the
    // copy's loop over the outputs must not lose its place. It is dropped
    // at the next session's start.
    void removeGlobal(std::uint32_t name)
    {
        for (const auto& output : outputs) {
            if (output->name == name)
                output->gone = true;
        }
    }

    // Destroys the marked outputs, so it must not run while anything iterates over them or holds a
    // reference to one.
    void dropGoneOutputs()
    {
        std::erase_if(outputs, [](const std::unique_ptr<Output>& output) { return output->gone; });
    }

    static std::unique_ptr<Connection> open()
    {
        // Null picks the display that WAYLAND_DISPLAY names, or the default one.
        wl_display* display = wl_display_connect(nullptr);
        if (!display)
            return nullptr;
        auto connection = std::make_unique<Connection>();
        // Handed over at once, so that each later return disconnects the display.
        connection->display = display;
        static const wl_registry_listener listener{
            .global =
                [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
                    static_cast<Connection*>(data)->addGlobal(name, interface, version);
                },
            .global_remove = [](void* data, wl_registry*,
                                std::uint32_t name) { static_cast<Connection*>(data)->removeGlobal(name); },
        };
        connection->registry = wl_display_get_registry(display);
        // Must be set before the first dispatch, or the announced globals would be lost.
        wl_registry_add_listener(connection->registry, &listener, connection.get());
        // The first round trip lists the globals, the second the outputs'
        // own events.
        if (!roundTrip(display) || !roundTrip(display) || !connection->screencopy || !connection->shm)
            return nullptr;
        return connection;
    }

    std::vector<OutputGeometry> geometries() const
    {
        std::vector<OutputGeometry> all;
        for (const auto& output : outputs) {
            if (!output->gone)
                all.push_back(output->geometry());
        }
        return all;
    }

    // Refused means the compositor sent failed. NoFrame covers a timeout as well as a broken
    // connection. Unsupported means no usable pixel format or no buffer for it.
    enum class CopyResult { Done, Refused, NoFrame, Unsupported };

    // Copies a logical region of one output into pixels of width x height.
    CopyResult copy(const Output& output, const TRect& region, std::vector<TColor>& pixels, int& width, int& height,
                    timespec& presented)
    {
        FrameCopy state;
        // The 0 leaves the pointer's image out of the copy, so that it does not cover the pixels
        // being read.
        zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
            screencopy, 0, output.output, region.Left, region.Top, region.Width(), region.Height());
        zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
        // From version 3 on, buffer_done ends the list of offers. Older versions send only the
        // shared-memory offer, which then has to end the wait itself.
        const bool toldAll = screencopyVersion >= 3;
        // Wrapped in a lambda so that every early return still passes the frame's destruction
        // below.
        const CopyResult result = [&] {
            if (!dispatchUntil(
                    display, [&] { return state.failed || (toldAll ? state.buffersTold : state.shmOffered); },
                    kCopyTimeoutMs))
                return CopyResult::NoFrame;
            if (state.failed)
                return CopyResult::Refused;
            TColor probe = 0;
            const std::uint8_t zero[4] = {};
            // The probe's colour is thrown away; the call only tells whether the format is known
            // before the compositor is asked to copy. Four bytes are read per pixel, so a width of
            // 96 needs a stride of at least 384.
            if (!state.shmOffered || !colourOf(state.format, zero, probe) || state.stride < 4 * state.width)
                return CopyResult::Unsupported;
            if (!buffer.fits(state.format, state.width, state.height, state.stride) &&
                !buffer.create(shm, state.format, state.width, state.height, state.stride))
                return CopyResult::Unsupported;
            zwlr_screencopy_frame_v1_copy(frame, buffer.buffer);
            if (!dispatchUntil(display, [&] { return state.ready || state.failed; }, kCopyTimeoutMs))
                return CopyResult::NoFrame;
            if (state.failed)
                return CopyResult::Refused;
            // The size comes from the compositor's offer and counts the output's own pixels: at
            // scale 2, a region 48 logical pixels wide arrives 96 wide.
            width = static_cast<int>(state.width);
            height = static_cast<int>(state.height);
            pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
            const bool upsideDown = state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
            const auto* bytes = static_cast<const std::uint8_t*>(buffer.data);
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* line = bytes + static_cast<std::size_t>(upsideDown ? height - 1 - y : y) * state.stride;
                for (int x = 0; x < width; ++x)
                    colourOf(state.format, line + 4 * x, pixels[static_cast<std::size_t>(y * width + x)]);
            }
            presented = state.presented;
            return CopyResult::Done;
        }();
        // No event can reach the local state after this.
        zwlr_screencopy_frame_v1_destroy(frame);
        return result;
    }
};

std::shared_ptr<WlrootsScreenCapture> WlrootsScreenCapture::open()
{
    std::unique_ptr<Connection> connection = Connection::open();
    if (!connection)
        return nullptr;
    // The constructor is private, so make_shared cannot call it.
    return std::shared_ptr<WlrootsScreenCapture>(new WlrootsScreenCapture(std::move(connection)));
}

WlrootsScreenCapture::WlrootsScreenCapture(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), pointer_(std::make_unique<PointerTracker>())
{
    // Installed from construction on, so a press that comes before start() is recorded too.
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(pointer_.get());
}

// Defaulted here because the header only declares Connection and PointerTracker, and unique_ptr
// needs their full types. Destroying the tracker also takes it off the application.
WlrootsScreenCapture::~WlrootsScreenCapture() = default;

// Drops the copy along with the session, so read() refuses until start() has succeeded again.
void WlrootsScreenCapture::fail(const char* text)
{
    status_ = Status::Failed;
    failureText_ = screenUnreadableText(text);
    tickStarted_ = false;
    copied_.clear();
}

bool WlrootsScreenCapture::connect()
{
    // The round trip shows that the compositor still answers, and it also takes in output changes
    // that arrived since the last session.
    if (connection_ && !connection_->broken())
        return roundTrip(connection_->display) || (fail(kConnectionLost), false);
    connection_ = Connection::open();
    if (!connection_) {
        fail(kNoCompositor);
        return false;
    }
    return true;
}

// Needs a window and an answer from sway. The tree is asked for once per start(), so
// windowContent_ stays as it was then for the whole session.
bool WlrootsScreenCapture::locateWindow()
{
    if (!pointer_->window) {
        // Made after the press: the press went to the window that has the
        // focus now, and Qt still knows where in it.
        pointer_->window = QGuiApplication::focusWindow();
        if (pointer_->window) {
            pointer_->position = pointer_->window->mapFromGlobal(QCursor::pos().toPointF());
            pointer_->pressPosition = pointer_->position;
        }
    }
    QWindow* window = pointer_->window;
    // sway puts the path of its IPC socket here. Without it nobody can tell where the window lies.
    const QByteArray socket = qgetenv("SWAYSOCK");
    if (!window || socket.isEmpty()) {
        fail(kNoPointer);
        return false;
    }
    const std::optional<std::string> tree = SwayTree::request(socket.toStdString(), kTreeTimeoutMs);
    // The window is picked out by process id and title.
    const std::optional<TRect> content =
        tree ? SwayTree::contentRect(*tree, QCoreApplication::applicationPid(), window->title().toStdString())
             : std::nullopt;
    if (!content) {
        // A tree that lacks the window gets a different text from a sway that does not answer.
        fail(tree ? kWindowUnknown : kNoPointer);
        return false;
    }
    windowContent_ = *content;
    return true;
}

// Finishes the whole setup before it returns, so the status is then Ready or Failed.
void WlrootsScreenCapture::start()
{
    status_ = Status::Pending;
    failureText_.clear();
    tickStarted_ = false;
    copied_.clear();
    if (!connect())
        return;
    // Comes after connect(), whose round trip may just have marked outputs as gone, and before any
    // copy loops over them.
    connection_->dropGoneOutputs();
    if (locateWindow())
        status_ = Status::Ready;
}

// Keeps the connection and the status; the next start() reuses the connection if it still works.
void WlrootsScreenCapture::stop()
{
    tickStarted_ = false;
    copied_.clear();
}

ScreenCapture::Status WlrootsScreenCapture::status() { return status_; }

String WlrootsScreenCapture::failureText() const { return failureText_; }

TPoint WlrootsScreenCapture::hotSpot()
{
    // Each tick asks for the hot spot first; its reads then share one copy.
    tickStarted_ = false;
    copied_.clear();
    const QWindow* window = pointer_->window;
    // Returns the last known point and leaves the tick unstarted, so a read would not be widened
    // around a stale hot spot.
    if (status_ != Status::Ready || !window)
        return tickHotSpot_;
    // Qt's window coordinates are the surface's divided by Qt's own scale
    // factor; sway gives the surface's size in layout pixels.
    const double scaleX = window->width() > 0 ? static_cast<double>(windowContent_.Width()) / window->width() : 1.0;
    const double scaleY = window->height() > 0 ? static_cast<double>(windowContent_.Height()) / window->height() : 1.0;
    // sway 1.7 counts a drag's positions from the press position cut to
    // whole pixels, and from the window's unrounded place, which lies half a
    // pixel left of where it draws a window it centred over an odd width.
    // Adding back the cut part and taking the nearest pixel gives the one
    // the pointer is on.
    const QPointF press = pointer_->pressPosition;
    const double cutX = press.x() - std::trunc(press.x());
    const double cutY = press.y() - std::trunc(press.y());
    // With the content's left edge at 100, scale 1, a press at 10.6 and the pointer now at 30.0,
    // this is 100 + 30.0 + 0.6 + 0.5 = 131.1, which lies in pixel 131.
    const double layoutX = windowContent_.Left + (pointer_->position.x() + cutX) * scaleX + 0.5;
    const double layoutY = windowContent_.Top + (pointer_->position.y() + cutY) * scaleY + 0.5;
    // Where no screen point is found, the layout position itself serves. It is floored because a
    // plain cast rounds towards zero and would turn -0.4 into 0 instead of -1.
    tickHotSpot_ = screenPointOf(connection_->geometries(), layoutX, layoutY)
                       .value_or(TPoint{static_cast<int>(std::floor(layoutX)), static_cast<int>(std::floor(layoutY))});
    tickStarted_ = true;
    return tickHotSpot_;
}

// Works in any status as long as a connection exists; otherwise the list is empty.
std::vector<TRect> WlrootsScreenCapture::monitors()
{
    std::vector<TRect> screens;
    if (connection_) {
        for (const OutputGeometry& output : connection_->geometries())
            screens.push_back(output.screenRect());
    }
    return screens;
}

bool WlrootsScreenCapture::copyAround(const TRect& rect)
{
    TRect wanted = rect;
    // A hot spot of (500, 300) widens the copy to at least (452, 252) to (548, 348), which is
    // 96x96. Outside a tick only the asked rectangle is copied.
    if (tickStarted_)
        wanted = unionOf(wanted, Rect(tickHotSpot_.X - kTickReach, tickHotSpot_.Y - kTickReach,
                                      tickHotSpot_.X + kTickReach, tickHotSpot_.Y + kTickReach));
    // Places that no output covers stay black.
    std::vector<TColor> pixels(static_cast<std::size_t>(wanted.Width()) * static_cast<std::size_t>(wanted.Height()),
                               clBlack);
    // The area may straddle several outputs, and each fills in its own part.
    for (const auto& output : connection_->outputs) {
        if (output->gone)
            continue;
        const std::optional<OutputRegion> region = regionOn(output->geometry(), wanted);
        if (!region)
            continue;
        // Tested only once the output is known to be needed, so a rotated monitor elsewhere does
        // not end the session.
        if (output->rotated()) {
            fail(kUnsupportedOutput);
            return false;
        }
        std::vector<TColor> copy;
        int width = 0;
        int height = 0;
        timespec presented{};
        switch (connection_->copy(*output, region->logical, copy, width, height, presented)) {
        case Connection::CopyResult::Done:
            break;
        case Connection::CopyResult::Refused:
            fail(kCopyRefused);
            return false;
        case Connection::CopyResult::NoFrame:
            fail(connection_->broken() ? kConnectionLost : kNoFrame);
            return false;
        case Connection::CopyResult::Unsupported:
            fail(kUnsupportedOutput);
            return false;
        }
        // When several outputs take part, the last one copied sets the age.
        lastFrameAge_ = sinceOnMonotonicClock(presented);
        const TRect onScreen = output->geometry().screenRect();
        for (int y = 0; y < height; ++y) {
            const int screenY = region->screenOrigin.Y + y;
            for (int x = 0; x < width; ++x) {
                const int screenX = region->screenOrigin.X + x;
                // The copied block may reach beyond the wanted area or the output's edge. Without
                // this test the index below could fall outside the array or land in another row.
                if (screenX < wanted.Left || screenX >= wanted.Right || screenY < wanted.Top ||
                    screenY >= wanted.Bottom || screenX >= onScreen.Right || screenY >= onScreen.Bottom)
                    continue;
                pixels[static_cast<std::size_t>((screenY - wanted.Top) * wanted.Width() + (screenX - wanted.Left))] =
                    copy[static_cast<std::size_t>(y * width + x)];
            }
        }
    }
    // Stored only after every output has succeeded, so a half-filled copy is never served.
    copiedRect_ = wanted;
    copied_ = std::move(pixels);
    return true;
}

bool WlrootsScreenCapture::read(const TRect& rect, std::vector<TColor>& pixels)
{
    if (status_ != Status::Ready || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // Emptiness is tested first because copiedRect_ keeps its old value after the copy is cleared.
    // A rectangle outside the copy replaces it with a new one.
    if ((copied_.empty() || !covers(copiedRect_, rect)) && !copyAround(rect))
        return false;
    pixels.resize(static_cast<std::size_t>(rect.Width()) * static_cast<std::size_t>(rect.Height()));
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        // With a copy from (452, 252) that is 96 wide, the pixel (516, 316) lies at 64 * 96 + 64 =
        // 6208.
        const TColor* from = copied_.data() + static_cast<std::size_t>((y - copiedRect_.Top) * copiedRect_.Width() +
                                                                      (rect.Left - copiedRect_.Left));
        std::copy(from, from + rect.Width(), pixels.begin() + static_cast<std::ptrdiff_t>((y - rect.Top) * rect.Width()));
    }
    return true;
}

// Zero until the first copy; a read served from an existing copy leaves it unchanged.
std::chrono::nanoseconds WlrootsScreenCapture::lastFrameAge() const { return lastFrameAge_; }
