// The wlroots backend as the screen picker drives it, on a live wlroots
// compositor with sway's IPC: a window of its own pressed on, one press
// (start), then ticks every 55 ms that read the hot spot, the sampled pixel
// and the 40 x 40 square, as a tick does, while the pointer (moves sent to
// the pressed window, as the compositor sends them during a drag) jumps
// between two places. Prints, one per line as "name value unit":
//   press_to_first_sample   from the press (start) to the first sample read,
//                           the backend's own wait without the 55 ms tick
//   tick_cpu_median/_p99    the backend's share of a tick, in CPU time of
//                           the GUI thread
//   tick_wall_median/_p99   the same in wall time: the copies wait for the
//                           compositor's next frame
//   frame_age_median/_p99   how old the copied frame is when a tick reads
//                           it, by the compositor's presentation stamps

#include "CaptureTicks.h"
#include "platform/wayland/wlroots/WlrootsScreenCapture.h"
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

// What one tick asks of the backend; false when it could not read.
bool sampleOnce(WlrootsScreenCapture& capture)
{
    return capture.status() == ScreenCapture::Status::Ready && CaptureTicks::readAsATick(capture);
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
        fail("no compositor with screencopy answers", nullptr);
    QRasterWindow window;
    window.setTitle(QStringLiteral("bench_wlroots_capture"));
    window.resize(200, 100);
    window.show();

    std::vector<double> tickCpu, tickWall, frameAge;
    int ticks = 0;
    QTimer ticker;
    ticker.setInterval(kPickerIntervalMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (ticks == 0) {
            // The press: sway maps the window centred, the pointer is
            // pressed in it and the session starts.
            if (!window.isExposed())
                return;
            sendMouse(window, QEvent::MouseButtonPress, QPointF(10, 10));
            const Clock::time_point pressed = Clock::now();
            capture->start();
            if (!sampleOnce(*capture))
                fail("the first sample failed:", capture.get());
            std::printf("press_to_first_sample %.1f us\n", microseconds(Clock::now() - pressed));
        } else {
            // The drag goes on outside the window, to the left and above it.
            sendMouse(window, QEvent::MouseMove, ticks % 2 ? QPointF(-150, -60) : QPointF(-230, -20));
            const Clock::time_point before = Clock::now();
            const double cpuBefore = CaptureTicks::threadCpuMicroseconds();
            if (!sampleOnce(*capture))
                fail("a tick failed:", capture.get());
            tickCpu.push_back(CaptureTicks::threadCpuMicroseconds() - cpuBefore);
            tickWall.push_back(microseconds(Clock::now() - before));
            frameAge.push_back(std::chrono::duration<double, std::milli>(capture->lastFrameAge()).count());
        }
        if (++ticks > kTicks) {
            capture->stop();
            CaptureTicks::printMedianAndP99("tick_cpu", tickCpu, 1, "us");
            CaptureTicks::printMedianAndP99("tick_wall", tickWall, 1, "us");
            CaptureTicks::printMedianAndP99("frame_age", frameAge, 2, "ms");
            std::fflush(stdout);
            QCoreApplication::quit();
        }
    });
    ticker.start();
    return QGuiApplication::exec();
}
