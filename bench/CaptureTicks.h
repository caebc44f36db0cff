#pragma once

// What the capture benchmarks share: a tick's reads, as the screen picker
// makes them, and the figures they print about the ticks.

#include "platform/capture/ScreenCapture.h"
#include "ui/ScreenPickerGeometry.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace CaptureTicks {

inline double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// What one tick reads once the backend is ready: the hot spot, the monitors,
// the sampled pixel and the magnified square. False when a read failed.
inline bool readAsATick(ScreenCapture& capture)
{
    const TPoint spot = capture.hotSpot();
    (void)capture.monitors();
    std::vector<TColor> pixel;
    std::vector<TColor> square;
    const TPoint sampled = sampledPixel(spot);
    const bool pixelRead = capture.read(Rect(sampled.X, sampled.Y, sampled.X + 1, sampled.Y + 1), pixel);
    const bool squareRead = capture.read(magnifiedSquare(spot), square);
    return pixelRead && squareRead;
}

// Prints "<name>_median" and "<name>_p99" lines with the given number of
// decimals.
inline void printMedianAndP99(const char* name, const std::vector<double>& values, int decimals, const char* unit)
{
    std::printf("%s_median %.*f %s\n%s_p99 %.*f %s\n", name, decimals, percentile(values, 0.5), unit, name, decimals,
                percentile(values, 0.99), unit);
}

} // namespace CaptureTicks
