#pragma once

#include "FrameRegion.h"
#include "platform/capture/FileDescriptor.h"
#include "platform/Types.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct pw_buffer;
struct spa_buffer;
struct pw_core;
struct pw_registry;
struct pw_context;
struct pw_stream;
struct pw_thread_loop;
struct spa_hook;

// The PipeWire side of a granted screen cast: a connection on the file
// descriptor the portal opened, one stream per monitor node, all served by a
// thread loop of their own. Of each stream the newest frame is held mapped
// until a newer one replaces it, so a read takes just the pixels it needs;
// the GUI thread reads under a lock that the loop thread only takes to swap
// frames and cursor positions. Everything else is for the GUI thread.
class PipeWireStreams {
public:
    enum class Health { Running, PipeWireGone, StreamGone };

    // What the GUI thread may know of one stream.
    struct Snapshot {
        // Zero until the first frame has come.
        TPoint frameSize;
        std::optional<TPoint> cursor;
        // Rises with every buffer that placed the pointer on this stream, so
        // that the newest of several streams can be told.
        std::uint64_t cursorStamp = 0;
        // When the held frame was made, by the compositor's clock where it
        // says, else when it arrived.
        std::chrono::steady_clock::time_point frameTime;
        // When the held frame reached the program.
        std::chrono::steady_clock::time_point arrived;
        // How many frames have come so far, and how many buffers without
        // one, such as the pointer-only ones.
        std::uint64_t frames = 0;
        std::uint64_t buffersWithoutFrame = 0;
        // Whether frames flow now. A stream that PipeWire has unlinked, as
        // when its session manager has gone, sits paused and sends none;
        // its held frame is old then.
        bool streaming = false;
    };

    // Connects to PipeWire over the descriptor and starts a stream for each
    // node; nullptr when PipeWire cannot be reached.
    static std::unique_ptr<PipeWireStreams> Connect(FileDescriptor pipeWire, const std::vector<std::uint32_t>& nodes);
    ~PipeWireStreams();
    PipeWireStreams(const PipeWireStreams&) = delete;
    PipeWireStreams& operator=(const PipeWireStreams&) = delete;

    Health health() const { return health_.load(); }

    std::vector<Snapshot> snapshots() const;

    // Connects anew, without a frame limit, each stream of mutter's that
    // has sent this many buffers but not one frame: about a second of
    // mutter 48's pointer-only buffers, more than mutter 43 ever sends
    // before its first frame.
    static constexpr std::uint64_t kBuffersWithoutFrameBeforeUnlimited = 30;
    void askStarvedStreamsWithoutFrameLimit();

    // Reads the part of rect, in stream pixels of stream index, that its
    // held frame covers into out, as ReadFrameRegion does; false when the
    // stream has no frame.
    bool read(std::size_t index, const TRect& rect, TPoint outOrigin, int outWidth, std::vector<TColor>& out) const;

    struct Stream;

private:
    PipeWireStreams() = default;

    friend struct StreamEvents;
    void onProcess(Stream& stream);
    static void logBufferWithoutFrame(Stream& stream, const spa_buffer& buffer);
    void onGone(Health why);
    void awaitNodesListed();
    static void connectStream(Stream& stream);

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    std::unique_ptr<spa_hook> coreListener_;
    // Tells when a stream's node goes.
    pw_registry* registry_ = nullptr;
    std::unique_ptr<spa_hook> registryListener_;
    // The nodes mutter casts, as the registry listed them before the
    // streams connected.
    std::vector<std::uint32_t> mutterNodes_;
    int nodesListedSequence_ = -1;
    bool nodesListed_ = false;
    std::vector<std::unique_ptr<Stream>> streams_;
    std::atomic<Health> health_{Health::Running};
    std::atomic<std::uint64_t> cursorStamps_{0};
    // Guards every stream's held frame, frame size and cursor.
    mutable std::mutex framesLock_;
};
