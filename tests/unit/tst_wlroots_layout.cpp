#include "platform/wayland/wlroots/OutputMapping.h"
#include "platform/wayland/wlroots/SwayTree.h"

#include <QDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <thread>

Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TPoint)
Q_DECLARE_METATYPE(std::optional<TPoint>)
Q_DECLARE_METATYPE(std::optional<TRect>)

namespace {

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
    void screenPoint_data();
    void screenPoint();
    void region_data();
    void region();
    void windowContent_data();
    void windowContent();
    void treeRequestFramesTheI3Protocol();
    void treeRequestGivesUpWhenSwayIsSilent();
};

void TestWlrootsLayout::screenPoint_data()
{
    QTest::addColumn<double>("layoutX");
    QTest::addColumn<double>("layoutY");
    QTest::addColumn<std::optional<TPoint>>("expected");

    QTest::newRow("scale 1: layout and screen agree") << 100.5 << 200.0 << std::optional(TPoint{100, 200});
    QTest::newRow("last pixel of the first output") << 1279.9 << 799.9 << std::optional(TPoint{1279, 799});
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
    QTest::addColumn<std::optional<TRect>>("logical");
    QTest::addColumn<TPoint>("screenOrigin");

    QTest::newRow("inside, scale 1") << 0 << Rect(96, 96, 136, 136) << std::optional(Rect(96, 96, 136, 136))
                                     << TPoint{96, 96};
    QTest::newRow("clipped at the right edge")
        << 0 << Rect(1260, 10, 1300, 50) << std::optional(Rect(1260, 10, 1280, 50)) << TPoint{1260, 10};
    QTest::newRow("clipped at the top-left corner")
        << 0 << Rect(-4, -4, 36, 36) << std::optional(Rect(0, 0, 36, 36)) << TPoint{0, 0};
    QTest::newRow("scale 2: half as many logical pixels")
        << 1 << Rect(1300, 20, 1340, 60) << std::optional(Rect(10, 10, 30, 30)) << TPoint{1300, 20};
    QTest::newRow("scale 2, odd start: the logical pixel before it is copied too")
        << 1 << Rect(1301, 21, 1302, 22) << std::optional(Rect(10, 10, 11, 11)) << TPoint{1300, 20};
    QTest::newRow("scale 2: the whole physical height is on the output")
        << 1 << Rect(1280, 1590, 1290, 1600) << std::optional(Rect(0, 795, 5, 800)) << TPoint{1280, 1590};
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
    QTest::addColumn<long long>("pid");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<TRect>>("expected");

    QTest::newRow("the process's window of that title, content inside the border")
        << 42LL << "Tintomat" << std::optional(Rect(320, 240, 959, 560));
    QTest::newRow("another window of the same process") << 42LL << "Farbe" << std::optional(Rect(102, 100, 398, 298));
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

namespace {

// A listening socket in a scratch folder, standing in for sway's.
struct FakeSway {
    QString path;
    int listening = -1;

    FakeSway()
    {
        path = QDir::tempPath() + QStringLiteral("/tintomat-fake-sway-%1.sock").arg(::getpid());
        ::unlink(path.toLocal8Bit().constData());
        listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
        ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listening, 1);
    }
    ~FakeSway()
    {
        ::close(listening);
        ::unlink(path.toLocal8Bit().constData());
    }
};

} // namespace

void TestWlrootsLayout::treeRequestFramesTheI3Protocol()
{
    FakeSway sway;
    QByteArray asked;
    std::thread server([&] {
        const int client = ::accept(sway.listening, nullptr, nullptr);
        char header[14];
        ::recv(client, header, sizeof header, MSG_WAITALL);
        asked = QByteArray(header, sizeof header);
        // The answer comes in two pieces, as a large tree does.
        const QByteArray payload = kTree;
        const auto length = static_cast<std::uint32_t>(payload.size());
        const std::uint32_t type = 4;
        QByteArray answer("i3-ipc");
        answer.append(reinterpret_cast<const char*>(&length), 4).append(reinterpret_cast<const char*>(&type), 4);
        answer.append(payload);
        ::send(client, answer.constData(), 20, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ::send(client, answer.constData() + 20, static_cast<std::size_t>(answer.size() - 20), 0);
        ::close(client);
    });
    const std::optional<std::string> tree = SwayTree::request(sway.path.toStdString(), 2000);
    server.join();

    const std::uint32_t noPayload = 0;
    const std::uint32_t getTree = 4;
    QByteArray expected("i3-ipc");
    expected.append(reinterpret_cast<const char*>(&noPayload), 4).append(reinterpret_cast<const char*>(&getTree), 4);
    QCOMPARE(asked, expected);
    QVERIFY(tree);
    QCOMPARE(QByteArray::fromStdString(*tree), QByteArray(kTree));
}

void TestWlrootsLayout::treeRequestGivesUpWhenSwayIsSilent()
{
    FakeSway sway;
    int client = -1;
    std::thread server([&] { client = ::accept(sway.listening, nullptr, nullptr); });
    QVERIFY(!SwayTree::request(sway.path.toStdString(), 100));
    server.join();
    ::close(client);
    QVERIFY(!SwayTree::request("/nonexistent/sway.sock", 100));
}

QTEST_GUILESS_MAIN(TestWlrootsLayout)
#include "tst_wlroots_layout.moc"
