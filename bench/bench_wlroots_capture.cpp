// The wlroots backend as the screen picker drives it, on a live wlroots
// compositor with sway's IPC: a window of its own pressed on, one press
// (start), then ticks every 55 ms that ask for the hot spot and the 40 x 40
// square around the sampled pixel, as a tick does, while the pointer (moves
// sent to the pressed window, as the compositor sends them during a drag)
// jumps between two places. Prints, one per line as "name value unit":
//   press_to_ready          from the press (start) to the session's first
//                           copy, which the GUI thread does not wait for
//   tick_wall_median/_p99   the GUI thread's wall time inside the backend per
//                           tick: asking for the copy, and the event handlers
//                           that read the compositor's answer, without the
//                           picker's own work on the pixels
//   copy_latency_median/_p99 from the ask to the pixels handed over
//   frame_age_median/_p99   how old the copied frame is when it comes, by
//                           the compositor's presentation stamps
//   ticks_without_pixels    ticks whose pixels did not come before the next

#include "CaptureTicks.h"
#include "platform/capture/wayland/wlroots/WlrootsScreenCapture.h"
#include "ui/ScreenPickerGeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QRasterWindow>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTicks = 300;

double microseconds(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

void sendMouse(QWindow& window, QEvent::Type type, QPointF at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, window.mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &event);
}

void fail(const char* why, const WlrootsScreenCapture* capture)
{
    std::fprintf(stderr, "bench_wlroots_capture: %s %s\n", why, capture ? capture->failureText().c_str() : "");
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    QGuiApplication application(argc, argv);
    const std::shared_ptr<WlrootsScreenCapture> capture = WlrootsScreenCapture::open();
    if (!capture)
        fail("no Wayland compositor answers", nullptr);
    QRasterWindow window;
    window.setTitle(QStringLiteral("bench_wlroots_capture"));
    window.resize(200, 100);
    window.show();

    std::vector<double> tickWall, copyLatency, frameAge;
    int ticks = 0;
    int missed = 0;
    bool delivered = true;
    Clock::time_point pressed;
    Clock::time_point asked;
    Clock::duration inAsk{0};
    std::chrono::nanoseconds handlersBefore{0};
    QTimer ticker;
    ticker.setInterval(kPickerIntervalMs);
    QTimer readiness;
    readiness.setInterval(1);
    QObject::connect(&readiness, &QTimer::timeout, [&] {
        if (capture->status() == ScreenCapture::Status::Pending)
            return;
        if (capture->status() == ScreenCapture::Status::Failed)
            fail("the session did not start:", capture.get());
        readiness.stop();
        std::printf("press_to_ready %.1f us\n", microseconds(Clock::now() - pressed));
        ticker.start();
    });
    QTimer exposure;
    exposure.setInterval(10);
    QObject::connect(&exposure, &QTimer::timeout, [&] {
        // The press: sway maps the window centred, the pointer is pressed in
        // it and the session starts.
        if (!window.isExposed())
            return;
        exposure.stop();
        sendMouse(window, QEvent::MouseButtonPress, QPointF(10, 10));
        pressed = Clock::now();
        capture->start();
        readiness.start();
    });
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (capture->status() != ScreenCapture::Status::Ready)
            fail("the session failed:", capture.get());
        if (ticks > 0) {
            // The last tick's share: its ask, and the handlers that ran
            // since, which read its copy.
            tickWall.push_back(microseconds(inAsk + (capture->handlerTime() - handlersBefore)));
            if (!delivered)
                ++missed;
        }
        if (ticks++ == kTicks) {
            capture->stop();
            CaptureTicks::printMedianAndP99("tick_wall", tickWall, 1, "us");
            CaptureTicks::printMedianAndP99("copy_latency", copyLatency, 1, "us");
            CaptureTicks::printMedianAndP99("frame_age", frameAge, 2, "ms");
            std::printf("ticks_without_pixels %d\n", missed);
            std::fflush(stdout);
            QCoreApplication::quit();
            return;
        }
        // The drag goes on outside the window, to the left and above it.
        sendMouse(window, QEvent::MouseMove, ticks % 2 ? QPointF(-150, -60) : QPointF(-230, -20));
        delivered = false;
        asked = Clock::now();
        const TPoint spot = capture->hotSpot();
        (void)capture->monitors();
        capture->fetch(magnifiedSquare(spot), [&](const std::vector<TColor>&) {
            delivered = true;
            copyLatency.push_back(microseconds(Clock::now() - asked));
            frameAge.push_back(std::chrono::duration<double, std::milli>(capture->lastFrameAge()).count());
        });
        inAsk = Clock::now() - asked;
        handlersBefore = capture->handlerTime();
    });
    exposure.start();
    return QGuiApplication::exec();
}
