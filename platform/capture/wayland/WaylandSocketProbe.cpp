#include "WaylandSocketProbe.h"

#include <wayland-client.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

std::string socketPath(const std::string& display)
{
    if (display.starts_with('/'))
        return display;
    const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
    if (!runtimeDir || !*runtimeDir)
        return {};
    return std::string(runtimeDir) + "/" + display;
}

// A compositor answers a round trip in milliseconds; one that has not in a
// second is taken for hung.
constexpr std::chrono::milliseconds kAnswerTimeout{1000};

void noteDone(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }

constexpr wl_callback_listener kDoneListener{noteDone};

// Waits for the sync's answer with a deadline: libwayland's own round trip
// waits for ever.
bool answersSync(wl_display* display)
{
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    if (!callback)
        return false;
    wl_callback_add_listener(callback, &kDoneListener, &done);
    const auto deadline = std::chrono::steady_clock::now() + kAnswerTimeout;
    while (!done && wl_display_get_error(display) == 0) {
        if (wl_display_prepare_read(display) != 0) {
            wl_display_dispatch_pending(display);
            continue;
        }
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{wl_display_get_fd(display), POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&readable, 1, static_cast<int>(left.count())) : 0;
        if (ready <= 0) {
            wl_display_cancel_read(display);
            if (ready < 0 && errno == EINTR)
                continue;
            break;
        }
        if (wl_display_read_events(display) < 0)
            break;
        wl_display_dispatch_pending(display);
    }
    wl_callback_destroy(callback);
    return done;
}

// The socket connected by hand, not through wl_display_connect, which
// would take WAYLAND_SOCKET, meant for Qt's connection, for itself.
int connectedSocket(const std::string& display)
{
    const std::string path = socketPath(display);
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool wayland::DisplayAnswers(const std::string& display)
{
    const int fd = connectedSocket(display);
    if (fd < 0)
        return false;
    // The connection owns the socket from here on.
    wl_display* connection = wl_display_connect_to_fd(fd);
    if (!connection) {
        close(fd);
        return false;
    }
    const bool answers = answersSync(connection);
    wl_display_disconnect(connection);
    return answers;
}
