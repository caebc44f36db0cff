/*
 * Connects to the compositor, binds the globals a screen copy needs and keeps a WaylandOutput for
 * each output announced. open() only queues and sends requests; the answers arrive in
 * readEvents(), which the socket notifier calls, and the listeners in Events pass them on to
 * addGlobal(), removeGlobal() and the count of round trips. The second round trip is started by
 * the answer to the first, and the connection is ready once both are answered. A failed read sets
 * broken_, which is not cleared again.
 */
#include "WaylandConnection.h"

#include "WaylandOutput.h"
#include "WlrootsLog.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QSocketNotifier>

#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Upper bounds: addGlobal() binds the lower of these and the announced version, so screencopy
// offered at 1 is bound at 1 and at 5 is bound at 3. Binding above the announced version is a
// protocol error.
constexpr std::uint32_t kScreencopyVersion = 3;
constexpr std::uint32_t kXdgOutputVersion = 2;
constexpr std::uint32_t kOutputVersion = 3;

} // namespace

struct WaylandConnection::Events {
    static constexpr wl_registry_listener kRegistry{
        .global =
            [](void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version) {
                static_cast<WaylandConnection*>(data)->addGlobal(name, interface, version);
            },
        .global_remove = [](void* data, wl_registry*,
                            std::uint32_t name) { static_cast<WaylandConnection*>(data)->removeGlobal(name); },
    };

    static constexpr wl_callback_listener kRoundTrip{
        .done =
            [](void* data, wl_callback* callback, std::uint32_t) {
                auto* connection = static_cast<WaylandConnection*>(data);
                // A callback fires once. The field is cleared before roundTrip() may fill it
                // again, or the destructor would destroy a dead proxy.
                wl_callback_destroy(callback);
                connection->roundTrip_ = nullptr;
                // The first answer lists the globals, the second the
                // outputs' own first events.
                if (++connection->answeredRoundTrips_ < 2)
                    connection->roundTrip();
            },
    };
};

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        qCWarning(lcCaptureWlroots) << "No Wayland compositor answers:" << std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection);
    connection->display_ = display;
    connection->registry_ = wl_display_get_registry(display);
    wl_registry_add_listener(connection->registry_, &Events::kRegistry, connection.get());
    // The compositor handles requests in order, so a sync sent after the registry request is
    // answered after the globals are listed.
    connection->roundTrip();
    connection->notifier_ = std::make_unique<QSocketNotifier>(wl_display_get_fd(display), QSocketNotifier::Read);
    QObject::connect(connection->notifier_.get(), &QSocketNotifier::activated,
                     [raw = connection.get()] { raw->readEvents(); });
    // The requests so far are only buffered and the notifier wakes only for incoming data, so
    // without this flush no answer would ever come.
    connection->flush();
    return connection;
}

WaylandConnection::~WaylandConnection()
{
    // The order matters: no more reads first, then the outputs, whose xdg-output objects go before
    // their manager, and the display last, because every other proxy needs it.
    notifier_.reset();
    outputs_.clear();
    if (roundTrip_)
        wl_callback_destroy(roundTrip_);
    if (xdgOutputs_)
        zxdg_output_manager_v1_destroy(xdgOutputs_);
    if (screencopy_)
        zwlr_screencopy_manager_v1_destroy(screencopy_);
    if (shm_)
        wl_shm_destroy(shm_);
    if (registry_)
        wl_registry_destroy(registry_);
    if (display_)
        wl_display_disconnect(display_);
}

bool WaylandConnection::broken() const { return broken_ || wl_display_get_error(display_) != 0; }

void WaylandConnection::flush()
{
    // EAGAIN means the socket is full: the rest stays buffered and goes out with a later flush,
    // such as the one after each batch in readEvents().
    if (!broken() && wl_display_flush(display_) < 0 && errno != EAGAIN)
        qCWarning(lcCaptureWlroots) << "Cannot send requests to the Wayland compositor:" << std::strerror(errno);
}

void WaylandConnection::roundTrip()
{
    roundTrip_ = wl_display_sync(display_);
    wl_callback_add_listener(roundTrip_, &Events::kRoundTrip, this);
}

// The socket has data: read it without waiting for more, dispatch what
// came, and tell the backend. Only this connection's own queue is read,
// and only here.
void WaylandConnection::readEvents()
{
    if (!broken()) {
        bool failed = false;
        // Preparing a read is refused while events are still queued, so those are dispatched
        // first. If that fails, the condition below stops before wl_display_read_events(), which
        // must not be called without a prepared read.
        while (!failed && wl_display_prepare_read(display_) != 0)
            failed = wl_display_dispatch_pending(display_) < 0;
        if (failed || wl_display_read_events(display_) < 0 || wl_display_dispatch_pending(display_) < 0) {
            const int error = wl_display_get_error(display_);
            qCWarning(lcCaptureWlroots) << "The connection to the Wayland compositor broke:"
                                        << std::strerror(error ? error : errno);
            broken_ = true;
        }
        flush();
    }
    // A closed socket stays readable, so the notifier would otherwise fire without end.
    if (broken())
        notifier_->setEnabled(false);
    if (afterEvents)
        afterEvents();
}

void WaylandConnection::addGlobal(std::uint32_t name, const char* interface, std::uint32_t version)
{
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto* bound = static_cast<wl_output*>(
            wl_registry_bind(registry_, name, &wl_output_interface, std::min(version, kOutputVersion)));
        outputs_.push_back(std::make_unique<WaylandOutput>(bound, name));
        // The manager may be announced before or after an output. If it is not there yet, this
        // call gets null and does nothing, and the loop below catches up when it comes.
        outputs_.back()->watchLogicalPlace(xdgOutputs_);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        shm_ = static_cast<wl_shm*>(wl_registry_bind(registry_, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0) {
        screencopyVersion_ = std::min(version, kScreencopyVersion);
        screencopy_ = static_cast<zwlr_screencopy_manager_v1*>(
            wl_registry_bind(registry_, name, &zwlr_screencopy_manager_v1_interface, screencopyVersion_));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        xdgOutputs_ = static_cast<zxdg_output_manager_v1*>(wl_registry_bind(
            registry_, name, &zxdg_output_manager_v1_interface, std::min(version, kXdgOutputVersion)));
        for (const auto& output : outputs_)
            output->watchLogicalPlace(xdgOutputs_);
    }
}

// Nothing holds on to an output between batches of events: copies in
// flight keep what they need of it themselves.
void WaylandConnection::removeGlobal(std::uint32_t name)
{
    // The removal of any global lands here. Names are unique within the registry, so one that
    // belongs to no output erases nothing.
    std::erase_if(outputs_, [name](const std::unique_ptr<WaylandOutput>& output) { return output->name() == name; });
}

std::vector<OutputGeometry> WaylandConnection::geometries() const
{
    std::vector<OutputGeometry> all;
    for (const auto& output : outputs_) {
        if (output->known())
            all.push_back(output->geometry());
    }
    return all;
}
