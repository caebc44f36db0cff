// One update of the colour through the whole cascade, as the user makes it:
// an accepted edit of a decimal field, and one step of a track bar. Each
// rewrites the channel's fields, repaints the three gradient bars, colours
// the preview and rewrites the HTML and TColor texts. Target: under 50
// microseconds per update, and no allocation beyond the texts themselves.
//
// on_screen:1 is the update as the user has it: the window is exposed, and
// the handler boundary flushes the repainted bars to it before it returns,
// which makes Qt paint everything else the update changed there and then.
// on_screen:0 is the same cascade with the window hidden, so that nothing
// is flushed: the program's own share.
//
// Counters per update: allocations (calls of the global operator new),
// heap_blocks (every block taken from the C heap, which Qt's strings and
// images use directly, operator new included) and bar_paints (paint events
// of the three gradient bars).

#include "BenchSupport.h"
#include "platform/controls/NativeControl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<long long> allocations{0};
std::atomic<long long> heapBlocks{0};

} // namespace

// The C heap's own entry points, which glibc exports beside malloc.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void __libc_free(void* memory);

void* malloc(std::size_t size)
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size)
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void* realloc(void* memory, std::size_t size)
{
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(memory, size);
}
}

// On the C heap's own entry points too, so that the compiler sees no block of
// operator new handed to free.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    heapBlocks.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = __libc_malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { __libc_free(memory); }
void operator delete(void* memory, std::size_t) noexcept { __libc_free(memory); }

namespace {

TFormTintomat* window = nullptr;

constexpr int kLow = 100;
constexpr int kHigh = 101;

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    long long paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

PaintCounter* barPaints = nullptr;

bool putOnScreen(TFormTintomat& form, bool onScreen)
{
    if (onScreen)
        return BenchSupport::showExposed(form);
    QWidget* widget = form.native().widget;
    widget->hide();
    QCoreApplication::processEvents();
    return !widget->isVisible();
}

double perUpdate(long long count) { return static_cast<double>(count); }

// Runs updates until the benchmark stops, then reports the counters per
// update; `update(i)` makes the i-th one.
template <class Update>
void measureUpdates(benchmark::State& state, Update update)
{
    if (!putOnScreen(*window, state.range(0) != 0)) {
        state.SkipWithError("the window could not be shown or hidden");
        return;
    }
    const long long allocationsBefore = allocations.load();
    const long long heapBlocksBefore = heapBlocks.load();
    const long long paintsBefore = barPaints->paints;
    long long i = 0;
    for (auto _ : state)
        update(i++);
    constexpr auto kPerUpdate = benchmark::Counter::kAvgIterations;
    state.counters["allocations"] = benchmark::Counter(perUpdate(allocations.load() - allocationsBefore), kPerUpdate);
    state.counters["heap_blocks"] = benchmark::Counter(perUpdate(heapBlocks.load() - heapBlocksBefore), kPerUpdate);
    state.counters["bar_paints"] = benchmark::Counter(perUpdate(barPaints->paints - paintsBefore), kPerUpdate);
}

// edtRed alternates between "100" and "101", as if the user typed over it.
void decimalFieldEdit(benchmark::State& state)
{
    TFormTintomat& form = *window;
    const String texts[] = {std::to_string(kLow), std::to_string(kHigh)};
    Application->Dispatch([&] { form.decimalRed->SetText(texts[0]); });
    measureUpdates(state, [&](long long i) {
        const String& text = texts[(i + 1) % 2];
        Application->Dispatch([&] { form.decimalRed->SetText(text); });
    });
    if (form.hexRed->Text() != (form.redTrackBar->Position() == kLow ? "64" : "65"))
        state.SkipWithError("the edits did not reach the hexadecimal field");
}
BENCHMARK(decimalFieldEdit)->ArgName("on_screen")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// scrGreen steps up and down by one.
void trackBarStep(benchmark::State& state)
{
    TFormTintomat& form = *window;
    Application->Dispatch([&] { form.greenTrackBar->SetPosition(kLow); });
    measureUpdates(state, [&](long long i) {
        const int position = i % 2 == 0 ? kHigh : kLow;
        Application->Dispatch([&] { form.greenTrackBar->SetPosition(position); });
    });
    if (form.decimalGreen->Text() != std::to_string(form.greenTrackBar->Position()))
        state.SkipWithError("the steps did not reach the decimal field");
}
BENCHMARK(trackBarStep)->ArgName("on_screen")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchSupport::choosePlatform();
    TApplication application(argc, argv);
    application.CreateForm(window);
    if (!BenchSupport::showExposed(*window)) {
        std::fprintf(stderr, "the window was never exposed\n");
        return 1;
    }
    PaintCounter counter;
    barPaints = &counter;
    for (TPaintBox* bar : {window->redGradient, window->greenGradient, window->blueGradient})
        bar->native().widget->installEventFilter(&counter);
    return BenchSupport::runBenchmarks(argc, argv);
}
