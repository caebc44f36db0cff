#include "platform/capture/wayland/portal/CursorMeta.h"
#include "platform/capture/wayland/portal/FrameBuffer.h"
#include "platform/capture/wayland/portal/FrameRegion.h"
#include "platform/capture/wayland/portal/StreamFormat.h"
#include "platform/capture/wayland/portal/StreamLayout.h"

#include <spa/buffer/buffer.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/pod/filter.h>

#include <QTest>

#include <vector>

Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TPoint)

namespace {

using Placements = std::vector<StreamPlacement>;
using Rects = std::vector<TRect>;

// A buffer with one metadata block, as PipeWire hands it to a stream.
struct BufferWithMeta {
    explicit BufferWithMeta(std::uint32_t type, std::uint32_t size) : storage(size)
    {
        meta.type = type;
        meta.size = size;
        meta.data = storage.data();
        buffer.n_metas = 1;
        buffer.metas = &meta;
    }
    spa_meta_cursor& cursor() { return *reinterpret_cast<spa_meta_cursor*>(storage.data()); }

    std::vector<std::uint8_t> storage;
    spa_meta meta{};
    spa_buffer buffer{};
};

// A buffer of a screen-cast stream for a frame of 4 x 2 pixels, as a
// compositor queues it: one data block with its chunk, a header and the
// pointer's position. By default it carries the whole frame, every byte 0,
// as memory nobody drew into holds; each case spoils one thing.
struct StreamBuffer {
    static constexpr int kFrameWidth = 4;
    static constexpr int kFrameHeight = 2;
    static constexpr std::uint32_t kFrameBytes = kFrameWidth * kFrameHeight * 4;

    StreamBuffer() : memory(kFrameBytes, 0)
    {
        chunk.size = kFrameBytes;
        chunk.stride = kFrameWidth * 4;
        data.data = memory.data();
        data.maxsize = kFrameBytes;
        data.chunk = &chunk;
        metas[0] = {SPA_META_Header, sizeof(header), &header};
        cursor.id = 1;
        metas[1] = {SPA_META_Cursor, sizeof(cursor), &cursor};
        buffer.n_metas = 2;
        buffer.metas = metas;
        buffer.n_datas = 1;
        buffer.datas = &data;
    }

    std::vector<std::uint8_t> memory;
    spa_chunk chunk{};
    spa_data data{};
    spa_meta_header header{};
    spa_meta_cursor cursor{};
    spa_meta metas[2]{};
    spa_buffer buffer{};
};

// What a case does to the buffer.
using SpoilBuffer = void (*)(StreamBuffer&);

// A frame of 4 x 3 pixels with 2 pixels' padding at the end of each row;
// the pixel at (x, y) has red 10x + y, green 100 + y and blue 200 + x, and
// the padding is 0xEE throughout.
constexpr int kWidth = 4;
constexpr int kHeight = 3;
constexpr int kStride = (kWidth + 2) * 4;

std::vector<std::uint8_t> frameBytes(MappedFrame::ByteOrder order)
{
    std::vector<std::uint8_t> bytes(kStride * kHeight, 0xEE);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* pixel = bytes.data() + y * kStride + x * 4;
            const std::uint8_t red = 10 * x + y, green = 100 + y, blue = 200 + x;
            pixel[0] = order == MappedFrame::ByteOrder::BGRx ? blue : red;
            pixel[1] = green;
            pixel[2] = order == MappedFrame::ByteOrder::BGRx ? red : blue;
        }
    }
    return bytes;
}

TColor expectedAt(int x, int y) { return RGB(10 * x + y, 100 + y, 200 + x); }

// A monitor's formats as mutter offers them with shared-memory buffers: any
// size, and a max frame rate between 1 and the monitor's 60 Hz.
const spa_pod* mutterOffer(spa_pod_builder& builder)
{
    spa_rectangle size{1280, 800}, smallest{1, 1}, largest{16384, 16386};
    spa_fraction noRate{0, 1}, refresh{60, 1}, slowest{1, 1};
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
        SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size,
        SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest), SPA_FORMAT_VIDEO_framerate,
        SPA_POD_Fraction(&noRate), SPA_FORMAT_VIDEO_maxFramerate,
        SPA_POD_CHOICE_RANGE_Fraction(&refresh, &slowest, &refresh)));
}

} // namespace

Q_DECLARE_METATYPE(SpoilBuffer)

// The pure parts of reading the screen through a screen cast: where each
// monitor's stream lies on the screen, the pointer in a buffer's metadata,
// which buffers carry a frame, a region read out of a mapped frame, and the
// format settled with mutter.
class TestScreenCastFrames : public QObject {
    Q_OBJECT

private slots:
    void monitorsInPhysicalPixels_data()
    {
        QTest::addColumn<Placements>("streams");
        QTest::addColumn<Rects>("expected");
        QTest::newRow("one monitor at the origin")
            << Placements{{{0, 0}, {1280, 800}, {1280, 800}}} << Rects{Rect(0, 0, 1280, 800)};
        QTest::newRow("two side by side, the second lower")
            << Placements{{{0, 0}, {1920, 1080}, {1920, 1080}}, {{1920, 200}, {1280, 1024}, {1280, 1024}}}
            << Rects{Rect(0, 0, 1920, 1080), Rect(1920, 200, 3200, 1224)};
        QTest::newRow("desktop scaled twice stays edge to edge")
            << Placements{{{0, 0}, {960, 540}, {1920, 1080}}, {{960, 0}, {960, 540}, {1920, 1080}}}
            << Rects{Rect(0, 0, 1920, 1080), Rect(1920, 0, 3840, 1080)};
        QTest::newRow("scaled one and a half, left of the origin")
            << Placements{{{-1280, 0}, {1280, 720}, {1920, 1080}}} << Rects{Rect(-1920, 0, 0, 1080)};
        QTest::newRow("no logical size: the frame's size stands in")
            << Placements{{{100, 50}, {0, 0}, {800, 600}}} << Rects{Rect(100, 50, 900, 650)};
        // A monitor whose stream sends only the pointer is still on the
        // screen, where it lies, and not a gap off it.
        QTest::newRow("no frame yet: the logical size stands in")
            << Placements{{{0, 0}, {1024, 768}, {}}, {{1024, 0}, {1280, 800}, {1280, 800}}}
            << Rects{Rect(0, 0, 1024, 768), Rect(1024, 0, 2304, 800)};
    }

    void monitorsInPhysicalPixels()
    {
        QFETCH(Placements, streams);
        QFETCH(Rects, expected);
        QCOMPARE(MonitorRects(streams), expected);
    }

    void streamPointOnTheScreen()
    {
        QCOMPARE(ScreenPointOf(Rect(1920, 200, 3200, 1224), {5, 7}), (TPoint{1925, 207}));
    }

    void pointerFromCursorMetadata()
    {
        BufferWithMeta onThisMonitor(SPA_META_Cursor, sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap));
        onThisMonitor.cursor().id = 1;
        onThisMonitor.cursor().position = {640, 399};
        QCOMPARE(CursorPosition(onThisMonitor.buffer), std::optional<TPoint>(TPoint{640, 399}));

        // The compositor clears the id when the pointer is on another monitor.
        BufferWithMeta elsewhere(SPA_META_Cursor, sizeof(spa_meta_cursor));
        elsewhere.cursor().position = {640, 399};
        QCOMPARE(CursorPosition(elsewhere.buffer), std::nullopt);

        BufferWithMeta tooShort(SPA_META_Cursor, sizeof(spa_meta_cursor) - 4);
        QCOMPARE(CursorPosition(tooShort.buffer), std::nullopt);

        BufferWithMeta otherMeta(SPA_META_Header, sizeof(spa_meta_cursor));
        QCOMPARE(CursorPosition(otherMeta.buffer), std::nullopt);
    }

    // Compositors move the pointer with buffers that carry no pixels: their
    // memory holds an old frame or none ever drawn, all black. Only a buffer
    // whose chunk says it holds the whole frame is one.
    void cursorOnlyBuffersAreNoFrames_data()
    {
        using Spoil = SpoilBuffer;
        QTest::addColumn<Spoil>("spoil");
        QTest::addColumn<bool>("frame");
        QTest::newRow("a whole frame") << Spoil([](StreamBuffer&) {}) << true;
        QTest::newRow("a whole frame, rows padded")
            << Spoil([](StreamBuffer& b) {
                   b.memory.resize(StreamBuffer::kFrameBytes * 2);
                   b.data.data = b.memory.data();
                   b.data.maxsize = b.chunk.size = StreamBuffer::kFrameBytes * 2;
                   b.chunk.stride = StreamBuffer::kFrameWidth * 8;
               })
            << true;
        QTest::newRow("pointer only: empty chunk") << Spoil([](StreamBuffer& b) { b.chunk.size = 0; }) << false;
        QTest::newRow("pointer only: empty chunk marked corrupted") << Spoil([](StreamBuffer& b) {
            b.chunk.size = 0;
            b.chunk.flags = SPA_CHUNK_FLAG_CORRUPTED;
        }) << false;
        QTest::newRow("pointer only: full chunk marked corrupted")
            << Spoil([](StreamBuffer& b) { b.chunk.flags = SPA_CHUNK_FLAG_CORRUPTED; }) << false;
        QTest::newRow("never drawn: header marked corrupted")
            << Spoil([](StreamBuffer& b) { b.header.flags = SPA_META_HEADER_FLAG_CORRUPTED; }) << false;
        QTest::newRow("chunk short of the last row")
            << Spoil([](StreamBuffer& b) { b.chunk.size = StreamBuffer::kFrameBytes - 4; }) << false;
        QTest::newRow("chunk beyond its memory") << Spoil([](StreamBuffer& b) { b.chunk.offset = 4; }) << false;
        QTest::newRow("rows narrower than the frame")
            << Spoil([](StreamBuffer& b) { b.chunk.stride = StreamBuffer::kFrameWidth * 2; }) << false;
        QTest::newRow("no memory mapped") << Spoil([](StreamBuffer& b) { b.data.data = nullptr; }) << false;
        QTest::newRow("no data block") << Spoil([](StreamBuffer& b) { b.buffer.n_datas = 0; }) << false;
    }

    void cursorOnlyBuffersAreNoFrames()
    {
        QFETCH(SpoilBuffer, spoil);
        QFETCH(bool, frame);
        StreamBuffer buffer;
        spoil(buffer);
        QCOMPARE(CarriesFrame(buffer.buffer, {StreamBuffer::kFrameWidth, StreamBuffer::kFrameHeight}), frame);
    }

    void regionOfAFrame_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<TRect>("rect");
        QTest::addColumn<TPoint>("outOrigin");
        QTest::addColumn<int>("outWidth");
        QTest::newRow("one pixel, BGRx") << int(MappedFrame::ByteOrder::BGRx) << Rect(2, 1, 3, 2) << TPoint{2, 1} << 1;
        QTest::newRow("one pixel, RGBx") << int(MappedFrame::ByteOrder::RGBx) << Rect(2, 1, 3, 2) << TPoint{2, 1} << 1;
        QTest::newRow("whole frame past the row padding")
            << int(MappedFrame::ByteOrder::BGRx) << Rect(0, 0, kWidth, kHeight) << TPoint{0, 0} << kWidth;
        QTest::newRow("square over the bottom-right corner")
            << int(MappedFrame::ByteOrder::BGRx) << Rect(2, 1, 6, 5) << TPoint{2, 1} << 4;
        QTest::newRow("square over the top-left corner, into a wider picture")
            << int(MappedFrame::ByteOrder::RGBx) << Rect(-3, -2, 2, 2) << TPoint{-5, -2} << 9;
    }

    // Every pixel of rect inside the frame gets its colour at its place in
    // the picture; every other pixel of the picture is left alone.
    // The format PipeWire settles between mutter's offer and the formats
    // asked for, as it does when it links the streams: the unlimited rate
    // must lie within mutter's range, or no frame would come at all, and
    // must reach mutter as a rate of zero, which it does not limit.
    void maxFrameRateSettledWithMutter_data()
    {
        QTest::addColumn<bool>("unlimitedRate");
        QTest::addColumn<int>("rate");
        QTest::newRow("unlimited") << true << 0;
        QTest::newRow("as mutter offers") << false << 60;
    }
    void maxFrameRateSettledWithMutter()
    {
        QFETCH(bool, unlimitedRate);
        QFETCH(int, rate);
        std::uint8_t offerStorage[1024], askedStorage[1024], settledStorage[1024];
        spa_pod_builder offerBuilder = SPA_POD_BUILDER_INIT(offerStorage, sizeof(offerStorage));
        spa_pod_builder askedBuilder = SPA_POD_BUILDER_INIT(askedStorage, sizeof(askedStorage));
        spa_pod_builder settledBuilder = SPA_POD_BUILDER_INIT(settledStorage, sizeof(settledStorage));
        spa_pod* settled = nullptr;

        QCOMPARE(spa_pod_filter(&settledBuilder, &settled, mutterOffer(offerBuilder),
                                VideoFormats(askedBuilder, unlimitedRate)),
                 0);
        QVERIFY(settled);
        QCOMPARE(spa_pod_fixate(settled), 0);
        spa_video_info_raw info{};
        QVERIFY(spa_format_video_raw_parse(settled, &info) >= 0);
        QCOMPARE(info.format, SPA_VIDEO_FORMAT_BGRx);
        QCOMPARE(static_cast<int>(info.max_framerate.num), rate);
    }

    void regionOfAFrame()
    {
        QFETCH(int, order);
        QFETCH(TRect, rect);
        QFETCH(TPoint, outOrigin);
        QFETCH(int, outWidth);
        const auto byteOrder = static_cast<MappedFrame::ByteOrder>(order);
        const std::vector<std::uint8_t> bytes = frameBytes(byteOrder);
        const MappedFrame frame{bytes.data(), kWidth, kHeight, kStride, byteOrder};
        const int outHeight = rect.Bottom - outOrigin.Y;
        constexpr TColor kUntouched = 0x123456;
        std::vector<TColor> out(static_cast<std::size_t>(outWidth * outHeight), kUntouched);

        ReadFrameRegion(frame, rect, outOrigin, outWidth, out);

        for (int y = outOrigin.Y; y < outOrigin.Y + outHeight; ++y) {
            for (int x = outOrigin.X; x < outOrigin.X + outWidth; ++x) {
                const bool inRect = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
                const bool inFrame = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
                const TColor expected = inRect && inFrame ? expectedAt(x, y) : kUntouched;
                const TColor actual = out[static_cast<std::size_t>((y - outOrigin.Y) * outWidth + (x - outOrigin.X))];
                if (actual != expected)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3 instead of %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(actual, 6, 16, QLatin1Char('0'))
                                         .arg(expected, 6, 16, QLatin1Char('0'))));
            }
        }
    }
};

QTEST_APPLESS_MAIN(TestScreenCastFrames)
#include "tst_screen_cast_frames.moc"
