#pragma once

#include "TCanvas.h"

#include <functional>
#include <memory>
#include <vector>

class BitmapSurface;

// A picture in memory with 8 bits in each channel, so every colour drawn or
// loaded reads back exactly.
class TBitmap {
public:
    TBitmap();
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const;
    int Height() const;
    bool Empty() const { return Width() == 0 || Height() == 0; }

    // Gives the bitmap a new size, filled white.
    void SetSize(int width, int height);

    // Loads pixels given row by row, top row first.
    void LoadFromPixels(int width, int height, const std::vector<TColor>& pixels);

    TCanvas& Canvas() { return canvas_; }
    TColor Pixel(int x, int y) const { return canvas_.Pixel(x, y); }

    // The colour a transparent picture leaves undrawn: its bottom-left pixel.
    TColor TransparentColor() const;

    // Runs after every change of the pixels.
    std::function<void()> OnChange;

    BitmapSurface& surface() const { return *surface_; }

private:
    std::shared_ptr<BitmapSurface> surface_;
    TCanvas canvas_;
};
