/*
 * Sends sway one tree request and hands the reply to a callback from the event loop. The
 * constructor connects and sends through sendRequest, then a notifier calls readable whenever
 * bytes arrive, and SwayIpcReply collects them until it is done or broken. Both outcomes, and a
 * failed start, end in answer, which calls the callback at most once.
 */
#include "SwayTreeRequest.h"

#include "WlrootsLog.h"

#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr std::uint32_t kGetTree = 4;

// A connected, non-blocking socket to sway with the request sent; none when
// that fails. A local socket takes a request this small at once.
FileDescriptor sendRequest(const std::string& socketPath)
{
    sockaddr_un address{};
    // The path must leave room for its closing zero, which the copy below includes.
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        qCWarning(lcCaptureWlroots) << "SWAYSOCK is no socket path:" << socketPath.size() << "characters";
        return {};
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    // Non-blocking from the start, so that a connect sway cannot take at once fails instead of
    // holding up the GUI thread.
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.valid() ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        qCWarning(lcCaptureWlroots) << "Cannot connect to sway's IPC socket:" << std::strerror(errno);
        return {};
    }
    // 6 bytes of magic, 4 of length and 4 of type fill the 14 exactly; they are copied one by one,
    // as a struct could have padding.
    char header[SwayIpcReply::kHeaderSize];
    const std::uint32_t noPayload = 0;
    std::memcpy(header, kMagic, sizeof kMagic);
    std::memcpy(header + sizeof kMagic, &noPayload, sizeof noPayload);
    std::memcpy(header + sizeof kMagic + sizeof noPayload, &kGetTree, sizeof kGetTree);
    // A partly sent header counts as a failure too. MSG_NOSIGNAL turns a closed connection into an
    // error instead of a SIGPIPE that would end the program.
    if (::send(socket.get(), header, sizeof header, MSG_NOSIGNAL | MSG_DONTWAIT) !=
        static_cast<ssize_t>(sizeof header)) {
        qCWarning(lcCaptureWlroots) << "Cannot send sway the tree request:" << std::strerror(errno);
        return {};
    }
    return socket;
}

} // namespace

SwayTreeRequest::SwayTreeRequest(const std::string& socketPath, Answer answered) : answered_(std::move(answered))
{
    socket_ = sendRequest(socketPath);
    if (!socket_.valid()) {
        // Put off to the event loop, so the owner has its finished object before the answer comes.
        // The timer is tied to no object; once the request is destroyed, alive_ is gone, the lock
        // fails and this is not touched.
        QTimer::singleShot(0, [this, alive = std::weak_ptr<bool>(alive_)] {
            if (alive.lock())
                answer(std::nullopt);
        });
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(socket_.get(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readable(); });
}

SwayTreeRequest::~SwayTreeRequest()
{
    // The notifier goes before the socket it watches.
    notifier_.reset();
}

void SwayTreeRequest::readable()
{
    // After More the notifier stays on, and the next bytes bring another call.
    switch (reply_.readFrom(socket_.get())) {
    case SwayIpcReply::Progress::More:
        return;
    case SwayIpcReply::Progress::Done:
        answer(reply_.payload());
        return;
    case SwayIpcReply::Progress::Broken:
        qCWarning(lcCaptureWlroots) << reply_.brokenBecause().c_str();
        answer(std::nullopt);
        return;
    }
}

// The request is done: no more reading, and the owner may drop it from
// within answered.
void SwayTreeRequest::answer(std::optional<std::string> tree)
{
    // A closed connection keeps the socket readable, so the notifier would go on firing.
    if (notifier_)
        notifier_->setEnabled(false);
    // Moved into a local first, so the function outlives this object if the callback destroys it,
    // and a second call finds nothing to run. No member may be used after the callback, here or in
    // readable.
    if (Answer answered = std::exchange(answered_, nullptr))
        answered(std::move(tree));
}
