#pragma once

#include "SwayIpcReply.h"
#include "platform/capture/FileDescriptor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QSocketNotifier;

// One GET_TREE request to sway, answered from the event loop: the socket is
// non-blocking and watched, so the GUI thread never waits for sway.
class SwayTreeRequest {
public:
    using Answer = std::function<void(std::optional<std::string> tree)>;

    // Asks the sway instance listening on socketPath; answered gets the tree,
    // or none when sway cannot be reached or its reply breaks off, once and
    // always from the event loop, never from inside this constructor. It is
    // not called once the request is gone.
    SwayTreeRequest(const std::string& socketPath, Answer answered);
    ~SwayTreeRequest();
    SwayTreeRequest(const SwayTreeRequest&) = delete;
    SwayTreeRequest& operator=(const SwayTreeRequest&) = delete;

private:
    void readable();
    void answer(std::optional<std::string> tree);

    FileDescriptor socket_;
    std::unique_ptr<QSocketNotifier> notifier_;
    SwayIpcReply reply_;
    Answer answered_;
    // Tells a queued answer that the request is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
