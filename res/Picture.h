#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <vector>

// A picture as the program carries it: every pixel a full 8-bit-per-channel
// colour.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<TColor> pixels; // row-major, top row first

    TColor pixel(int x, int y) const { return pixels[index(x, y)]; }
    void setPixel(int x, int y, TColor colour) { pixels[index(x, y)] = colour; }

    static Picture filled(int width, int height, TColor colour)
    {
        return {width, height, std::vector<TColor>(static_cast<std::size_t>(width) * height, colour)};
    }

    friend bool operator==(const Picture&, const Picture&) = default;

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};
