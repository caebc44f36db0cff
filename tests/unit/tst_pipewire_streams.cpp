#include "platform/capture/wayland/portal/PipeWireStreams.h"
#include "tests/support/PrivatePipeWire.h"
#include "tests/support/TestVideoSource.h"

#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>

// The program's PipeWire streams against a PipeWire daemon of the test's
// own and a monitor's node made by the test: the frames that are read, the
// buffers that are no frame, a change of the monitor's mode, and the ends a
// cast meets (the node removed, the daemon gone, the program closing while
// frames flow). Every wait is for something to happen, with room for a
// loaded machine.
Q_DECLARE_METATYPE(TestVideoSource::Order)
Q_DECLARE_METATYPE(TestVideoSource::Buffer::Spoil)

namespace {

constexpr int kPatience = 30000;
constexpr TPoint kScreen{37, 23};

using Source = TestVideoSource;

// A step that checks, whose failure ends the test function too.
#define STEP(...)                                                                                                   \
    do {                                                                                                            \
        __VA_ARGS__;                                                                                                 \
        if (QTest::currentTestFailed())                                                                             \
            return;                                                                                                 \
    } while (false)

} // namespace

class TestPipeWireStreams : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivatePipeWire> daemon;
    std::unique_ptr<Source> source;
    std::unique_ptr<PipeWireStreams> streams;

    void startSource(TPoint size, Source::Order order)
    {
        source = std::make_unique<Source>(daemon->connect(), size, order);
        QTRY_VERIFY_WITH_TIMEOUT(source->node() != SPA_ID_INVALID, kPatience);
    }

    // The program's streams on the node, once it takes frames.
    void connectStreams()
    {
        FileDescriptor connection = daemon->connect();
        QVERIFY(connection.valid());
        streams = PipeWireStreams::Connect(std::move(connection), {source->node()});
        QVERIFY(streams);
        QTRY_VERIFY_WITH_TIMEOUT(source->streaming(), kPatience);
        QTRY_VERIFY_WITH_TIMEOUT(streams->snapshots().at(0).streaming, kPatience);
    }

    PipeWireStreams::Snapshot snapshot() const { return streams->snapshots().at(0); }

    // Sends a buffer and waits until the program has taken it, which the
    // pointer's new place in its metadata tells even of a buffer that is no
    // frame.
    void sendAndWait(const Source::Buffer& buffer)
    {
        QVERIFY(!(snapshot().cursor == std::optional<TPoint>(buffer.cursor)));
        // The wait evaluates its condition once more when it holds.
        bool sent = false;
        QTRY_VERIFY_WITH_TIMEOUT(sent || (sent = source->send(buffer)), kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(snapshot().cursor, std::optional<TPoint>(buffer.cursor), kPatience);
    }

    // Whether the whole held frame is the pattern of seed.
    void verifyFrameShows(int seed, TPoint size)
    {
        QCOMPARE(snapshot().frameSize, size);
        std::vector<TColor> pixels(static_cast<std::size_t>(size.X * size.Y), -1);
        QVERIFY(streams->read(0, {0, 0, size.X, size.Y}, {0, 0}, size.X, pixels));
        for (int y = 0; y < size.Y; ++y)
            for (int x = 0; x < size.X; ++x)
                if (pixels[static_cast<std::size_t>(y * size.X + x)] != Source::PatternColour(seed, x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not frame %4's %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixels[static_cast<std::size_t>(y * size.X + x)], 6, 16)
                                         .arg(seed)
                                         .arg(Source::PatternColour(seed, x, y), 6, 16)));
    }

private slots:
    void init()
    {
        daemon = std::make_unique<PrivatePipeWire>();
        STEP(daemon->start());
    }

    void cleanup()
    {
        streams.reset();
        source.reset();
        daemon.reset();
    }

    void framesArriveWithTheirPixels_data()
    {
        QTest::addColumn<Source::Order>("order");
        QTest::newRow("BGRx") << Source::Order::BGRx;
        QTest::newRow("RGBx") << Source::Order::RGBx;
    }

    // Each frame replaces the one held before it, pixel for pixel, and its
    // pointer comes along.
    void framesArriveWithTheirPixels()
    {
        QFETCH(Source::Order, order);
        STEP(startSource(kScreen, order));
        STEP(connectStreams());
        std::vector<TColor> none(1, -1);
        QVERIFY(!streams->read(0, {0, 0, 1, 1}, {0, 0}, 1, none));
        STEP(sendAndWait({1, {5, 7}}));
        QCOMPARE(snapshot().frames, std::uint64_t{1});
        STEP(verifyFrameShows(1, kScreen));
        STEP(sendAndWait({2, {6, 8}}));
        QCOMPARE(snapshot().frames, std::uint64_t{2});
        STEP(verifyFrameShows(2, kScreen));
        QVERIFY(!streams->read(1, {0, 0, 1, 1}, {0, 0}, 1, none));
    }

    void buffersWithoutAFrameKeepTheLastFrame_data()
    {
        QTest::addColumn<Source::Buffer::Spoil>("spoil");
        QTest::newRow("pointer only, no pixels") << Source::Buffer::Spoil::NoPixels;
        QTest::newRow("corrupted header") << Source::Buffer::Spoil::CorruptedHeader;
        QTest::newRow("corrupted chunk") << Source::Buffer::Spoil::CorruptedChunk;
    }

    // A buffer that only moves the pointer, or whose pixels were never drawn,
    // moves the pointer and leaves the held frame as it was; the next frame
    // is taken again.
    void buffersWithoutAFrameKeepTheLastFrame()
    {
        QFETCH(Source::Buffer::Spoil, spoil);
        STEP(startSource(kScreen, Source::Order::BGRx));
        STEP(connectStreams());
        STEP(sendAndWait({1, {1, 1}}));
        STEP(sendAndWait({4, {9, 2}, spoil}));
        QCOMPARE(snapshot().frames, std::uint64_t{1});
        STEP(verifyFrameShows(1, kScreen));
        STEP(sendAndWait({3, {2, 9}}));
        QCOMPARE(snapshot().frames, std::uint64_t{2});
        STEP(verifyFrameShows(3, kScreen));
    }

    // A monitor that changes its mode sends frames of another size and byte
    // order on the same node; they are read as what they now are, and the
    // old frame is not read in between.
    void newFormatOnTheSameNode()
    {
        STEP(startSource(kScreen, Source::Order::BGRx));
        STEP(connectStreams());
        STEP(sendAndWait({1, {1, 1}}));
        constexpr TPoint larger{51, 29};
        source->renegotiate(larger, Source::Order::RGBx);
        // The buffers of the old format go with it, the held frame too.
        QTRY_COMPARE_WITH_TIMEOUT(snapshot().frameSize, TPoint{}, kPatience);
        std::vector<TColor> pixels(1, -1);
        QVERIFY(!streams->read(0, {0, 0, 1, 1}, {0, 0}, 1, pixels));
        STEP(sendAndWait({2, {3, 3}}));
        STEP(verifyFrameShows(2, larger));
    }

    // The compositor ends a cast by removing its node.
    void removedNodeEndsTheStream()
    {
        STEP(startSource(kScreen, Source::Order::BGRx));
        STEP(connectStreams());
        STEP(sendAndWait({1, {1, 1}}));
        source->destroyStream();
        QTRY_COMPARE_WITH_TIMEOUT(streams->health(), PipeWireStreams::Health::StreamGone, kPatience);
        std::vector<TColor> pixels(1, -1);
        streams->read(0, {0, 0, 1, 1}, {0, 0}, 1, pixels);
        streams.reset();
    }

    // PipeWire itself going is told apart from a cast that ended.
    void daemonGoneEndsPipeWire()
    {
        STEP(startSource(kScreen, Source::Order::BGRx));
        STEP(connectStreams());
        STEP(sendAndWait({1, {1, 1}}));
        daemon->kill();
        QTRY_COMPARE_WITH_TIMEOUT(streams->health(), PipeWireStreams::Health::PipeWireGone, kPatience);
        streams.reset();
    }

    // A descriptor on which no PipeWire answers, as when the daemon ended
    // between the grant and the connection: no streams, or streams that
    // tell PipeWire is gone, never streams that wait for ever.
    void unansweredDescriptorIsNoPipeWire()
    {
        int ends[2];
        QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        ::close(ends[1]);
        streams = PipeWireStreams::Connect(FileDescriptor(ends[0]), {42});
        if (streams)
            QTRY_COMPARE_WITH_TIMEOUT(streams->health(), PipeWireStreams::Health::PipeWireGone, kPatience);
    }

    // The streams close while frames keep coming, again and again.
    void closingWhileFramesFlow()
    {
        STEP(startSource(kScreen, Source::Order::BGRx));
        source->flow();
        for (int round = 0; round < 3; ++round) {
            STEP(connectStreams());
            QTRY_VERIFY_WITH_TIMEOUT(snapshot().frames >= 20, kPatience);
            streams.reset();
        }
    }
};

QTEST_GUILESS_MAIN(TestPipeWireStreams)
#include "tst_pipewire_streams.moc"
