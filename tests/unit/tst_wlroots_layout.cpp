/*
 * Tests how screen positions are mapped between a layout of scaled outputs and their pixels, and
 * how a window's place is read from a sway tree that arrives over a socket. The geometry and tree
 * tests are table-driven and call plain functions with fixed input: two outputs and a small JSON
 * tree. The reader test feeds bytes through a socket pair and calls the reader once per row. The
 * request tests go the whole way: a thread plays sway on a listening socket, the request object
 * connects to it, and its callback fires once the test lets the event loop run.
 */
#include "platform/capture/wayland/wlroots/OutputMapping.h"
#include "platform/capture/wayland/wlroots/SwayIpcReply.h"
#include "platform/capture/wayland/wlroots/SwayTree.h"
#include "platform/capture/wayland/wlroots/SwayTreeRequest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <thread>

// addColumn and QFETCH pass column values through Qt's meta-type system, which has to know these
// types.
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TPoint)
Q_DECLARE_METATYPE(std::optional<TPoint>)
Q_DECLARE_METATYPE(std::optional<TRect>)

namespace {

// The scale is not stored but follows from the two sizes. Rect takes edges, not sizes: Rect(1280,
// 0, 2560, 800) is 1280 wide, so 2560 physical pixels give scale 2.
OutputGeometry output(TRect logical, int physicalWidth, int physicalHeight)
{
    return OutputGeometry{logical, physicalWidth, physicalHeight};
}

// A left output of 1280 x 800 at scale 1 and, right of it, one of 2560 x
// 1600 physical pixels at scale 2, 1280 x 800 in the layout.
const std::vector<OutputGeometry> kTwoOutputs = {
    output(Rect(0, 0, 1280, 800), 1280, 800),
    output(Rect(1280, 0, 2560, 800), 2560, 1600),
};

// Two windows of process 42, one of process 7; rect and window_rect as sway
// gives them, the latter relative to the former.
const char kTree[] = R"({
  "type": "root", "nodes": [{
    "type": "output", "name": "HEADLESS-1", "nodes": [{
      "type": "workspace", "nodes": [
        {"type": "con", "pid": 7, "name": "Tintomat",
         "rect": {"x": 0, "y": 0, "width": 640, "height": 800},
         "window_rect": {"x": 0, "y": 0, "width": 640, "height": 800}}
      ],
      "floating_nodes": [
        {"type": "floating_con", "pid": 42, "name": "Farbe",
         "rect": {"x": 100, "y": 100, "width": 300, "height": 200},
         "window_rect": {"x": 2, "y": 0, "width": 296, "height": 198}},
        {"type": "floating_con", "pid": 42, "name": "Tintomat",
         "rect": {"x": 318, "y": 240, "width": 643, "height": 322},
         "window_rect": {"x": 2, "y": 0, "width": 639, "height": 320}}
      ]
    }]
  }]
})";

} // namespace

class TestWlrootsLayout : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot once for each row that the slot of the same name with _data has filled
    // in, so the paired names must stay in step.
    void screenPoint_data();
    void screenPoint();
    void region_data();
    void region();
    void windowContent_data();
    void windowContent();
    void windowWithoutAWholeRectIsNoPlace_data();
    void windowWithoutAWholeRectIsNoPlace();
    void bufferPoint_data();
    void bufferPoint();
    void replyReaderTakesNoMoreThanATree_data();
    void replyReaderTakesNoMoreThanATree();
    void treeRequestFramesTheI3ProtocolWithoutBlocking();
    void treeRequestAnswersNoneWhereSwayIsUnreachable();
};

void TestWlrootsLayout::screenPoint_data()
{
    QTest::addColumn<double>("layoutX");
    QTest::addColumn<double>("layoutY");
    QTest::addColumn<std::optional<TPoint>>("expected");

    // The fraction is dropped, not rounded: 100.5 becomes 100.
    QTest::newRow("scale 1: layout and screen agree") << 100.5 << 200.0 << std::optional(TPoint{100, 200});
    QTest::newRow("last pixel of the first output") << 1279.9 << 799.9 << std::optional(TPoint{1279, 799});
    // Only the offset within the output is scaled: (1290 - 1280) * 2 = 20 is added to the output's
    // left edge, and 10.25 * 2 = 20.5 is cut to 20.
    QTest::newRow("scale 2: twice as far into the second output")
        << 1290.0 << 10.25 << std::optional(TPoint{1280 + 20, 20});
    QTest::newRow("beyond every output") << 100.0 << 900.0 << std::optional<TPoint>();
    QTest::newRow("left of the layout") << -1.0 << 10.0 << std::optional<TPoint>();
}

void TestWlrootsLayout::screenPoint()
{
    QFETCH(double, layoutX);
    QFETCH(double, layoutY);
    QFETCH(std::optional<TPoint>, expected);
    const std::optional<TPoint> point = screenPointOf(kTwoOutputs, layoutX, layoutY);
    QCOMPARE(point.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*point, *expected);
}

void TestWlrootsLayout::region_data()
{
    QTest::addColumn<int>("outputIndex");
    QTest::addColumn<TRect>("screenRect");
    // This rectangle is relative to the output's own corner, while screenOrigin is in screen
    // pixels and names the pixel where the copied region really starts.
    QTest::addColumn<std::optional<TRect>>("logical");
    QTest::addColumn<TPoint>("screenOrigin");

    QTest::newRow("inside, scale 1") << 0 << Rect(96, 96, 136, 136) << std::optional(Rect(96, 96, 136, 136))
                                     << TPoint{96, 96};
    QTest::newRow("clipped at the right edge")
        << 0 << Rect(1260, 10, 1300, 50) << std::optional(Rect(1260, 10, 1280, 50)) << TPoint{1260, 10};
    // Clipping moves the start, so the origin has to move from (-4, -4) to (0, 0) with it.
    QTest::newRow("clipped at the top-left corner")
        << 0 << Rect(-4, -4, 36, 36) << std::optional(Rect(0, 0, 36, 36)) << TPoint{0, 0};
    // The left edge is (1300 - 1280) / 2 = 10 and the right edge (1340 - 1280) / 2 = 30.
    QTest::newRow("scale 2: half as many logical pixels")
        << 1 << Rect(1300, 20, 1340, 60) << std::optional(Rect(10, 10, 30, 30)) << TPoint{1300, 20};
    // The start (1301 - 1280) / 2 = 10.5 goes down to 10, the end 22 / 2 is 11. The origin
    // therefore steps back to 1280 + 10 * 2 = 1300, one pixel before the one asked for.
    QTest::newRow("scale 2, odd start: the logical pixel before it is copied too")
        << 1 << Rect(1301, 21, 1302, 22) << std::optional(Rect(10, 10, 11, 11)) << TPoint{1300, 20};
    // Row 1590 lies beyond the logical height of 800 but within the 1600 physical rows; clipping
    // against the logical height would lose this region.
    QTest::newRow("scale 2: the whole physical height is on the output")
        << 1 << Rect(1280, 1590, 1290, 1600) << std::optional(Rect(0, 795, 5, 800)) << TPoint{1280, 1590};
    // Right edges are exclusive: the first output ends before x = 1280, so nothing is left. The
    // origin given here is not compared.
    QTest::newRow("missing the output") << 0 << Rect(1280, 0, 1320, 40) << std::optional<TRect>() << TPoint{};
}

void TestWlrootsLayout::region()
{
    QFETCH(int, outputIndex);
    QFETCH(TRect, screenRect);
    QFETCH(std::optional<TRect>, logical);
    QFETCH(TPoint, screenOrigin);
    const std::optional<OutputRegion> region = regionOn(kTwoOutputs[static_cast<std::size_t>(outputIndex)], screenRect);
    QCOMPARE(region.has_value(), logical.has_value());
    if (!logical)
        return;
    QCOMPARE(region->logical, *logical);
    QCOMPARE(region->screenOrigin, screenOrigin);
}

void TestWlrootsLayout::windowContent_data()
{
    // The values in the rows carry the LL suffix because a column accepts only data of exactly its
    // declared type.
    QTest::addColumn<long long>("pid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<TRect>>("expected");

    // window_rect is added to rect's corner: 318 + 2 = 320 and 240 + 0 = 240, then 320 + 639 = 959
    // and 240 + 320 = 560. Process 7 has a window of the same title earlier in the tree, so the
    // title alone would not do.
    QTest::newRow("the process's window of that title, content inside the border")
        << 42LL << "Tintomat" << std::optional(Rect(320, 240, 959, 560));
    QTest::newRow("another window of the same process") << 42LL << "Farbe" << std::optional(Rect(102, 100, 398, 298));
    // With two windows and no matching title there is no telling which is meant, so none is
    // returned rather than the first.
    QTest::newRow("an unknown title among several windows") << 42LL << "Fehler" << std::optional<TRect>();
    QTest::newRow("the only window of a process, whatever its title")
        << 7LL << "Fehler" << std::optional(Rect(0, 0, 640, 800));
    QTest::newRow("a process without windows") << 99LL << "Tintomat" << std::optional<TRect>();
}

void TestWlrootsLayout::windowContent()
{
    QFETCH(long long, pid);
    QFETCH(QString, title);
    QFETCH(std::optional<TRect>, expected);
    const std::optional<TRect> content = SwayTree::contentRect(kTree, pid, title.toStdString());
    QCOMPARE(content.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*content, *expected);
}

void TestWlrootsLayout::windowWithoutAWholeRectIsNoPlace_data()
{
    QTest::addColumn<QString>("window");
    // A complete window_rect shared by the rows that spoil only rect, so that nothing else can be
    // the cause of the empty result.
    const QString content = R"("window_rect": {"x": 2, "y": 0, "width": 639, "height": 320})";
    QTest::newRow("no rect") << content;
    // A missing coordinate must not be read as 0, which would be a believable position.
    QTest::newRow("a rect without y") << R"("rect": {"x": 318, "width": 643, "height": 322}, )" + content;
    QTest::newRow("no window_rect") << R"("rect": {"x": 318, "y": 240, "width": 643, "height": 322})";
    // The left edge 2147483600 + 2 still fits an int, but adding the width of 639 gives
    // 2147484241, beyond 2147483647.
    QTest::newRow("x near the largest int")
        << R"("rect": {"x": 2147483600, "y": 240, "width": 643, "height": 322}, )" + content;
    // Here the sums would fit an int, so a check for overflow alone does not cover this row; the
    // position itself has to be refused.
    QTest::newRow("x near the smallest int")
        << R"("rect": {"x": -2147483648, "y": 240, "width": 643, "height": 322}, )" + content;
    // The right edge is exactly the largest int and does not overflow, so it is the size that must
    // be turned down.
    QTest::newRow("a width beyond any layout")
        << R"("rect": {"x": 0, "y": 0, "width": 1, "height": 1}, "window_rect": {"x": 0, "y": 0, "width": 2147483647, "height": 320})";
    // Neither a fraction nor, in the next row, a number written as text may be converted to 318.
    QTest::newRow("a fraction") << R"("rect": {"x": 318.5, "y": 240, "width": 643, "height": 322}, )" + content;
    QTest::newRow("a text") << R"("rect": {"x": "318", "y": 240, "width": 643, "height": 322}, )" + content;
    QTest::newRow("no width") << R"("rect": {"x": 0, "y": 0}, "window_rect": {"x": 0, "y": 0, "height": 320})";
}

// The program's window found by its title, but with no rectangle that
// could be its place: an error, not a window at the layout's top-left
// corner, and no sum that overflows.
void TestWlrootsLayout::windowWithoutAWholeRectIsNoPlace()
{
    QFETCH(QString, window);
    // The row's fragment replaces %1 in the second window. The first one has a whole place, so
    // falling back to it when the titled window has none would show up as a wrong result.
    const QString tree = QStringLiteral(R"({"type": "root", "nodes": [
        {"type": "con", "pid": 42, "name": "Farbe",
         "rect": {"x": 100, "y": 100, "width": 300, "height": 200},
         "window_rect": {"x": 2, "y": 0, "width": 296, "height": 198}},
        {"type": "floating_con", "pid": 42, "name": "Tintomat", %1}]})")
                             .arg(window);
    QCOMPARE(SwayTree::contentRect(tree.toStdString(), 42, "Tintomat"), std::optional<TRect>());
    // The only window of a process is taken whatever its title, but not
    // without its place either.
    const QString alone =
        QStringLiteral(R"({"type": "root", "nodes": [{"type": "con", "pid": 42, "name": "Fehler", %1}]})").arg(window);
    QCOMPARE(SwayTree::contentRect(alone.toStdString(), 42, "Tintomat"), std::optional<TRect>());
}

void TestWlrootsLayout::bufferPoint_data()
{
    // The numbers are those of Wayland's wl_output transform. Two corners of the same edge are
    // needed to tell a turn from a mirrored turn.
    QTest::addColumn<int>("transform");
    QTest::addColumn<TPoint>("topLeft");
    QTest::addColumn<TPoint>("topRight");
    // A region 3 wide and 2 high as the layout shows it; the buffer holds it
    // in the output's own orientation, 2 wide and 3 high when turned.
    QTest::newRow("normal") << 0 << TPoint{0, 0} << TPoint{2, 0};
    // Walking right along the top edge, x from 0 to 2, walks up a buffer column, y from 2 to 0.
    QTest::newRow("90") << 1 << TPoint{0, 2} << TPoint{0, 0};
    QTest::newRow("180") << 2 << TPoint{2, 1} << TPoint{0, 1};
    // The top edge lies in the buffer's last column, x = 2 - 1 = 1, and runs downwards.
    QTest::newRow("270") << 3 << TPoint{1, 0} << TPoint{1, 2};
    QTest::newRow("flipped") << 4 << TPoint{2, 0} << TPoint{0, 0};
    // Here x and y simply change places, so (2, 0) becomes (0, 2).
    QTest::newRow("flipped 90") << 5 << TPoint{0, 0} << TPoint{0, 2};
    QTest::newRow("flipped 180") << 6 << TPoint{0, 1} << TPoint{2, 1};
    QTest::newRow("flipped 270") << 7 << TPoint{1, 2} << TPoint{1, 0};
}

void TestWlrootsLayout::bufferPoint()
{
    QFETCH(int, transform);
    QFETCH(TPoint, topLeft);
    QFETCH(TPoint, topRight);
    // The size passed is that of the region as the layout shows it, 3 by 2, also for turned
    // outputs; the rightmost pixel is therefore x = 2.
    QCOMPARE(bufferPointOf(transform, 0, 0, 3, 2), topLeft);
    QCOMPARE(bufferPointOf(transform, 2, 0, 3, 2), topRight);
}

namespace {

// Builds the 14 bytes that open an i3 message: six of magic without a terminating zero, then
// length and type as four bytes each in the machine's own byte order. The length is the caller's
// claim and need not match what follows it.
QByteArray i3Header(std::uint32_t length, const char* magic = "i3-ipc")
{
    const std::uint32_t type = 4;
    QByteArray header(magic, 6);
    header.append(reinterpret_cast<const char*>(&length), 4).append(reinterpret_cast<const char*>(&type), 4);
    return header;
}

// One end of a socket pair for the reader, the other for the test.
struct SocketPair {
    int reader = -1;
    int writer = -1;
    SocketPair()
    {
        // Both ends are non-blocking, so a read with nothing to fetch returns at once instead of
        // hanging the test.
        int ends[2];
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, ends);
        reader = ends[0];
        writer = ends[1];
    }
    ~SocketPair()
    {
        ::close(reader);
        if (writer >= 0)
            ::close(writer);
    }
    void write(const QByteArray& bytes) const { QCOMPARE(::send(writer, bytes.constData(), bytes.size(), 0), bytes.size()); }
    // The exchange leaves -1 in writer, which keeps the destructor from closing the same
    // descriptor number again after it may have been reused.
    void hangUp() { ::close(std::exchange(writer, -1)); }
};

} // namespace

void TestWlrootsLayout::replyReaderTakesNoMoreThanATree_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<int>("progress");
    // Plain ints spare the enum its own meta-type declaration.
    const int more = static_cast<int>(SwayIpcReply::Progress::More);
    const int done = static_cast<int>(SwayIpcReply::Progress::Done);
    const int broken = static_cast<int>(SwayIpcReply::Progress::Broken);
    QTest::newRow("a whole reply") << i3Header(5) + "{}   " << false << done;
    QTest::newRow("an empty payload") << i3Header(0) << false << done;
    QTest::newRow("nothing yet: no wait") << QByteArray() << false << more;
    // Seven bytes are the magic and a single byte of the length, so the length cannot be judged
    // yet.
    QTest::newRow("half a header: no wait") << i3Header(5).left(7) << false << more;
    QTest::newRow("half the payload: no wait") << i3Header(5) + "{}" << false << more;
    // Taken as a signed 32-bit number this length would be negative and slip under an upper limit.
    // The next one would be -1, and adding the 14 header bytes in 32 bits would wrap to 13.
    QTest::newRow("length 2^31") << i3Header(0x80000000u) << false << broken;
    QTest::newRow("length 2^32 - 1") << i3Header(0xFFFFFFFFu) << false << broken;
    // No payload is sent here: the header alone must be enough to refuse the reply.
    QTest::newRow("one byte beyond the limit") << i3Header(SwayIpcReply::kMaxPayload + 1) << false << broken;
    QTest::newRow("the limit itself is read on") << i3Header(SwayIpcReply::kMaxPayload) + "{" << false << more;
    QTest::newRow("no magic") << i3Header(2, "i4-ipc") + "{}" << false << broken;
    QTest::newRow("closed within the header") << i3Header(2).left(9) << true << broken;
    QTest::newRow("closed within the payload") << i3Header(10) + "{}" << true << broken;
    // The same empty input as in the row "nothing yet", but with the other end closed no more can
    // come, so it is an error and not a wait.
    QTest::newRow("closed before anything") << QByteArray() << true << broken;
}

void TestWlrootsLayout::replyReaderTakesNoMoreThanATree()
{
    QFETCH(QByteArray, sent);
    QFETCH(bool, hangUp);
    QFETCH(int, progress);
    SocketPair sockets;
    if (!sent.isEmpty())
        sockets.write(sent);
    // Bytes already sent stay readable after the close; the reader meets them first and then the
    // end of the stream.
    if (hangUp)
        sockets.hangUp();
    SwayIpcReply reply;
    QElapsedTimer clock;
    clock.start();
    // A single call has to take in everything that has arrived, header and payload together.
    QCOMPARE(static_cast<int>(reply.readFrom(sockets.reader)), progress);
    QVERIFY(clock.elapsed() < 100);
    // However long the reply says it is, only what came is held.
    QVERIFY(reply.payload().size() <= static_cast<std::size_t>(sent.size()));
    if (progress == static_cast<int>(SwayIpcReply::Progress::Done))
        QCOMPARE(QByteArray::fromStdString(reply.payload()), sent.mid(SwayIpcReply::kHeaderSize));
}

namespace {

// A listening socket in a scratch folder, standing in for sway's.
struct FakeSway {
    QString path;
    int listening = -1;

    FakeSway()
    {
        // The process id keeps test runs at the same time apart. A file left at this path would
        // make bind fail, hence the unlink that follows.
        path = QDir::tempPath() + QStringLiteral("/tintomat-fake-sway-%1.sock").arg(::getpid());
        ::unlink(path.toLocal8Bit().constData());
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The structure was zeroed and its last byte is left alone, so the path stays terminated.
        std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening, 1);
    }
    // Closing a Unix socket does not remove its file, so the path is unlinked as well.
    ~FakeSway()
    {
        ::close(listening);
        ::unlink(path.toLocal8Bit().constData());
    }
};

} // namespace

void TestWlrootsLayout::treeRequestFramesTheI3ProtocolWithoutBlocking()
{
    FakeSway sway;
    QByteArray asked;
    std::optional<std::string> tree;
    bool answered = false;
    int client = -1;
    // The thread writes client and asked, and the test reads them only after the join, which is
    // what makes sharing them without a lock correct.
    std::thread server([&] {
        client = ::accept(sway.listening, nullptr, nullptr);
        char header[14];
        ::recv(client, header, sizeof header, MSG_WAITALL);
        asked = QByteArray(header, sizeof header);
    });
    SwayTreeRequest request(sway.path.toStdString(), [&](std::optional<std::string> answer) {
        tree = std::move(answer);
        answered = true;
    });
    // The join returns once 14 bytes have come or the connection has ended. The test's event loop
    // does not run meanwhile, so the request must go out without its help.
    server.join();
    QCOMPARE(asked, i3Header(0));

    // The answer comes in two pieces, as a large tree does, while the event
    // loop runs; nothing waits for it meanwhile.
    const QByteArray answer = i3Header(static_cast<std::uint32_t>(sizeof kTree - 1)) + kTree;
    ::send(client, answer.constData(), 20, 0);
    // The first 20 bytes are the whole header and six bytes of the tree. Running the loop here
    // gives the request the chance to read them, and it must not answer yet.
    QTest::qWait(20);
    QVERIFY(!answered);
    ::send(client, answer.constData() + 20, static_cast<std::size_t>(answer.size() - 20), 0);
    QTRY_VERIFY(answered);
    ::close(client);
    QVERIFY(tree);
    QCOMPARE(QByteArray::fromStdString(*tree), QByteArray(kTree));
}

void TestWlrootsLayout::treeRequestAnswersNoneWhereSwayIsUnreachable()
{
    for (const std::string path : {"/nonexistent/sway.sock", ""}) {
        bool answered = false;
        // Starts with a value so that an empty tree afterwards shows that the callback stored it.
        std::optional<std::string> tree = "not asked";
        // The callback holds references to the two variables above; declared after them, the
        // request is destroyed before they are.
        const SwayTreeRequest request(path, [&](std::optional<std::string> answer) {
            tree = std::move(answer);
            answered = true;
        });
        // Never from inside the constructor, which its owner is still in.
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QVERIFY(!tree);
    }
    // A sway that closes the connection amid its reply.
    FakeSway sway;
    bool answered = false;
    std::optional<std::string> tree = "not asked";
    std::thread server([&] {
        const int client = ::accept(sway.listening, nullptr, nullptr);
        // The header promises 100 bytes, but only eight follow before the close.
        const QByteArray half = i3Header(100) + "{\"nodes\"";
        ::send(client, half.constData(), static_cast<std::size_t>(half.size()), 0);
        ::close(client);
    });
    const SwayTreeRequest request(sway.path.toStdString(), [&](std::optional<std::string> answer) {
        tree = std::move(answer);
        answered = true;
    });
    // After the join the partial reply and the close are both in place, before the event loop gets
    // to run.
    server.join();
    QTRY_VERIFY(answered);
    QVERIFY(!tree);
}

// The guiless main sets up a QCoreApplication, enough for the event loop these tests need and
// without a display.
QTEST_GUILESS_MAIN(TestWlrootsLayout)
#include "tst_wlroots_layout.moc"
