#pragma once

#include <cstddef>

// The bitmaps of res/pictures, compiled into the program by EmbedFile.cmake.
extern const unsigned char kSpectrumBmp[];
extern const std::size_t kSpectrumBmpSize;
extern const unsigned char kColourWheelBmp[];
extern const std::size_t kColourWheelBmpSize;
