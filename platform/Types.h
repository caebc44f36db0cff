#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// The control layer's basic vocabulary. Texts are UTF-8 std::strings; colours
// are 32-bit values with red in bits 0-7, green in 8-15 and blue in 16-23.

using String = std::string;

using TColor = std::int32_t;

// A colour with the top bit set names a colour of the desktop's palette
// rather than an RGB value; the layer resolves it when it paints.
constexpr TColor kSystemColourFlag = static_cast<TColor>(0x80000000u);

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNavy = 0x800000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBtnFace = kSystemColourFlag | 15;
constexpr TColor clWindowText = kSystemColourFlag | 8;

constexpr TColor RGB(int red, int green, int blue)
{
    return static_cast<TColor>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int GetRValue(TColor colour) { return colour & 0xFF; }
constexpr int GetGValue(TColor colour) { return (colour >> 8) & 0xFF; }
constexpr int GetBValue(TColor colour) { return (colour >> 16) & 0xFF; }

struct TPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Right and bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    // The part both rectangles cover; the empty rectangle TRect{} when they
    // do not overlap.
    TRect Intersected(const TRect& other) const
    {
        const TRect common{std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
                           std::min(Bottom, other.Bottom)};
        return common.Width() > 0 && common.Height() > 0 ? common : TRect{};
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A set of flags, as the layer reports them with mouse events.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;
