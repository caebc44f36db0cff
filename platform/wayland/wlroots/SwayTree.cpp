/*
 * Finds where a window lies by asking sway over its IPC socket. request() sends a GET_TREE message
 * without payload and reads the header and then the payload of the answer; contentRect() parses
 * such a text, gathers the process's windows from the whole tree and picks one by title. The two
 * share no state, so a tree from elsewhere can be searched as well.
 */
#include "SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// The i3 IPC framing: the magic, the payload's length and the message type,
// both in the host's byte order.
constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kGetTree = 4;
// Six bytes of magic, which has no closing null, and two numbers of four bytes make 14.
constexpr std::size_t kHeaderSize = sizeof kMagic + 2 * sizeof(std::uint32_t);

struct Candidate {
    TRect content;
    bool titleMatches = false;
};

void collectWindows(const QJsonObject& node, long long pid, const QString& title, std::vector<Candidate>& found)
{
    // A node without a pid reads as -1, so plain containers match no real process.
    if (node.value("pid").toInteger(-1) == pid) {
        const QJsonObject rect = node.value("rect").toObject();
        const QJsonObject content = node.value("window_rect").toObject();
        // window_rect is relative to the container's rect.
        const int left = rect.value("x").toInt() + content.value("x").toInt();
        const int top = rect.value("y").toInt() + content.value("y").toInt();
        // With rect at 100, 50 and window_rect at 2, 20 sized 800 by 600, the content runs from
        // 102, 70 to 902, 670.
        found.push_back({Rect(left, top, left + content.value("width").toInt(), top + content.value("height").toInt()),
                         node.value("name").toString() == title});
    }
    for (const char* children : {"nodes", "floating_nodes"}) {
        for (const QJsonValue child : node.value(children).toArray())
            collectWindows(child.toObject(), pid, title, found);
    }
}

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

using Clock = std::chrono::steady_clock;

// Waits for the socket to be ready for events; false at the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    // Counted from the deadline each time, so that repeated waits do not add up. Less than a whole
    // millisecond rounds to 0 and counts as too late.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
        return false;
    pollfd waiting{fd, events, 0};
    // An error or a hang-up also wakes poll; the recv() that follows in receive() then tells.
    return ::poll(&waiting, 1, static_cast<int>(left)) == 1;
}

bool receive(int fd, char* into, std::size_t size, Clock::time_point deadline)
{
    while (size > 0) {
        if (!waitFor(fd, POLLIN, deadline))
            return false;
        const ssize_t got = ::recv(fd, into, size, 0);
        // 0 means that the other side closed before all the bytes came.
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::optional<TRect> SwayTree::contentRect(const std::string& treeJson, long long pid, const std::string& title)
{
    const QJsonDocument tree = QJsonDocument::fromJson(QByteArray::fromStdString(treeJson));
    std::vector<Candidate> windows;
    collectWindows(tree.object(), pid, QString::fromStdString(title), windows);
    for (const Candidate& window : windows) {
        if (window.titleMatches)
            return window.content;
    }
    // Two windows with other titles leave the choice open and give none.
    if (windows.size() == 1)
        return windows.front().content;
    return std::nullopt;
}

std::optional<std::string> SwayTree::request(const std::string& socketPath, int timeoutMs)
{
    sockaddr_un address{};
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0 || ::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    // One deadline covers both reads, the header's and the payload's.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);

    char header[kHeaderSize];
    const std::uint32_t noPayload = 0;
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &noPayload, sizeof noPayload);
    std::memcpy(header + sizeof kMagic + sizeof noPayload, &kGetTree, sizeof kGetTree);
    // MSG_NOSIGNAL turns a closed connection into an error here instead of a SIGPIPE that would
    // end the program.
    if (::send(socket.fd(), header, sizeof header, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof header))
        return std::nullopt;

    if (!receive(socket.fd(), header, sizeof header, deadline) || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    std::uint32_t length = 0;
    std::memcpy(&length, header + sizeof kMagic, sizeof length);
    std::string payload(length, '\0');
    if (!receive(socket.fd(), payload.data(), payload.size(), deadline))
        return std::nullopt;
    return payload;
}
