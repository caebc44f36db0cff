// One tick of the screen picker on a real X server, as the 55 ms timer runs
// it through the handler boundary: the pointer, the sampled pixel, the three
// decimal fields with their cascades, the 40 x 40 copy into the magnifier and
// its crosshair. A tick should stay under 1 ms, under 2 % of its interval.
//
// Needs an X display (DISPLAY) whose desktop has vertical stripes 8 pixels
// wide of two colours that differ in every channel; bench/screen_picker
// starts one of 1920 x 1080 and runs this.

#include "BenchSupport.h"
#include "platform/capture/TDeviceContext.h"
#include "tests/support/WindowDriver.h"
#include "ui/ScreenPickerGeometry.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Pointer positions whose sampled pixels lie on stripes of either colour.
constexpr TPoint kOnFirstStripe{200, 200};
constexpr TPoint kOnSecondStripe{208, 200};

TFormTintomat* window = nullptr;

void movePointer(TPoint to)
{
    // At scale factor 1 Qt's coordinates are the screen's pixels.
    QCursor::setPos(to.X, to.Y);
}

// Ticks that each find a new colour: all three fields change, and every
// change runs the whole update of the colour.
void tickWithNewColour(benchmark::State& state)
{
    TFormTintomat& form = *window;
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        movePointer(count++ % 2 ? kOnSecondStripe : kOnFirstStripe);
        // Between two ticks the event loop repaints what the last one
        // changed and takes the pointer's events, untimed here.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        tickPicker(form);
    }
    // Two ticks in a row over the two stripes must have taken different
    // colours, or the ticks read nothing.
    const String previous = decimalFieldsText(form);
    movePointer(count % 2 ? kOnSecondStripe : kOnFirstStripe);
    tickPicker(form);
    if (decimalFieldsText(form) == previous)
        state.SkipWithError("the ticks did not take the stripes' colours");
}
BENCHMARK(tickWithNewColour)->Unit(benchmark::kMicrosecond);

// Ticks over an unchanged screen: the fields stay, only the magnifier is
// drawn afresh.
void tickWithSameColour(benchmark::State& state)
{
    TFormTintomat& form = *window;
    movePointer(kOnFirstStripe);
    for (auto _ : state)
        tickPicker(form);
}
BENCHMARK(tickWithSameColour)->Unit(benchmark::kMicrosecond);

// The screen picker's own share of a tick, without the fields: the two
// contexts, the pointer, the sampled pixel and the 40 x 40 copy, enlarged,
// into a bitmap of the magnifier's size.
void screenReadsOfATick(benchmark::State& state)
{
    TBitmap magnifier;
    magnifier.SetSize(kMagnifierSize, kMagnifierSize);
    movePointer(kOnFirstStripe);
    TColor sampled = 0;
    for (auto _ : state) {
        const TDeviceContext screen = TDeviceContext::OfScreen();
        const TPoint hotSpot = GetCursorPos();
        sampled = screen.Pixel(hotSpot.X + kSampleOffset, hotSpot.Y + kSampleOffset);
        const TDeviceContext desktop = TDeviceContext::OfDesktopWindow();
        TCanvas desktopCanvas(desktop.Surface());
        magnifier.Canvas().CopyRect(Rect(0, 0, kMagnifierSize, kMagnifierSize), desktopCanvas,
                                    magnifiedSquare(hotSpot));
    }
    if (sampled == TCanvas::kInvalidColour || magnifier.Pixel(kMagnifierSize / 2, kMagnifierSize / 2) != sampled)
        state.SkipWithError("the reads found no screen");
}
BENCHMARK(screenReadsOfATick)->Unit(benchmark::kMicrosecond);

// The other share: the three field writes of a new-colour tick, with their
// cascades and the flush of the repainted gradient bars, as the handler
// boundary does it.
void fieldWritesOfATick(benchmark::State& state)
{
    TFormTintomat& form = *window;
    constexpr TColor kColours[] = {RGB(0x33, 0x66, 0xCC), RGB(0xFA, 0x8C, 0x14)};
    std::size_t count = 0;
    for (auto _ : state) {
        const TColor colour = kColours[count++ % 2];
        Application->Dispatch([&] {
            form.decimalRed->SetText(std::to_string(GetRValue(colour)));
            form.decimalGreen->SetText(std::to_string(GetGValue(colour)));
            form.decimalBlue->SetText(std::to_string(GetBValue(colour)));
        });
    }
}
BENCHMARK(fieldWritesOfATick)->Unit(benchmark::kMicrosecond);

// A new-colour tick followed by the event loop's repaint of what changed,
// the whole cost of a tick to the program.
void tickWithNewColourAndRepaint(benchmark::State& state)
{
    TFormTintomat& form = *window;
    std::size_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        movePointer(count++ % 2 ? kOnSecondStripe : kOnFirstStripe);
        state.ResumeTiming();
        tickPicker(form);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(tickWithNewColourAndRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fputs("bench_screen_picker reads a real X screen: set DISPLAY, or run bench/screen_picker\n", stderr);
        return 1;
    }
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    TApplication application(argc, argv);
    auto form = std::make_unique<TFormTintomat>(nullptr);
    if (!BenchSupport::showExposed(*form)) {
        std::fputs("the window was never exposed\n", stderr);
        return 1;
    }
    window = form.get();
    return BenchSupport::runBenchmarks(argc, argv);
}
