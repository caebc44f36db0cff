// The portal backend as the screen picker drives it, on a live Wayland
// desktop: one press (start), then ticks every 55 ms that read the hot spot,
// the sampled pixel and the 40 x 40 square, as a tick does; then ten later
// presses, each a release (stop), which ends the cast, and half a second
// later a press that brings the grant back. Prints, one per line as
// "name value unit":
//   grant_to_first_sample   from the desktop's grant to the first tick that
//                           can sample, the press's wait after the chooser
//   restored_grant_median/_max
//                           from a later press to the desktop's grant,
//                           brought back without the chooser
//   restored_first_frame_median/_max
//                           from a later press to its first frame in
//   press_to_first_sample_median/_max
//                           from a later press to its first tick that
//                           sampled; the first tick comes one tick after
//                           the press and samples nothing until a frame is in
//   release_median          how long the release holds the GUI thread while
//                           it ends the cast
//   tick_cpu_median/_p99    the backend's share of a tick, in CPU time of
//                           the GUI thread
//   frame_age_median/_p99   how old the frame under the hot spot is when a
//                           tick reads it, by the compositor's frame stamps
//   arrival_age_median/_p99 the same from when the frame reached the
//                           program: the program's own share of the age
//   frame_interval          the mean time between two frames of that
//                           monitor while the ticks ran, the compositor's
//                           own pace
//   idle_cpu_share          the whole process's CPU time between presses,
//                           as a share of 5 s
// The desktop must be animating (a client that redraws every frame), or the
// frames' age only shows how long the screen stood still.

#include "CaptureTicks.h"
#include "platform/capture/wayland/portal/PortalScreenCapture.h"
#include "ui/ScreenPickerGeometry.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTicks = 400;
constexpr int kIdleMs = 5000;
constexpr int kLaterPresses = 10;
constexpr int kReleasedMs = 500;
// A later press that has not sampled by then waits for a chooser, which
// nobody answers.
constexpr int kLaterPressLimitMs = 5000;

double processCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// What one tick asks of the backend; whether it got pixels.
bool sampleOnce(PortalScreenCapture& capture)
{
    return capture.status() == ScreenCapture::Status::Ready && CaptureTicks::readAsATick(capture);
}

void fail(const char* why, PortalScreenCapture& capture)
{
    std::fprintf(stderr, "bench_portal_capture: %s %s\n", why, capture.failureText().c_str());
    std::exit(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    PortalScreenCapture capture;
    std::vector<double> tickCpu;
    std::vector<double> frameAge;
    std::vector<double> arrivalAge;
    Clock::time_point press;
    std::optional<Clock::duration> pressToFrame;
    std::vector<double> restoredGrant;
    std::vector<double> restoredFrame;
    std::vector<double> pressToSample;
    std::vector<double> release;
    struct Seen {
        Clock::time_point at;
        std::uint64_t count = 0;
    };
    std::optional<Seen> firstFrame;
    Seen lastFrame;
    enum class Stage { FirstPress, Ticks, Released, LaterPress } stage = Stage::FirstPress;

    QTimer ticker;
    ticker.setInterval(kPickerIntervalMs);
    // Looks for the first frame of a later press each millisecond, as the
    // ticks come too seldom to tell when it came.
    QTimer frameWatch;
    frameWatch.setInterval(1);
    QObject::connect(&frameWatch, &QTimer::timeout, [&] {
        const auto frame = capture.frameAtHotSpot();
        if (frame && frame->count > 0) {
            pressToFrame = frame->arrived - press;
            frameWatch.stop();
        }
    });
    const auto releaseThenPress = [&] {
        const Clock::time_point released = Clock::now();
        capture.stop();
        release.push_back(milliseconds(Clock::now() - released));
        stage = Stage::Released;
        ticker.stop();
        QTimer::singleShot(kReleasedMs, [&] {
            pressToFrame.reset();
            press = Clock::now();
            capture.start();
            stage = Stage::LaterPress;
            frameWatch.start();
            ticker.start();
        });
    };
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (capture.status() == ScreenCapture::Status::Failed)
            fail("the cast failed:", capture);
        switch (stage) {
        case Stage::FirstPress:
            if (sampleOnce(capture)) {
                std::printf("grant_to_first_sample %.1f ms\n", milliseconds(Clock::now() - *capture.grantTime()));
                stage = Stage::Ticks;
            }
            break;
        case Stage::Ticks: {
            const double before = CaptureTicks::threadCpuMicroseconds();
            sampleOnce(capture);
            tickCpu.push_back(CaptureTicks::threadCpuMicroseconds() - before);
            if (const auto frame = capture.frameAtHotSpot()) {
                frameAge.push_back(milliseconds(Clock::now() - frame->made));
                arrivalAge.push_back(milliseconds(Clock::now() - frame->arrived));
                if (!firstFrame)
                    firstFrame = {Clock::now(), frame->count};
                lastFrame = {Clock::now(), frame->count};
            }
            if (tickCpu.size() == kTicks)
                releaseThenPress();
            break;
        }
        case Stage::Released:
            break;
        case Stage::LaterPress:
            if (!sampleOnce(capture)) {
                if (Clock::now() - press > std::chrono::milliseconds(kLaterPressLimitMs))
                    fail("a later press sampled nothing; did the chooser come back?", capture);
                break;
            }
            pressToSample.push_back(milliseconds(Clock::now() - press));
            restoredGrant.push_back(milliseconds(*capture.grantTime() - press));
            restoredFrame.push_back(pressToFrame ? milliseconds(*pressToFrame) : pressToSample.back());
            if (pressToSample.size() < kLaterPresses) {
                releaseThenPress();
                break;
            }
            {
                const auto printMedianAndMax = [](const char* name, const std::vector<double>& values) {
                    std::printf("%s_median %.1f ms\n%s_max %.1f ms\n", name, CaptureTicks::percentile(values, 0.5),
                                name, CaptureTicks::percentile(values, 1.0));
                };
                printMedianAndMax("restored_grant", restoredGrant);
                printMedianAndMax("restored_first_frame", restoredFrame);
                printMedianAndMax("press_to_first_sample", pressToSample);
                std::printf("release_median %.2f ms\n", CaptureTicks::percentile(release, 0.5));
                CaptureTicks::printMedianAndP99("tick_cpu", tickCpu, 1, "us");
                CaptureTicks::printMedianAndP99("frame_age", frameAge, 1, "ms");
                CaptureTicks::printMedianAndP99("arrival_age", arrivalAge, 1, "ms");
                if (firstFrame && lastFrame.count > firstFrame->count)
                    std::printf("frame_interval %.1f ms\n", milliseconds(lastFrame.at - firstFrame->at) /
                                                                 static_cast<double>(lastFrame.count - firstFrame->count));
                std::fflush(stdout);
                capture.stop();
                ticker.stop();
                const double idleStart = processCpuMilliseconds();
                QTimer::singleShot(kIdleMs, [idleStart] {
                    std::printf("idle_cpu_share %.2f %%\n", 100.0 * (processCpuMilliseconds() - idleStart) / kIdleMs);
                    QCoreApplication::quit();
                });
            }
            break;
        }
    });
    capture.start();
    ticker.start();
    return QCoreApplication::exec();
}
