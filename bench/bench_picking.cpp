// One picking move over the spectrum, as a drag reports it: the handler reads
// the picture's pixel and writes the three decimal fields, and each write runs
// the whole update of the colour (track bars, hexadecimal fields, gradient
// bars, preview, HTML and TColor texts). A mouse reporting at 1000 Hz must
// find every move handled within a millisecond, so one move should stay well
// under 100 microseconds.
//
// Two windows take the same moves: one shown on the screen, where the handler
// boundary flushes the repainted bars, and so whatever else of the window
// waits for painting, before it returns; and one never shown, which measures
// the handlers and their cascades without any painting.

#include "BenchSupport.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Two points of the spectrum that differ in every channel, so that each
// move changes all three fields and runs every cascade.
constexpr TPoint kDragPoints[] = {{50, 60}, {150, 100}};

TFormTintomat* shownWindow = nullptr;
TFormTintomat* hiddenWindow = nullptr;

bool fieldsHold(const TFormTintomat& form, TColor colour)
{
    return form.decimalRed->Text() == std::to_string(GetRValue(colour)) &&
           form.decimalGreen->Text() == std::to_string(GetGValue(colour)) &&
           form.decimalBlue->Text() == std::to_string(GetBValue(colour));
}

void pickingMoveOverSpectrum(benchmark::State& state, TFormTintomat** window)
{
    TFormTintomat& form = **window;
    TImage* spectrum = form.spectrum;
    Application->Dispatch([&] { form.pictureMouseDown(spectrum, TMouseButton::mbLeft, ssLeft, 1, 1); });
    std::size_t moves = 0;
    for (auto _ : state) {
        const TPoint at = kDragPoints[moves++ % 2];
        Application->Dispatch([&] { form.pictureMouseMove(spectrum, ssLeft, at.X, at.Y); });
    }
    Application->Dispatch([&] { form.pictureMouseUp(spectrum, TMouseButton::mbLeft, 0, 1, 1); });

    // The fields hold the pixel of the last move, or the moves picked nothing.
    const TPoint last = kDragPoints[(moves + 1) % 2];
    if (!fieldsHold(form, spectrum->Canvas().Pixel(last.X, last.Y)))
        state.SkipWithError("the moves did not pick their pixels");
}
BENCHMARK_CAPTURE(pickingMoveOverSpectrum, shownWindow, &shownWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pickingMoveOverSpectrum, hiddenWindowWithoutPainting, &hiddenWindow)
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::choosePlatform();
    TApplication application(argc, argv);
    auto hidden = std::make_unique<TFormTintomat>(nullptr);
    auto shown = std::make_unique<TFormTintomat>(nullptr);
    if (!BenchSupport::showExposed(*shown)) {
        std::fputs("the window was never exposed\n", stderr);
        return 1;
    }
    shownWindow = shown.get();
    hiddenWindow = hidden.get();
    return BenchSupport::runBenchmarks(argc, argv);
}
