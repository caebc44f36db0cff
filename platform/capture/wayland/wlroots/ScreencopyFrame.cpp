/*
 * Carries one screen copy from request to pixels, step by step as the compositor's events come in.
 * The constructor sends the capture request and sets a listener; the buffer events store the
 * offered layout, buffersOffered checks it, readies shared memory and asks for the copy, and the
 * ready event leads to copied, which decodes the bytes into pixels_. state_ guards these steps:
 * buffersOffered and copied do nothing once it has left Waiting.
 */
#include "ScreencopyFrame.h"

#include "OutputMapping.h"
#include "ShmBuffer.h"
#include "WaylandConnection.h"
#include "WlrootsLog.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <time.h>

#include <cstring>

namespace {

// A copy of the small region a tick asks for is never this large; a buffer
// offered larger is no copy of it.
constexpr std::uint32_t kMaxBufferSide = 16384;

// An output with the normal transform is asked for the region alone, any other for its whole
// frame, from which copied cuts the region. The 0 keeps the pointer out of the picture.
zwlr_screencopy_frame_v1* capture(WaylandConnection& connection, wl_output* output, int transform,
                                  const TRect& region)
{
    if (transform != WL_OUTPUT_TRANSFORM_NORMAL)
        return zwlr_screencopy_manager_v1_capture_output(connection.screencopy(), 0, output);
    return zwlr_screencopy_manager_v1_capture_output_region(connection.screencopy(), 0, output, region.Left,
                                                            region.Top, region.Width(), region.Height());
}

// Reads one pixel of a wl_shm buffer; false for a format this backend does
// not know. Both orders are 32-bit words in the machine's byte order.
bool colourOf(std::uint32_t format, const std::uint8_t* at, TColor& colour)
{
    // The word is copied out because the bytes carry no promise of alignment for a 32-bit read.
    // With XRGB8888, the word 0x00112233 gives red 0x11, green 0x22 and blue 0x33; with XBGR8888
    // red and blue change places.
    std::uint32_t word = 0;
    std::memcpy(&word, at, sizeof word);
    switch (format) {
    case WL_SHM_FORMAT_XRGB8888:
    case WL_SHM_FORMAT_ARGB8888:
        colour = RGB(static_cast<int>((word >> 16) & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                     static_cast<int>(word & 0xFF));
        return true;
    case WL_SHM_FORMAT_XBGR8888:
    case WL_SHM_FORMAT_ABGR8888:
        colour = RGB(static_cast<int>(word & 0xFF), static_cast<int>((word >> 8) & 0xFF),
                     static_cast<int>((word >> 16) & 0xFF));
        return true;
    default:
        return false;
    }
}

// Serves age, which subtracts the compositor's timestamp from it, so the result means something
// only where both count on the same clock.
std::int64_t monotonicNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

// Nested in the class so that the listener's functions may reach the private members. data is the
// ScreencopyFrame that the constructor registered.
struct ScreencopyFrame::Events {
    static ScreencopyFrame& of(void* data) { return *static_cast<ScreencopyFrame*>(data); }

    // libwayland keeps the pointer to this table and does not copy it, so it has to outlive each
    // frame, hence static.
    static constexpr zwlr_screencopy_frame_v1_listener kFrame{
        .buffer =
            [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width, std::uint32_t height,
               std::uint32_t stride) {
                ScreencopyFrame& frame = of(data);
                frame.format_ = format;
                frame.bufferWidth_ = width;
                frame.bufferHeight_ = height;
                frame.stride_ = stride;
                frame.shmOffered_ = true;
                // Before version 3 the shared-memory offer is the only one.
                if (frame.connection_.screencopyVersion() < 3)
                    frame.buffersOffered();
            },
        .flags = [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags) { of(data).flags_ = flags; },
        .ready =
            [](void* data, zwlr_screencopy_frame_v1*, std::uint32_t secondsHigh, std::uint32_t secondsLow,
               std::uint32_t nanoseconds) { of(data).copied(secondsLow, nanoseconds, secondsHigh); },
        .failed =
            [](void* data, zwlr_screencopy_frame_v1*) {
                qCWarning(lcCaptureWlroots) << "The compositor refused a copy of the screen";
                of(data).state_ = State::Refused;
            },
        .damage = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {},
        .linux_dmabuf = [](void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {},
        .buffer_done = [](void* data, zwlr_screencopy_frame_v1*) { of(data).buffersOffered(); },
    };
};

// A null buffer is replaced by an empty ShmBuffer, so the later steps can use buffer_ without a
// check. The listener is given this, so the object must stay at its address until the destructor
// has destroyed the frame.
ScreencopyFrame::ScreencopyFrame(WaylandConnection& connection, wl_output* output, int transform,
                                 const TRect& logicalRegion, const TRect& physicalRegion,
                                 std::unique_ptr<ShmBuffer> buffer)
    : connection_(connection),
      frame_(capture(connection, output, transform, logicalRegion)),
      transform_(transform),
      physicalRegion_(physicalRegion),
      buffer_(buffer ? std::move(buffer) : std::make_unique<ShmBuffer>())
{
    zwlr_screencopy_frame_v1_add_listener(frame_, &Events::kFrame, this);
}

// Runs before the members are destroyed, so the frame object goes before the buffer it copies
// into, and no later event is delivered to this object.
ScreencopyFrame::~ScreencopyFrame() { zwlr_screencopy_frame_v1_destroy(frame_); }

// Leaves buffer_ null, and buffersOffered and copied use it unchecked while the state is Waiting,
// so take it only once the state is another.
std::unique_ptr<ShmBuffer> ScreencopyFrame::takeBuffer() { return std::move(buffer_); }

// Before the copy is done presentedNs_ is still 0 and the result is the clock's whole reading, so
// ask only once Copied.
std::chrono::nanoseconds ScreencopyFrame::age() const { return std::chrono::nanoseconds(monotonicNow() - presentedNs_); }

void ScreencopyFrame::buffersOffered()
{
    // The protocol lets a frame be copied only once, so a further offer must not lead to a second
    // request.
    if (state_ != State::Waiting || copyAsked_)
        return;
    // Decoding a zero pixel serves only to ask whether colourOf knows the format, which keeps the
    // list of formats in one place.
    TColor probe = 0;
    const std::uint8_t zero[4] = {};
    // copied indexes the buffer by these numbers, so they are checked first. The width is limited
    // before it is multiplied, so 4 * bufferWidth_ cannot overflow. A width of 100 needs a stride
    // of at least 400, more where rows are padded. The largest size let through is 65536 * 16384 =
    // 2^30 bytes, which still fits the signed 32-bit size a wl_shm pool takes.
    if (!shmOffered_ || !colourOf(format_, zero, probe) || bufferWidth_ == 0 || bufferHeight_ == 0 ||
        bufferWidth_ > kMaxBufferSide || bufferHeight_ > kMaxBufferSide || stride_ < 4 * bufferWidth_ ||
        stride_ > 4 * kMaxBufferSide) {
        qCWarning(lcCaptureWlroots) << "The compositor offers no buffer this program can read: format" << format_
                                    << bufferWidth_ << "x" << bufferHeight_ << "stride" << stride_;
        state_ = State::Unsupported;
        return;
    }
    if (!buffer_->fits(format_, bufferWidth_, bufferHeight_, stride_) &&
        !buffer_->create(connection_.shm(), format_, bufferWidth_, bufferHeight_, stride_)) {
        qCWarning(lcCaptureWlroots) << "No shared memory for a copy of the screen";
        state_ = State::Unsupported;
        return;
    }
    zwlr_screencopy_frame_v1_copy(frame_, buffer_->buffer());
    copyAsked_ = true;
}

void ScreencopyFrame::copied(std::uint32_t seconds, std::uint32_t nanoseconds, std::uint64_t secondsHigh)
{
    if (state_ != State::Waiting || !copyAsked_)
        return;
    // The protocol sends the seconds as two 32-bit halves: high 1 and low 5 make 4294967301
    // seconds.
    presentedNs_ = static_cast<std::int64_t>((secondsHigh << 32) | seconds) * 1'000'000'000 + nanoseconds;
    const bool upsideDown = flags_ & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
    const std::uint8_t* bytes = buffer_->bytes();
    // An output copied whole: the frame's pixels in the layout's orientation
    // span the output, and the region is cut from them.
    const bool whole = transform_ != WL_OUTPUT_TRANSFORM_NORMAL;
    // From here on, frame sizes are in the layout's orientation and buffer sizes in the output's.
    // With transform 1, a buffer of 1080 x 1920 is a frame of 1920 x 1080.
    const bool turned = sideways(transform_);
    const int frameWidth = static_cast<int>(turned ? bufferHeight_ : bufferWidth_);
    const int frameHeight = static_cast<int>(turned ? bufferWidth_ : bufferHeight_);
    // The intersection keeps the loops inside the buffer. A region from 1900 to 2000 on a frame
    // 1920 wide yields 20 columns, so width_ and height_ may be smaller than what was asked.
    const TRect cut = whole ? physicalRegion_.Intersected(Rect(0, 0, frameWidth, frameHeight))
                            : Rect(0, 0, frameWidth, frameHeight);
    width_ = cut.Width();
    height_ = cut.Height();
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Loop coordinates count from the cut's corner, so the corner is added before the
            // transform is undone. The flip comes after it and uses bufferHeight_, since at is
            // then a buffer position: of 1080 rows, row 0 is read from row 1079.
            TPoint at = bufferPointOf(transform_, cut.Left + x, cut.Top + y, frameWidth, frameHeight);
            if (upsideDown)
                at.Y = static_cast<int>(bufferHeight_) - 1 - at.Y;
            // Rows are stride_ bytes apart, not 4 * width: with a stride of 416, pixel (3, 2)
            // starts at byte 2 * 416 + 4 * 3 = 844.
            colourOf(format_, bytes + static_cast<std::size_t>(at.Y) * stride_ + 4 * static_cast<std::size_t>(at.X),
                     pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
        }
    }
    state_ = State::Copied;
}
