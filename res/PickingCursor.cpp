/*
 * Turns a character drawing into the image, mask and hot spot of the screen picker's cursor.
 * Compile-time checks tie the drawing's width, hot spot and sampled spot to the constants, so a
 * drawing edited out of step does not build. pickingCursor() then walks the drawing once, filling
 * image and mask together.
 */
#include "res/Pictures.h"

#include <array>
#include <string_view>

// The cursor is drawn one character a pixel: '#' black, 'w' white, '-'
// transparent. Black lines with a white rim show on dark and light screens
// alike.

namespace {

constexpr int kSize = 32;
constexpr TPoint kHotSpot{7, 7};
constexpr int kSampleOffset = 16;

constexpr std::array<std::string_view, kSize> kPickingCursorArt = {
    "------www-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "wwwwwww#wwwwwww-----------------",
    "w#############w-----------------",
    "wwwwwww#wwwwwww-----------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------w#w-----------------------",
    "------www-----------------------",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
    "------------------wwwwwwwwwww---",
    "------------------w#########w---",
    "------------------w#wwwwwww#w---",
    "------------------w#w-----w#w---",
    "------------------w#w-----w#w---",
    "------------------w#w-----w#w---",
    "------------------w#w-----w#w---",
    "------------------w#w-----w#w---",
    "------------------w#wwwwwww#w---",
    "------------------w#########w---",
    "------------------wwwwwwwwwww---",
    "--------------------------------",
    "--------------------------------",
    "--------------------------------",
};

// The array type fixes the number of rows but not their length. A row left out of the initialiser
// would be an empty view, which this check also rejects.
constexpr bool allRowsWide(const std::array<std::string_view, kSize>& rows)
{
    for (std::string_view row : rows) {
        if (row.size() != kSize)
            return false;
    }
    return true;
}
static_assert(allRowsWide(kPickingCursorArt));

// The square's clear middle is where the sampled pixel shows.
static_assert(kPickingCursorArt[kHotSpot.Y + kSampleOffset][kHotSpot.X + kSampleOffset] == '-');
// The sampled spot is (7 + 16, 7 + 16) = (23, 23), and four pixels right of it, column 27, is the
// square's black right side.
static_assert(kPickingCursorArt[kHotSpot.Y + kSampleOffset][kHotSpot.X + kSampleOffset + 4] == '#');
static_assert(kPickingCursorArt[kHotSpot.Y][kHotSpot.X] == '#');

} // namespace

CursorPicture pickingCursor()
{
    CursorPicture cursor{Picture::filled(kSize, kSize, clBlack), {}, kHotSpot};
    cursor.mask.reserve(kSize * kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const char pixel = kPickingCursorArt[y][x];
            // Transparent pixels become black in the image too; only the mask tells them from the
            // drawn lines.
            cursor.image.setPixel(x, y, pixel == 'w' ? clWhite : clBlack);
            // Appending in the loop's order keeps the mask row-major, so entry y * 32 + x belongs
            // to pixel (x, y).
            cursor.mask.push_back(pixel == '-');
        }
    }
    return cursor;
}
