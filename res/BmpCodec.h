#pragma once

#include "res/Picture.h"

#include <optional>
#include <span>
#include <vector>

// Uncompressed Windows bitmaps with the 40-byte information header and rows
// stored bottom-up, the form in which the program's colour pictures are kept.
enum class BmpPixelFormat {
    Bits24 = 24,
    Bits32 = 32, // the fourth byte of every pixel is 0 and carries nothing
};

std::vector<unsigned char> encodeBmp(const Picture& picture, BmpPixelFormat format);

// Reads a bitmap of 24 or 32 bits per pixel. Anything else, and any file whose
// sizes do not add up, yields nothing.
std::optional<Picture> decodeBmp(std::span<const unsigned char> bytes);
