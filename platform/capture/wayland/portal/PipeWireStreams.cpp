/*
 * Receives screen-cast streams over one PipeWire connection and keeps the newest complete frame
 * and the pointer position of each. Connect starts a thread loop, notes which nodes are mutter's
 * and connects the streams; after that the callbacks in StreamEvents run on the loop thread, and
 * onProcess swaps the held buffers. Other threads take copies through snapshots and read under
 * framesLock_, while calls into PipeWire need the thread loop's own lock. When a stream, its node
 * or the connection ends, onGone records the first reason in health_.
 */
#include "PipeWireStreams.h"

#include "CaptureLogging.h"
#include "CursorMeta.h"
#include "FrameBuffer.h"
#include "StreamFormat.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

// PipeWire gets this object's address as callback data and links its listener hook by address, so
// it lives behind a unique_ptr and stays put when streams_ grows.
struct PipeWireStreams::Stream {
    PipeWireStreams* owner = nullptr;
    pw_stream* stream = nullptr;
    // The node's global id, which the registry's removal events name too.
    std::uint32_t node = 0;
    spa_hook listener{};
    // What the last format negotiation settled, known to the loop thread.
    MappedFrame::ByteOrder order = MappedFrame::ByteOrder::BGRx;
    // May already describe a new format while held still has the old one, which is why
    // snapshot.frameSize and heldOrder keep the held frame's own values.
    TPoint negotiatedSize;
    // The held frame's byte order, under the frames' lock like the frame.
    MappedFrame::ByteOrder heldOrder = MappedFrame::ByteOrder::BGRx;
    // Whether the stream has reached the streaming state since the program last connected it.
    bool streamed = false;
    bool bufferWithoutFrameLogged = false;
    // Cast by mutter, and whether its frames are asked for without a limit.
    bool mutter = false;
    bool unlimitedRate = false;
    // The newest frame, kept from the compositor until a newer one comes.
    pw_buffer* held = nullptr;
    // What snapshots() hands out, under the frames' lock.
    Snapshot snapshot;
};

namespace {

// A cursor bitmap of up to this many pixels a side fits the metadata. mutter
// sends one fixed size of 384 x 384 and leaves the metadata out altogether
// when the range offered does not reach it.
constexpr int kCursorMetaSide = 384;
constexpr int kCursorMetaLargestSide = 1024;

// Bytes of cursor metadata for a square bitmap of four bytes a pixel: a side of 384 needs 589824
// bytes of pixels on top of the two structs.
constexpr int cursorMetaSize(int side)
{
    return static_cast<int>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + side * side * 4;
}

void initialisePipeWire()
{
    // The static's initialiser runs once, also when threads meet here, so later connections find
    // PipeWire already set up.
    static const bool initialised = [] {
        pw_init(nullptr, nullptr);
        return true;
    }();
    (void)initialised;
}

// The alpha formats are read like their x twins, as the fourth byte is not looked at. No value
// makes paramChanged refuse the format.
std::optional<MappedFrame::ByteOrder> byteOrderOf(spa_video_format format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
        return MappedFrame::ByteOrder::BGRx;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        return MappedFrame::ByteOrder::RGBx;
    default:
        return std::nullopt;
    }
}

// The time the compositor stamped on the frame, or the current time when there is no header, the
// stamp is not positive or it lies ahead of now.
std::chrono::steady_clock::time_point frameTimeOf(const spa_buffer& buffer)
{
    const auto* header =
        static_cast<const spa_meta_header*>(spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
    // mutter stamps frames with the monotonic clock, which steady_clock
    // reads too; a stamp from any other clock would lie in the future.
    const auto now = std::chrono::steady_clock::now();
    if (header && header->pts > 0) {
        const std::chrono::steady_clock::time_point stamped{std::chrono::nanoseconds(header->pts)};
        if (stamped <= now)
            return stamped;
    }
    return now;
}

// Whether a stream of mutter's has starved with a frame limit, in this run
// of the program; for the GUI thread.
bool mutterStarvesLimitedStreams = false;

} // namespace

// The C callbacks of the streams and the core, on the loop thread.
struct StreamEvents {
    static void stateChanged(void* data, pw_stream_state old, pw_stream_state state, const char* error)
    {
        auto& stream = *static_cast<PipeWireStreams::Stream*>(data);
        if (error)
            qCWarning(lcCapturePipeWire, "The stream of node %u went from %s to %s: %s", stream.node,
                      pw_stream_state_as_string(old), pw_stream_state_as_string(state), error);
        else
            qCDebug(lcCapturePipeWire, "The stream of node %u went from %s to %s", stream.node,
                    pw_stream_state_as_string(old), pw_stream_state_as_string(state));
        if (state == PW_STREAM_STATE_STREAMING)
            stream.streamed = true;
        {
            // snapshots() reads this from other threads. streamed needs no such lock, as it is
            // touched only with the loop locked, which is how the callbacks run.
            const std::lock_guard lock(stream.owner->framesLock_);
            stream.snapshot.streaming = state == PW_STREAM_STATE_STREAMING;
        }
        // A stream is also unconnected before it first runs and after the program's own
        // disconnect, so that state means the cast's end only once it has streamed; an error
        // counts at any time.
        if (state == PW_STREAM_STATE_ERROR || (state == PW_STREAM_STATE_UNCONNECTED && stream.streamed))
            stream.owner->onGone(PipeWireStreams::Health::StreamGone);
    }

    static void paramChanged(void* data, uint32_t id, const spa_pod* param)
    {
        auto& stream = *static_cast<PipeWireStreams::Stream*>(data);
        // Other parameters arrive here too, and a null format means it was cleared; the last
        // settled order and size then stay.
        if (id != SPA_PARAM_Format || !param)
            return;
        spa_video_info_raw info{};
        if (spa_format_video_raw_parse(param, &info) < 0)
            return;
        const std::optional<MappedFrame::ByteOrder> order = byteOrderOf(info.format);
        if (!order) {
            qCWarning(lcCapturePipeWire, "The stream of node %u offers the video format %u, which cannot be read",
                      stream.node, static_cast<unsigned>(info.format));
            // Puts the stream into its error state, which comes back through stateChanged and is
            // reported there as StreamGone.
            pw_stream_set_error(stream.stream, -EINVAL, "unsupported video format");
            return;
        }
        qCDebug(lcCapturePipeWire, "The stream of node %u sends %u x %u pixels, format %u", stream.node,
                info.size.width, info.size.height, static_cast<unsigned>(info.format));
        stream.order = *order;
        stream.negotiatedSize = {static_cast<int>(info.size.width), static_cast<int>(info.size.height)};

        // The three pods are built one after another in this memory and params points into it, so
        // it must last until pw_stream_update_params returns.
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        // The first pod prefers four buffers and accepts 2 to 16, in memory that can be reached
        // through a plain pointer, as read() does.
        const spa_pod* params[3];
        // One buffer is held for reading, the compositor draws into others.
        params[0] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
            SPA_POD_CHOICE_RANGE_Int(4, 2, 16), SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
        // The header carries the corrupted flag that CarriesFrame checks and the time stamp that
        // frameTimeOf uses.
        params[1] = static_cast<const spa_pod*>(
            spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                                       SPA_POD_Id(SPA_META_Header), SPA_PARAM_META_size,
                                       SPA_POD_Int(sizeof(spa_meta_header))));
        // The pointer's position comes only with this metadata. The range prefers a bitmap side of
        // 384 and accepts 1 to 1024.
        params[2] = static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(cursorMetaSize(kCursorMetaSide), cursorMetaSize(1),
                                     cursorMetaSize(kCursorMetaLargestSide))));
        pw_stream_update_params(stream.stream, params, 3);
    }

    // The buffer's memory goes away after this call, for example on a renegotiation, so a held
    // pointer to it has to be dropped here. Taking the lock waits for a read() that is still
    // copying from it.
    static void removeBuffer(void* data, pw_buffer* buffer)
    {
        auto& stream = *static_cast<PipeWireStreams::Stream*>(data);
        const std::lock_guard lock(stream.owner->framesLock_);
        if (stream.held == buffer) {
            stream.held = nullptr;
            // Shows callers of snapshots() that there is no frame to read now; the frame count and
            // times keep their last values.
            stream.snapshot.frameSize = {};
        }
    }

    static void process(void* data)
    {
        auto& stream = *static_cast<PipeWireStreams::Stream*>(data);
        stream.owner->onProcess(stream);
    }

    static void globalAdded(void* data, uint32_t id, uint32_t, const char* type, uint32_t, const spa_dict* props)
    {
        auto& streams = *static_cast<PipeWireStreams*>(data);
        // Only nodes announced before the answer to awaitNodesListed's sync are recorded.
        if (streams.nodesListed_ || !type || std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || !props)
            return;
        if (IsMutterNode(spa_dict_lookup(props, PW_KEY_NODE_NAME)))
            streams.mutterNodes_.push_back(id);
    }

    static void coreDone(void* data, uint32_t id, int seq)
    {
        auto& streams = *static_cast<PipeWireStreams*>(data);
        // The sequence number tells this sync's answer from others. The signal wakes
        // awaitNodesListed, and false means that the loop thread does not wait for it to accept.
        if (id == PW_ID_CORE && seq == streams.nodesListedSequence_) {
            streams.nodesListed_ = true;
            pw_thread_loop_signal(streams.loop_, false);
        }
    }

    // The compositor ends a cast by removing its node; the stream itself may
    // just fall idle then.
    static void globalRemoved(void* data, uint32_t id)
    {
        auto& streams = *static_cast<PipeWireStreams*>(data);
        for (const std::unique_ptr<PipeWireStreams::Stream>& stream : streams.streams_) {
            if (stream->node != id)
                continue;
            qCWarning(lcCapturePipeWire, "Node %u, a monitor's stream, is gone", id);
            streams.onGone(PipeWireStreams::Health::StreamGone);
        }
    }

    static void coreError(void* data, uint32_t id, int seq, int res, const char* message)
    {
        qCWarning(lcCapturePipeWire, "PipeWire error on object %u (sequence %d): %s: %s", id, seq, spa_strerror(res),
                  message ? message : "");
        // Errors on other objects are only logged; one on the core is taken as the loss of the
        // whole connection.
        if (id == PW_ID_CORE)
            static_cast<PipeWireStreams*>(data)->onGone(PipeWireStreams::Health::PipeWireGone);
    }
};

namespace {

// The tables are filled field by field after value-initialisation, so callbacks not named here
// stay null and PipeWire skips them.
const pw_stream_events kStreamEvents = [] {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = StreamEvents::stateChanged;
    events.param_changed = StreamEvents::paramChanged;
    events.remove_buffer = StreamEvents::removeBuffer;
    events.process = StreamEvents::process;
    return events;
}();

const pw_registry_events kRegistryEvents = [] {
    pw_registry_events events{};
    events.version = PW_VERSION_REGISTRY_EVENTS;
    events.global = StreamEvents::globalAdded;
    events.global_remove = StreamEvents::globalRemoved;
    return events;
}();

const pw_core_events kCoreEvents = [] {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = StreamEvents::coreError;
    events.done = StreamEvents::coreDone;
    return events;
}();

} // namespace

// Null when the loop, the context or the connection cannot be had, when PipeWire hangs up early,
// or when no stream at all could be made. On each early return the destructor clears away whatever
// had been built by then.
std::unique_ptr<PipeWireStreams> PipeWireStreams::Connect(FileDescriptor pipeWire,
                                                           const std::vector<std::uint32_t>& nodes)
{
    initialisePipeWire();
    std::unique_ptr<PipeWireStreams> streams(new PipeWireStreams());
    streams->loop_ = pw_thread_loop_new("tintomat-cast", nullptr);
    if (!streams->loop_) {
        qCWarning(lcCapturePipeWire, "Making PipeWire's thread loop failed: %s", strerror(errno));
        return nullptr;
    }
    // Made before the loop thread starts, so it needs no lock; once the thread runs, calls into
    // PipeWire do.
    streams->context_ = pw_context_new(pw_thread_loop_get_loop(streams->loop_), nullptr, 0);
    if (!streams->context_ || pw_thread_loop_start(streams->loop_) < 0) {
        qCWarning(lcCapturePipeWire, "Starting PipeWire's context failed: %s", strerror(errno));
        return nullptr;
    }
    pw_thread_loop_lock(streams->loop_);
    // PipeWire owns the descriptor from this call on and closes it itself, also on failure, hence
    // release().
    streams->core_ = pw_context_connect_fd(streams->context_, pipeWire.release(), nullptr, 0);
    if (!streams->core_) {
        qCWarning(lcCapturePipeWire, "Connecting to PipeWire failed: %s", strerror(errno));
        // The return runs the destructor, which joins the loop thread; that thread cannot finish
        // while this one still holds the lock.
        pw_thread_loop_unlock(streams->loop_);
        return nullptr;
    }
    // PipeWire links the hook into its listener list by address, so it must not move before
    // spa_hook_remove.
    streams->coreListener_ = std::make_unique<spa_hook>();
    pw_core_add_listener(streams->core_, streams->coreListener_.get(), &kCoreEvents, streams.get());
    streams->registry_ = pw_core_get_registry(streams->core_, PW_VERSION_REGISTRY, 0);
    // Without a registry the streams are still made, but none is known to be mutter's.
    if (streams->registry_) {
        streams->registryListener_ = std::make_unique<spa_hook>();
        pw_registry_add_listener(streams->registry_, streams->registryListener_.get(), &kRegistryEvents,
                                 streams.get());
        streams->awaitNodesListed();
    }
    // A PipeWire that hung up before it listed its nodes has no stream to
    // give; streams made on its dead connection would only be torn down.
    if (streams->health_.load() != Health::Running) {
        qCWarning(lcCapturePipeWire, "PipeWire hung up before it listed its nodes");
        pw_thread_loop_unlock(streams->loop_);
        return nullptr;
    }
    for (const std::uint32_t node : nodes) {
        auto stream = std::make_unique<Stream>();
        stream->owner = streams.get();
        stream->node = node;
        stream->stream = pw_stream_new(streams->core_, "Tintomat screen picker",
                                       pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                                         "Capture", PW_KEY_MEDIA_ROLE, "Screen", nullptr));
        if (!stream->stream) {
            qCWarning(lcCapturePipeWire, "Making a stream for node %u failed: %s", node, strerror(errno));
            continue;
        }
        // Added before connectStream, so that no state or format event of the connection is
        // missed.
        pw_stream_add_listener(stream->stream, &stream->listener, &kStreamEvents, stream.get());
        stream->mutter = std::find(streams->mutterNodes_.begin(), streams->mutterNodes_.end(), node) !=
                         streams->mutterNodes_.end();
        stream->unlimitedRate = stream->mutter && mutterStarvesLimitedStreams;
        connectStream(*stream);
        streams->streams_.push_back(std::move(stream));
    }
    pw_thread_loop_unlock(streams->loop_);
    if (streams->streams_.empty())
        return nullptr;
    return streams;
}

// Serves the first connection and the one after a disconnect; called with the loop locked.
// unlimitedRate must be set beforehand, as it shapes the formats offered.
void PipeWireStreams::connectStream(Stream& stream)
{
    std::uint8_t storage[1024];
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    const spa_pod* params[] = {VideoFormats(builder, stream.unlimitedRate)};
    // MAP_BUFFERS makes PipeWire map the memory, so that data pointers are usable in read(). As
    // the realtime process flag is not asked for, process runs on the loop thread and may take
    // framesLock_.
    const int connected = pw_stream_connect(
        stream.stream, PW_DIRECTION_INPUT, stream.node,
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    // A stream that fails here stays in streams_, so the positions of the others do not shift.
    if (connected < 0)
        qCWarning(lcCapturePipeWire, "Connecting the stream of node %u failed: %s", stream.node,
                  spa_strerror(connected));
}

// mutter 48 can keep a stream from ever sending a frame, skipping each as
// too early after a pointer-only buffer (see VideoFormats); such a stream of
// mutter's connects anew, asking without a frame limit, and so do the
// streams of every later cast, from the start. Only then: mutter 43 sends
// its first frame at once, and loses pointer moves without its limit.
void PipeWireStreams::askStarvedStreamsWithoutFrameLimit()
{
    pw_thread_loop_lock(loop_);
    for (const std::unique_ptr<Stream>& stream : streams_) {
        std::uint64_t frames = 0, buffersWithoutFrame = 0;
        {
            // The locks nest in this order, loop first and frames second, as in the callbacks.
            // Waiting for the loop while holding framesLock_ could deadlock with a callback that
            // wants framesLock_.
            const std::lock_guard lock(framesLock_);
            frames = stream->snapshot.frames;
            buffersWithoutFrame = stream->snapshot.buffersWithoutFrame;
        }
        // A stream that has ever sent a frame is left alone, and unlimitedRate keeps one from
        // being reconnected a second time.
        if (!stream->mutter || stream->unlimitedRate || frames > 0 ||
            buffersWithoutFrame < kBuffersWithoutFrameBeforeUnlimited)
            continue;
        qCDebug(lcCapturePipeWire,
                "The stream of node %u sent %llu buffers but no frame: it connects anew without a frame limit",
                stream->node, static_cast<unsigned long long>(buffersWithoutFrame));
        mutterStarvesLimitedStreams = true;
        // The stream's end here is the program's own, not the cast's.
        stream->streamed = false;
        pw_stream_disconnect(stream->stream);
        stream->unlimitedRate = true;
        connectStream(*stream);
    }
    pw_thread_loop_unlock(loop_);
}

// The registry lists every node before the answer to a sync that follows
// it, so once that has come the compositor's nodes are known. Called with
// the loop locked.
void PipeWireStreams::awaitNodesListed()
{
    // Stored in time for coreDone to compare, because the loop thread cannot run callbacks until
    // the wait below gives up the lock.
    nodesListedSequence_ = pw_core_sync(core_, PW_ID_CORE, 0);
    while (!nodesListed_ && health_.load() == Health::Running) {
        // The wait releases the loop's lock, letting the loop thread deliver the nodes and the
        // answer, and holds it again on return. A wake-up for another reason just goes round again
        // with a fresh 2 s.
        if (pw_thread_loop_timed_wait(loop_, 2) != 0) {
            // Not fatal: Connect goes on, and a node not listed by now is treated as not mutter's.
            qCWarning(lcCapturePipeWire, "PipeWire did not list its nodes within 2 s");
            return;
        }
    }
}

// Also handles an object that Connect left half built. Streams go before the core, the core before
// the context, and the loop last, since the context still uses it after its thread has stopped.
PipeWireStreams::~PipeWireStreams()
{
    if (loop_) {
        pw_thread_loop_lock(loop_);
        for (const std::unique_ptr<Stream>& stream : streams_) {
            {
                const std::lock_guard lock(framesLock_);
                // Cleared by hand, because the hook is removed before the stream is destroyed:
                // neither removeBuffer nor stateChanged is called for the teardown, which would
                // otherwise be reported as a lost stream.
                stream->held = nullptr;
            }
            spa_hook_remove(&stream->listener);
            pw_stream_destroy(stream->stream);
        }
        if (registry_) {
            spa_hook_remove(registryListener_.get());
            pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
        }
        if (core_) {
            spa_hook_remove(coreListener_.get());
            pw_core_disconnect(core_);
        }
        // Stopping joins the loop thread, which needs this lock to finish.
        pw_thread_loop_unlock(loop_);
        pw_thread_loop_stop(loop_);
    }
    if (context_)
        pw_context_destroy(context_);
    if (loop_)
        pw_thread_loop_destroy(loop_);
}

// Pointer-only buffers come with every move, so only the first of each
// stream is told: what it looked like says why a monitor shows no picture.
void PipeWireStreams::logBufferWithoutFrame(Stream& stream, const spa_buffer& buffer)
{
    if (stream.bufferWithoutFrameLogged || !lcCapturePipeWire().isDebugEnabled())
        return;
    stream.bufferWithoutFrameLogged = true;
    const auto* header =
        static_cast<const spa_meta_header*>(spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
    // Such a buffer may have no data block or no chunk, so each is checked before its fields are
    // told.
    const spa_data* data = buffer.n_datas > 0 ? &buffer.datas[0] : nullptr;
    const spa_chunk* chunk = data ? data->chunk : nullptr;
    qCDebug(lcCapturePipeWire,
            "The stream of node %u sent a buffer without a frame of %d x %d: %u data blocks, type %u, memory %s of "
            "%u bytes, chunk of %u bytes at %u, stride %d, flags %d, header flags %u",
            stream.node, stream.negotiatedSize.X, stream.negotiatedSize.Y, buffer.n_datas, data ? data->type : 0,
            data && data->data ? "mapped" : "not mapped", data ? data->maxsize : 0, chunk ? chunk->size : 0,
            chunk ? chunk->offset : 0, chunk ? chunk->stride : 0, chunk ? chunk->flags : 0,
            header ? header->flags : 0);
}

// Every buffer taken here goes back to the compositor unless it becomes the held one. A buffer
// that was never queued again would be lost to the stream, and with too few left the compositor
// could not draw.
void PipeWireStreams::onProcess(Stream& stream)
{
    // Take every buffer waiting: the last one with pixels becomes the held
    // frame, and every cursor position on the way counts.
    pw_buffer* newest = nullptr;
    std::optional<TPoint> cursor;
    // Tells a buffer that says the pointer is elsewhere from one that says nothing of it;
    // CursorPosition returns no value for both.
    bool cursorSeen = false;
    std::uint64_t buffersWithoutFrame = 0;
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(stream.stream)) {
        const spa_buffer& data = *buffer->buffer;
        if (spa_buffer_find_meta(&data, SPA_META_Cursor)) {
            cursor = CursorPosition(data);
            cursorSeen = true;
        }
        if (CarriesFrame(data, stream.negotiatedSize)) {
            // With frames A and B and then a pointer-only buffer waiting, A goes back when B turns
            // up, the pointer-only one goes back at once, and B becomes the held frame.
            if (newest)
                pw_stream_queue_buffer(stream.stream, newest);
            newest = buffer;
        } else {
            logBufferWithoutFrame(stream, data);
            ++buffersWithoutFrame;
            pw_stream_queue_buffer(stream.stream, buffer);
        }
    }
    // Queued again only after the lock is released and held points elsewhere, so no read() can
    // still be copying from it when the compositor draws into it.
    pw_buffer* released = nullptr;
    {
        const std::lock_guard lock(framesLock_);
        stream.snapshot.buffersWithoutFrame += buffersWithoutFrame;
        if (newest) {
            released = stream.held;
            stream.held = newest;
            stream.snapshot.frameSize = stream.negotiatedSize;
            stream.heldOrder = stream.order;
            stream.snapshot.frameTime = frameTimeOf(*newest->buffer);
            stream.snapshot.arrived = std::chrono::steady_clock::now();
            ++stream.snapshot.frames;
        }
        // When the pointer has left this monitor the position is cleared but the stamp stays.
        // Stamps are counted across all streams, so of two monitors with stamps 7 and 8 the second
        // reported a position last.
        if (cursorSeen) {
            stream.snapshot.cursor = cursor;
            if (cursor)
                stream.snapshot.cursorStamp = ++cursorStamps_;
        }
    }
    if (released)
        pw_stream_queue_buffer(stream.stream, released);
}

void PipeWireStreams::onGone(Health why)
{
    // The exchange succeeds only from Running, so the first reason stands: PipeWireGone after
    // StreamGone changes nothing. It writes the value found into its first argument, which is why
    // that is a local.
    Health running = Health::Running;
    health_.compare_exchange_strong(running, why);
}

std::vector<PipeWireStreams::Snapshot> PipeWireStreams::snapshots() const
{
    // One lock for all streams makes the copies belong to the same moment. The list itself no
    // longer changes once Connect has returned.
    const std::lock_guard lock(framesLock_);
    std::vector<Snapshot> result;
    result.reserve(streams_.size());
    for (const std::unique_ptr<Stream>& stream : streams_)
        result.push_back(stream->snapshot);
    return result;
}

// index counts the streams made, in the order of snapshots(). False, with out untouched, when
// there is no such stream, no held frame or its memory does not fit.
bool PipeWireStreams::read(std::size_t index, const TRect& rect, TPoint outOrigin, int outWidth,
                           std::vector<TColor>& out) const
{
    // Kept for the whole copy, so that onProcess cannot hand the buffer back halfway; the loop
    // thread waits meanwhile, which favours small rectangles.
    const std::lock_guard lock(framesLock_);
    if (index >= streams_.size() || !streams_[index]->held)
        return false;
    const Stream& stream = *streams_[index];
    // A buffer is held only after CarriesFrame accepted it, so the first data block and its chunk
    // exist.
    const spa_data& data = stream.held->buffer->datas[0];
    MappedFrame frame;
    frame.data = static_cast<const std::uint8_t*>(data.data) + data.chunk->offset;
    frame.width = stream.snapshot.frameSize.X;
    frame.height = stream.snapshot.frameSize.Y;
    // The same fallback as in CarriesFrame: 1920 pixels without a stride give 7680 bytes a row,
    // and 1080 such rows need 8294400 bytes.
    frame.stride = data.chunk->stride > 0 ? data.chunk->stride : frame.width * 4;
    frame.order = stream.heldOrder;
    // A frame whose memory is shorter than its rows would need is not read.
    const std::uint64_t needed = static_cast<std::uint64_t>(data.chunk->offset) +
                                 static_cast<std::uint64_t>(frame.stride) * static_cast<std::uint64_t>(frame.height - 1) +
                                 static_cast<std::uint64_t>(frame.width) * 4;
    // The size tests come first because a height of zero makes needed wrap round, and its value
    // then means nothing.
    if (frame.width <= 0 || frame.height <= 0 || frame.stride < frame.width * 4 || needed > data.maxsize)
        return false;
    ReadFrameRegion(frame, rect, outOrigin, outWidth, out);
    return true;
}
