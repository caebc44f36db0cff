/*
 * Plays the part of a screen cast towards a PipeWire daemon: it offers one fixed video format,
 * links the consumers that turn up, and fills memfd buffers with a computed pattern. The registry
 * and stream callbacks run on the thread loop's own thread and share their state with the public
 * methods under the loop's lock. A format agreed in onParamChanged sets the size and byte order,
 * asks for buffers that onAddBuffer then backs with memory, and only a streaming node with the
 * wanted format lets sendLocked write a frame. Teardown runs the other way, with the thread
 * stopped last.
 */
#pragma once

#include "platform/Types.h"
#include "platform/capture/FileDescriptor.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <vector>

// A monitor's screen-cast node as a compositor makes one: a PipeWire video
// source that drives its own graph, in memfd buffers it allocates, with a
// header and the pointer in each buffer's metadata. It also does the session
// manager's one job here, linking every screen-capture stream that appears
// to itself. Its frames show a pattern of a seed, so that a read tells which
// frame it came from.
class TestVideoSource {
public:
    enum class Order { BGRx, RGBx };

    // What one send puts into a buffer. The pointer goes into the metadata only and is not drawn
    // into the pixels; a spoiled buffer still gets its pattern written, and only its chunk size or
    // a flag changes.
    struct Buffer {
        // What a compositor's buffer may be that is no frame.
        enum class Spoil { None, NoPixels, CorruptedHeader, CorruptedChunk };
        int seed = 0;
        TPoint cursor;
        Spoil spoil = Spoil::None;
    };

    // Depends on nothing but its arguments, so a test can work out the colour it expects at a
    // position. Seed 1 at (2, 3) gives red 40 + 14 = 54, green 33 + 1 = 34 and blue 250 - 3 - 2 =
    // 245.
    static TColor PatternColour(int seed, int x, int y)
    {
        return RGB(seed * 40 + x * 7, y * 11 + seed, 250 - seed * 3 - x);
    }

    TestVideoSource(FileDescriptor daemon, TPoint size, Order order) : wantedSize_(size), wantedOrder_(order)
    {
        pw_init(nullptr, nullptr);
        loop_ = pw_thread_loop_new("test-source", nullptr);
        context_ = pw_context_new(pw_thread_loop_get_loop(loop_), nullptr, 0);
        pw_thread_loop_start(loop_);
        // The loop's thread already runs, so the lock keeps callbacks out until the stream and its
        // listeners are set up.
        const Lock lock(loop_);
        // Ownership of the descriptor passes to PipeWire here, hence release().
        core_ = pw_context_connect_fd(context_, daemon.release(), nullptr, 0);
        // Without a connection there is no stream: node() stays at SPA_ID_INVALID and send()
        // returns false.
        if (!core_)
            return;
        registry_ = pw_core_get_registry(core_, PW_VERSION_REGISTRY, 0);
        // The registry first announces what already exists, so a consumer older than this source
        // is found as well.
        pw_registry_add_listener(registry_, &registryListener_, &kRegistryEvents, this);
        stream_ = pw_stream_new(core_, "test screen",
                                pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", nullptr));
        // Added before the connect below, so that no state or format event is missed.
        pw_stream_add_listener(stream_, &streamListener_, &kStreamEvents, this);
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[] = {format(builder, size, order)};
        // ALLOC_BUFFERS leaves the memory to onAddBuffer, and DRIVER makes this node the one that
        // starts each graph cycle. PW_ID_ANY names no target, since linkWaitingConsumers makes the
        // links.
        pw_stream_connect(stream_, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                          static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_ALLOC_BUFFERS), params, 1);
    }

    ~TestVideoSource()
    {
        {
            // The inner scope gives the lock back before pw_thread_loop_stop, which waits for the
            // loop's thread; holding the lock there could block that thread for good.
            const Lock lock(loop_);
            if (timer_)
                pw_loop_destroy_source(pw_thread_loop_get_loop(loop_), timer_);
            for (pw_proxy* link : links_)
                pw_proxy_destroy(link);
            // Does nothing when destroyStream() has already ended the node.
            destroyStreamLocked();
            if (registry_) {
                spa_hook_remove(&registryListener_);
                pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
            }
            if (core_)
                pw_core_disconnect(core_);
        }
        pw_thread_loop_stop(loop_);
        pw_context_destroy(context_);
        pw_thread_loop_destroy(loop_);
    }

    // PipeWire holds this object's address as callback data and links the hooks inside it into its
    // lists, so it must stay where it was built.
    TestVideoSource(const TestVideoSource&) = delete;
    TestVideoSource& operator=(const TestVideoSource&) = delete;

    // The node's id, SPA_ID_INVALID until the daemon has made it.
    std::uint32_t node() const
    {
        const Lock lock(loop_);
        return stream_ ? pw_stream_get_node_id(stream_) : SPA_ID_INVALID;
    }

    // Whether a consumer is linked and takes frames.
    bool streaming() const { return streaming_.load(); }

    // Queues one buffer of the wanted size and order; false while the
    // format is another or no buffer is free.
    bool send(const Buffer& content)
    {
        const Lock lock(loop_);
        return sendLocked(content);
    }

    // Offers only this size and byte order from now on, as a compositor
    // does when its monitor changes mode.
    void renegotiate(TPoint size, Order order)
    {
        const Lock lock(loop_);
        // From here sendLocked refuses frames until onParamChanged has stored this same size and
        // order, so no frame of the old mode goes out after this call returns.
        wantedSize_ = size;
        wantedOrder_ = order;
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[] = {format(builder, size, order)};
        pw_stream_update_params(stream_, params, 1);
    }

    // Sends a frame every two milliseconds, the seed rising each time.
    void flow()
    {
        const Lock lock(loop_);
        pw_loop* loop = pw_thread_loop_get_loop(loop_);
        // onTimer runs on the loop's thread, where it takes turns with the methods that hold the
        // lock.
        timer_ = pw_loop_add_timer(loop, &TestVideoSource::onTimer, this);
        timespec first{0, 1000000};
        timespec every{0, 2000000};
        // The last argument makes the times relative: the first tick comes after 1 ms, the next
        // ones 2 ms apart.
        pw_loop_update_timer(loop, timer_, &first, &every, false);
    }

    // Ends the node, as a compositor ends a cast.
    void destroyStream()
    {
        const Lock lock(loop_);
        destroyStreamLocked();
    }

private:
    // Holds the loop's lock for a scope, so early returns release it too. The loop's thread holds
    // the same lock while it runs callbacks, which therefore use the members without a Lock of
    // their own.
    struct Lock {
        explicit Lock(pw_thread_loop* loop) : loop(loop) { pw_thread_loop_lock(loop); }
        ~Lock() { pw_thread_loop_unlock(loop); }
        pw_thread_loop* loop;
    };

    // Gives single values rather than choices, so negotiation can end only in this size and order
    // or fail. The pod lies in the builder's storage, which the caller must keep until the pod has
    // been used.
    static const spa_pod* format(spa_pod_builder& builder, TPoint size, Order order)
    {
        spa_rectangle fixedSize{static_cast<std::uint32_t>(size.X), static_cast<std::uint32_t>(size.Y)};
        // A rate of 0/1 stands for a variable frame rate: frames come whenever one is sent.
        spa_fraction rate{0, 1};
        return static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
            SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw),
            SPA_FORMAT_VIDEO_format,
            SPA_POD_Id(order == Order::BGRx ? SPA_VIDEO_FORMAT_BGRx : SPA_VIDEO_FORMAT_RGBx),
            SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&fixedSize), SPA_FORMAT_VIDEO_framerate,
            SPA_POD_Fraction(&rate)));
    }

    // Rows a little longer than the pixels, as a compositor's often are.
    int stride() const { return size_.X * 4 + 16; }

    // The caller holds the loop's lock or runs on the loop's thread. A buffer once dequeued is
    // queued again on every path, or the stream would run out of them.
    bool sendLocked(const Buffer& content)
    {
        // The agreed format lags behind the wanted one between renegotiate() and onParamChanged;
        // frames in that gap are refused.
        if (!stream_ || !streaming_ || !(size_ == wantedSize_) || order_ != wantedOrder_)
            return false;
        pw_buffer* buffer = pw_stream_dequeue_buffer(stream_);
        if (!buffer)
            return false;
        spa_buffer& data = *buffer->buffer;
        // The data is null where onAddBuffer could not map memory, and too small where the buffer
        // dates from a smaller format. A 64 x 48 frame needs rows of 64 * 4 + 16 = 272 bytes,
        // 13056 in all.
        if (!data.datas[0].data || data.datas[0].maxsize < static_cast<std::uint32_t>(stride() * size_.Y)) {
            pw_stream_queue_buffer(stream_, buffer);
            return false;
        }
        auto* pixels = static_cast<std::uint8_t*>(data.datas[0].data);
        for (int y = 0; y < size_.Y; ++y) {
            for (int x = 0; x < size_.X; ++x) {
                const TColor colour = PatternColour(content.seed, x, y);
                // Rows advance by the stride, not by the width times 4; the 16 bytes at each row's
                // end are left unwritten.
                std::uint8_t* pixel = pixels + y * stride() + x * 4;
                const auto red = static_cast<std::uint8_t>(GetRValue(colour));
                const auto blue = static_cast<std::uint8_t>(GetBValue(colour));
                // The order is that of the bytes in memory. The colour (54, 34, 245) becomes 245,
                // 34, 54, 255 as BGRx and 54, 34, 245, 255 as RGBx.
                pixel[0] = order_ == Order::BGRx ? blue : red;
                pixel[1] = static_cast<std::uint8_t>(GetGValue(colour));
                pixel[2] = order_ == Order::BGRx ? red : blue;
                pixel[3] = 0xFF;
            }
        }
        spa_chunk& chunk = *data.datas[0].chunk;
        chunk.offset = 0;
        chunk.stride = stride();
        // A size of 0 tells the consumer that the buffer carries no pixels, whatever its memory
        // holds.
        chunk.size = content.spoil == Buffer::Spoil::NoPixels ? 0 : static_cast<std::uint32_t>(stride() * size_.Y);
        chunk.flags = content.spoil == Buffer::Spoil::CorruptedChunk ? SPA_CHUNK_FLAG_CORRUPTED : 0;
        // Metadata is there only if both sides agreed on it, so each lookup may give null.
        if (auto* header = static_cast<spa_meta_header*>(
                spa_buffer_find_meta_data(&data, SPA_META_Header, sizeof(spa_meta_header)))) {
            header->flags = content.spoil == Buffer::Spoil::CorruptedHeader ? SPA_META_HEADER_FLAG_CORRUPTED : 0;
            header->pts = 0;
            header->seq = ++sequence_;
        }
        if (auto* cursor = static_cast<spa_meta_cursor*>(
                spa_buffer_find_meta_data(&data, SPA_META_Cursor, sizeof(spa_meta_cursor)))) {
            // An id of 0 would mean that there is no cursor data.
            cursor->id = 1;
            cursor->flags = 0;
            cursor->position = {content.cursor.X, content.cursor.Y};
            cursor->hotspot = {0, 0};
            // An offset of 0 says that no cursor image follows, only the position.
            cursor->bitmap_offset = 0;
        }
        pw_stream_queue_buffer(stream_, buffer);
        return true;
    }

    void destroyStreamLocked()
    {
        if (!stream_)
            return;
        // Destroying the stream calls onRemoveBuffer for buffers it gives back, which erases them
        // from mapped_; the loop below then meets only the rest, and nothing is released twice.
        pw_stream_destroy(stream_);
        stream_ = nullptr;
        streaming_ = false;
        // Buffers the stream did not hand back as it went.
        for (auto& [buffer, memory] : mapped_)
            releaseMemory(memory);
        mapped_.clear();
    }

    // One buffer's memfd and its mapping. The defaults mean "not there", so releaseMemory can take
    // a half-made one.
    struct Memory {
        void* data = nullptr;
        std::size_t size = 0;
        int fd = -1;
    };

    static void releaseMemory(Memory& memory)
    {
        if (memory.data)
            munmap(memory.data, memory.size);
        if (memory.fd >= 0)
            close(memory.fd);
    }

    // Links each capture stream that has its port to this node's port, once.
    void linkWaitingConsumers()
    {
        const std::uint32_t own = stream_ ? pw_stream_get_node_id(stream_) : SPA_ID_INVALID;
        // A link needs this node's id and its output port, which arrive in separate events. Both
        // onGlobal and onStateChanged therefore call here, and the call after the last missing
        // piece makes the link.
        if (own == SPA_ID_INVALID || !outputPorts_.count(own))
            return;
        for (const std::uint32_t consumer : consumers_) {
            if (!inputPorts_.count(consumer) || linked_.count(consumer))
                continue;
            linked_.insert(consumer);
            pw_properties* properties = pw_properties_new(nullptr, nullptr);
            pw_properties_setf(properties, PW_KEY_LINK_OUTPUT_NODE, "%u", own);
            pw_properties_setf(properties, PW_KEY_LINK_INPUT_NODE, "%u", consumer);
            links_.push_back(static_cast<pw_proxy*>(pw_core_create_object(
                core_, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &properties->dict, 0)));
            // The properties are needed only for the request itself; links_ keeps the proxy for
            // the destructor.
            pw_properties_free(properties);
        }
    }

    // A node and its ports are announced as separate globals, and a port names its node in a
    // property. Port 42 with node id "40" and direction "in" puts 40, not 42, into inputPorts_.
    static void onGlobal(void* data, std::uint32_t id, std::uint32_t, const char* type, std::uint32_t,
                         const spa_dict* props)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        const char* mediaClass = props ? spa_dict_lookup(props, PW_KEY_MEDIA_CLASS) : nullptr;
        if (std::strcmp(type, PW_TYPE_INTERFACE_Node) == 0 && mediaClass &&
            std::strcmp(mediaClass, "Stream/Input/Video") == 0)
            source.consumers_.insert(id);
        const char* node = props ? spa_dict_lookup(props, PW_KEY_NODE_ID) : nullptr;
        const char* direction = props ? spa_dict_lookup(props, PW_KEY_PORT_DIRECTION) : nullptr;
        if (std::strcmp(type, PW_TYPE_INTERFACE_Port) == 0 && node && direction)
            (std::strcmp(direction, "in") == 0 ? source.inputPorts_ : source.outputPorts_)
                .insert(static_cast<std::uint32_t>(std::strtoul(node, nullptr, 10)));
        source.linkWaitingConsumers();
    }

    // The daemon may give a freed id to a new node, so the id must leave linked_ too, or that
    // later consumer would never be linked.
    static void onGlobalRemoved(void* data, std::uint32_t id)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        source.consumers_.erase(id);
        source.inputPorts_.erase(id);
        source.linked_.erase(id);
    }

    static void onStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        // Any other state, a pause included, makes sends fail until streaming resumes.
        source.streaming_ = state == PW_STREAM_STATE_STREAMING;
        source.linkWaitingConsumers();
    }

    static void onParamChanged(void* data, std::uint32_t id, const spa_pod* param)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        spa_video_info_raw info{};
        // A null param means that the format was cleared; the last agreed size and order then
        // stay.
        if (id != SPA_PARAM_Format || !param || spa_format_video_raw_parse(param, &info) < 0)
            return;
        // Stored before the buffer request is built, since stride() below reads the new width.
        source.size_ = {static_cast<int>(info.size.width), static_cast<int>(info.size.height)};
        source.order_ = info.format == SPA_VIDEO_FORMAT_RGBx ? Order::RGBx : Order::BGRx;
        std::uint8_t storage[1024];
        spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        // Leaves room for a cursor image of 64 x 64 pixels at 4 bytes, 16384 bytes, beside the two
        // structs, although sendLocked sends none.
        const int cursorMetaSize = static_cast<int>(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + 64 * 64 * 4;
        const spa_pod* params[] = {
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
                SPA_POD_CHOICE_RANGE_Int(8, 2, 16), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
                SPA_PARAM_BUFFERS_size, SPA_POD_Int(source.stride() * source.size_.Y), SPA_PARAM_BUFFERS_stride,
                SPA_POD_Int(source.stride()), SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
                SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header)))),
            static_cast<const spa_pod*>(spa_pod_builder_add_object(
                &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
                SPA_PARAM_META_size, SPA_POD_Int(cursorMetaSize))),
        };
        pw_stream_update_params(source.stream_, params, 3);
    }

    // The compositor's side of a memfd buffer: made, mapped and named here.
    static void onAddBuffer(void* data, pw_buffer* buffer)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        spa_data& block = buffer->buffer->datas[0];
        Memory memory;
        memory.size = static_cast<std::size_t>(source.stride() * source.size_.Y);
        memory.fd = memfd_create("test-screen-frame", MFD_CLOEXEC);
        if (memory.fd < 0 || ftruncate(memory.fd, static_cast<off_t>(memory.size)) != 0)
            return;
        memory.data = mmap(nullptr, memory.size, PROT_READ | PROT_WRITE, MAP_SHARED, memory.fd, 0);
        // mmap reports failure with MAP_FAILED, not null; the reset keeps releaseMemory from
        // unmapping it and lets it just close the descriptor.
        if (memory.data == MAP_FAILED) {
            memory.data = nullptr;
            releaseMemory(memory);
            return;
        }
        block.type = SPA_DATA_MemFd;
        block.flags = SPA_DATA_FLAG_READWRITE;
        // The consumer gets at the frame through the descriptor, while sendLocked writes through
        // the mapping in block.data.
        block.fd = memory.fd;
        block.mapoffset = 0;
        block.maxsize = static_cast<std::uint32_t>(memory.size);
        block.data = memory.data;
        source.mapped_[buffer] = memory;
    }

    static void onRemoveBuffer(void* data, pw_buffer* buffer)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        const auto found = source.mapped_.find(buffer);
        // A buffer whose memory could not be made was never entered in mapped_.
        if (found == source.mapped_.end())
            return;
        releaseMemory(found->second);
        source.mapped_.erase(found);
    }

    static void onTimer(void* data, std::uint64_t)
    {
        auto& source = *static_cast<TestVideoSource*>(data);
        ++source.flowSeed_;
        // The seed runs through 0 to 4 and the pointer's x through 0 to 6, so the pair repeats
        // after 35 ticks: tick 8 sends seed 3 with the pointer at (1, 3). The count rises even
        // when no frame could be sent.
        source.sendLocked({source.flowSeed_ % 5, {source.flowSeed_ % 7, 3}, Buffer::Spoil::None});
    }

    // The listener keeps a pointer to this table, so it has to be static. Events left null are not
    // delivered.
    static constexpr pw_registry_events kRegistryEvents = [] {
        pw_registry_events events{};
        events.version = PW_VERSION_REGISTRY_EVENTS;
        events.global = onGlobal;
        events.global_remove = onGlobalRemoved;
        return events;
    }();

    // There is no process callback: frames are pushed by send() and the timer, not made on
    // request.
    static constexpr pw_stream_events kStreamEvents = [] {
        pw_stream_events events{};
        events.version = PW_VERSION_STREAM_EVENTS;
        events.state_changed = onStateChanged;
        events.param_changed = onParamChanged;
        events.add_buffer = onAddBuffer;
        events.remove_buffer = onRemoveBuffer;
        return events;
    }();

    pw_thread_loop* loop_ = nullptr;
    pw_context* context_ = nullptr;
    pw_core* core_ = nullptr;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_{};
    pw_stream* stream_ = nullptr;
    spa_hook streamListener_{};
    spa_source* timer_ = nullptr;
    std::vector<pw_proxy*> links_;
    // What the registry has shown, by node id.
    std::set<std::uint32_t> consumers_;
    std::set<std::uint32_t> inputPorts_;
    std::set<std::uint32_t> outputPorts_;
    std::set<std::uint32_t> linked_;
    std::map<pw_buffer*, Memory> mapped_;
    // Atomic because streaming() reads it without the loop's lock.
    std::atomic<bool> streaming_{false};
    // The format last offered, against size_ and order_ below, which hold the one last agreed.
    TPoint wantedSize_;
    Order wantedOrder_;
    TPoint size_;
    Order order_ = Order::BGRx;
    std::uint64_t sequence_ = 0;
    int flowSeed_ = 0;
};
