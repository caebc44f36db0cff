#pragma once

#include "platform/Types.h"

#include <memory>

class CanvasSurface;

struct TPen {
    TColor Color = clBlack;
};

struct TBrush {
    TColor Color = clWhite;
};

// A drawing surface with exact pixels: a pixel read gives what was stored.
// Reading outside the surface gives kInvalidColour, all bits set.
class TCanvas {
public:
    explicit TCanvas(std::shared_ptr<CanvasSurface> surface);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    static constexpr TColor kInvalidColour = -1;

    TColor Pixel(int x, int y) const;
    void SetPixel(int x, int y, TColor colour);

    // Fills the rectangle, right and bottom exclusive, with the brush.
    void FillRect(const TRect& rect);

    // Lines in the pen's colour, one pixel wide; a line ends before its
    // end point.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    TPoint PenPos() const { return penPos_; }

    // Copies the source rectangle into the destination rectangle, enlarging
    // or shrinking it by repeating or dropping whole pixels. Raises
    // EInvalidOperation when either surface cannot be drawn on or read.
    void CopyRect(const TRect& destination, TCanvas& source, const TRect& sourceRect);

    TPen Pen;
    TBrush Brush;

    CanvasSurface& surface() const { return *surface_; }

private:
    std::shared_ptr<CanvasSurface> surface_;
    TPoint penPos_;
};

// The classic stretched copy between two canvases, possibly the same one.
void StretchBlt(TCanvas& destination, int x, int y, int width, int height, TCanvas& source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight);
