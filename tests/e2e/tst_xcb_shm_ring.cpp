// The memory the X11 presenter shares with the X server: what is put through
// it reaches the drawable, and a piece the server may still be reading is
// never handed out again. Runs on an X server of its own (run_on_x11.sh),
// on a connection of its own, which reads nothing from the server unless
// told to.

#include "platform/capture/x11/XcbShmRing.h"

#include <QTest>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kSide = 16;
constexpr std::size_t kImageBytes = std::size_t(kSide) * kSide * 4;

struct Connection {
    Connection() : connection(xcb_connect(nullptr, nullptr))
    {
        screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        pixmap = xcb_generate_id(connection);
        xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, kSide, kSide);
        gc = xcb_generate_id(connection);
        xcb_create_gc(connection, gc, pixmap, 0, nullptr);
    }
    ~Connection() { xcb_disconnect(connection); }

    // A request whose answer brings everything sent before it to an end.
    void roundTrip() { std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr)); }

    std::vector<std::uint8_t> pixmapBytes()
    {
        const auto cookie =
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, 0, 0, kSide, kSide, ~std::uint32_t(0));
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
            xcb_get_image_reply(connection, cookie, nullptr), &std::free);
        if (!reply)
            return {};
        const std::uint8_t* data = xcb_get_image_data(reply.get());
        return {data, data + xcb_get_image_data_length(reply.get())};
    }

    xcb_connection_t* connection;
    xcb_screen_t* screen = nullptr;
    xcb_pixmap_t pixmap = 0;
    xcb_gcontext_t gc = 0;
};

} // namespace

class TestXcbShmRing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Connection x;
        if (xcb_connection_has_error(x.connection))
            QSKIP("needs an X server");
        if (x.screen->root_depth != 24)
            QSKIP("needs a screen of depth 24");
    }

    void putPixelsReachTheDrawable()
    {
        Connection x;
        XcbShmRing ring(x.connection);
        const XcbShmRing::Piece piece = ring.take(kImageBytes);
        QVERIFY2(piece.pixels, "the server offers no shared memory");
        for (std::size_t i = 0; i < kImageBytes; ++i)
            piece.pixels[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 0 : i * 7);
        const std::vector<std::uint8_t> sent(piece.pixels, piece.pixels + kImageBytes);

        ring.put(piece, x.pixmap, x.gc, kSide, kSide, 0, 0, x.screen->root_depth);

        std::vector<std::uint8_t> shown = x.pixmapBytes();
        QCOMPARE(shown.size(), sent.size());
        for (std::size_t i = 3; i < shown.size(); i += 4)
            shown[i] = 0; // the unused byte of each pixel
        QVERIFY(shown == sent);
    }

    void pieceIsHandedOutAgainOnlyOnceTheServerIsDoneWithIt()
    {
        Connection x;
        XcbShmRing ring(x.connection);
        // Half the ring and a little more: the second piece wraps to the
        // start, where the first one lies.
        const std::size_t bytes = 130 * 1024;
        const XcbShmRing::Piece first = ring.take(bytes);
        QVERIFY(first.pixels);
        ring.put(first, x.pixmap, x.gc, kSide, kSide, 0, 0, x.screen->root_depth);

        QVERIFY2(!ring.take(bytes).pixels, "handed out memory the server may still be reading");

        x.roundTrip();
        const XcbShmRing::Piece again = ring.take(bytes);
        QCOMPARE(again.pixels, first.pixels);
    }
};

QTEST_GUILESS_MAIN(TestXcbShmRing)
#include "tst_xcb_shm_ring.moc"
