#pragma once

#include <cstdint>
#include <string>

// One reply of sway's IPC (the i3 protocol: the magic "i3-ipc", the
// payload's length and the message type, both in the host's byte order,
// then the payload), read from a non-blocking socket piece by piece as it
// comes. The length is the compositor's word, so it is checked before
// anything is allocated, and the payload grows only with the bytes that
// really arrive.
class SwayIpcReply {
public:
    // sway's trees are kilobytes; a reply this long is no tree.
    static constexpr std::uint32_t kMaxPayload = 8u << 20;
    static constexpr std::size_t kHeaderSize = 14;

    enum class Progress { More, Done, Broken };

    // Reads what the socket holds now, without waiting for more.
    Progress readFrom(int fd);

    const std::string& payload() const { return payload_; }
    // Why the reply broke off, in English, for the log.
    const std::string& brokenBecause() const { return brokenBecause_; }

private:
    Progress broken(std::string why);

    char header_[kHeaderSize] = {};
    std::size_t headerRead_ = 0;
    std::uint32_t length_ = 0;
    std::string payload_;
    std::string brokenBecause_;
};
