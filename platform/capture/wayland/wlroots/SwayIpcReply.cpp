/*
 * Assembles one reply over as many readFrom calls as the socket needs. headerRead_ and the
 * payload's size mark how far it has come, so each call resumes where the last one stopped: first
 * the header, then the payload up to length_. A failure is kept in brokenBecause_ and ends later
 * calls at once.
 */
#include "SwayIpcReply.h"

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr char kMagic[] = {'i', '3', '-', 'i', 'p', 'c'};
// What one read takes at most, so that the payload grows in steps.
constexpr std::size_t kChunk = 64 * 1024;

} // namespace

SwayIpcReply::Progress SwayIpcReply::broken(std::string why)
{
    brokenBecause_ = std::move(why);
    return Progress::Broken;
}

SwayIpcReply::Progress SwayIpcReply::readFrom(int fd)
{
    if (!brokenBecause_.empty())
        return Progress::Broken;
    for (;;) {
        const bool inHeader = headerRead_ < kHeaderSize;
        // Also ends a reply of length 0 right after its header, and a further call after Done
        // reads nothing.
        if (!inHeader && payload_.size() == length_)
            return Progress::Done;
        // A payload of 100000 bytes is asked for as 65536 and then at most 34464.
        const std::size_t wanted =
            inHeader ? kHeaderSize - headerRead_ : std::min<std::size_t>(kChunk, length_ - payload_.size());
        const std::size_t before = payload_.size();
        if (!inHeader)
            payload_.resize(before + wanted);
        const ssize_t got = ::recv(fd, inHeader ? header_ + headerRead_ : payload_.data() + before, wanted, MSG_DONTWAIT);
        // Cuts the string back to what arrived; an error's -1 counts as 0.
        if (!inHeader)
            payload_.resize(before + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return Progress::More;
        if (got < 0)
            return broken(std::string("reading sway's reply failed: ") + std::strerror(errno));
        if (got == 0)
            return broken("sway closed the connection before its reply was complete");
        if (!inHeader)
            continue;
        headerRead_ += static_cast<std::size_t>(got);
        if (headerRead_ < kHeaderSize)
            continue;
        if (std::memcmp(header_, kMagic, sizeof kMagic) != 0)
            return broken("sway's reply does not start with i3-ipc");
        // The length is bytes 6 to 9 of the header; the type in bytes 10 to 13 is not looked at.
        std::memcpy(&length_, header_ + sizeof kMagic, sizeof length_);
        if (length_ > kMaxPayload)
            return broken("sway's reply announces " + std::to_string(length_) + " bytes, more than a tree can be");
    }
}
