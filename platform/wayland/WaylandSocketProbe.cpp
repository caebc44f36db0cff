/*
 * Tests a display by connecting to its Unix socket and closing the connection at once, without
 * speaking any of the Wayland protocol.
 */
#include "wayland/WaylandSocketProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

} // namespace

bool wayland::DisplayAnswers(const std::string& display)
{
    const std::string path = socketPath(display);
    sockaddr_un address{};
    // The path must leave room for the closing null, which is copied too: a 108-byte sun_path
    // takes at most 107 characters.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}
