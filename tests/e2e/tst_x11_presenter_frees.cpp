// What the X11 presenter makes on the X server, it frees when it goes: the
// graphics context, the pixmap in which the server repeats a row, and the
// memory segment it shares with the server. The program's connection lives
// as long as the program, so anything left behind would pile up on the
// server for that long. Runs on an X server of its own (run_on_x11.sh),
// through Qt's connection as the program's presenter does.

#include "platform/capture/x11/X11Backends.h"
#include "platform/capture/x11/XcbConnection.h"
#include "platform/capture/x11/XcbReply.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <array>
#include <map>
#include <cstring>
#include <memory>

namespace {

// The kinds of resource the presenter makes, by the names the server gives
// them.
constexpr std::array kKinds = {"GC", "PIXMAP", "ShmSeg"};

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    const auto reply = xcbOwned(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// How many resources of each kind the server holds for this program's
// connection, as the X-Resource extension reports them.
std::map<QString, std::uint32_t> resourcesOfThisProgram()
{
    std::map<QString, std::uint32_t> counts;
    xcb_connection_t* connection = qtXcbConnection();
    const std::uint32_t base = xcb_get_setup(connection)->resource_id_base;
    const auto reply =
        xcbOwned(xcb_res_query_client_resources_reply(connection, xcb_res_query_client_resources(connection, base),
                                                      nullptr));
    if (!reply)
        return counts;
    for (const char* kind : kKinds) {
        const xcb_atom_t atom = atomNamed(connection, kind);
        std::uint32_t count = 0;
        const xcb_res_type_t* type = xcb_res_query_client_resources_types(reply.get());
        for (int i = 0; i < xcb_res_query_client_resources_types_length(reply.get()); ++i, ++type)
            if (atom != XCB_ATOM_NONE && type->resource_type == atom)
                count = type->count;
        counts[QString::fromLatin1(kind)] = count;
    }
    return counts;
}

QString textOf(const std::map<QString, std::uint32_t>& counts)
{
    QStringList text;
    for (const auto& [kind, count] : counts)
        text << QStringLiteral("%1 %2").arg(kind).arg(count);
    return text.join(QStringLiteral(", "));
}

// One row repeated down the image, as in a gradient bar.
QImage repeatedRows(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, 40, 200));
    return image;
}

// Rows that all differ.
QImage noise(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, y % 256, x % 256));
    return image;
}

} // namespace

class TestX11PresenterFrees : public QObject {
    Q_OBJECT

private slots:
    void presenterFreesWhatItMadeOnTheServer()
    {
        QWidget window;
        window.resize(500, 300);
        // Too large for the shared memory: its repeated rows go through a
        // pixmap.
        auto* bar = new QWidget(&window);
        bar->setGeometry(0, 0, 480, 200);
        // Small enough for the shared memory.
        auto* square = new QWidget(&window);
        square->setGeometry(0, 220, 16, 16);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(qtXcbConnection(), "needs Qt's xcb platform");
        const auto before = resourcesOfThisProgram();
        QVERIFY2(!before.empty(), "the X server has no X-Resource extension");

        std::unique_ptr<DirectPresenter> presenter = x11::MakeWindowPresenter();
        QVERIFY(presenter->present(*bar, repeatedRows(bar->size())));
        QVERIFY(presenter->present(*square, noise(square->size())));
        presenter->send();
        const auto drawing = resourcesOfThisProgram();
        for (const char* kind : kKinds)
            QVERIFY2(drawing.at(kind) > before.at(kind),
                     qPrintable(QStringLiteral("made no %1: %2").arg(kind, textOf(drawing))));

        presenter.reset();
        QCOMPARE(textOf(resourcesOfThisProgram()), textOf(before));
    }
};

QTEST_MAIN(TestX11PresenterFrees)
#include "tst_x11_presenter_frees.moc"
