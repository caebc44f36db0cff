/*
 * Draws straight into the 32-bit pixels of a QImage that a CanvasSurface supplies. Each operation
 * asks the surface for its image anew, clips to it, writes whole QRgb values and then calls
 * changed(). Filling, lines and copying throw EInvalidOperation when there is no image, while
 * single-pixel access gives kInvalidColour or does nothing. Copies go through
 * CanvasSurface::read(), which takes the source block out before the target is written.
 */
#include "TCanvas.h"

#include "Exceptions.h"
#include "private/CanvasSurface.h"
#include "private/QtColour.h"

#include <cstdlib>

const char* const kCanvasNotDrawable = "Leinwand/Bild erlaubt kein Zeichnen";

namespace {

// Pixels outside a surface read back as this when a copy reaches past it.
constexpr QRgb kBeyondSurface = 0xFF000000u;

bool contains(const QImage& image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height();
}

// The cast relies on four bytes per pixel; an image in another depth would be misread.
QRgb* row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }

QImage& drawablePixels(CanvasSurface& surface)
{
    QImage* image = surface.pixels();
    if (!image || image->isNull())
        throw EInvalidOperation(kCanvasNotDrawable);
    return *image;
}

} // namespace

// Gives an image of exactly the size asked for, with the parts beyond the surface left black, so
// callers can index it without clipping.
std::optional<QImage> CanvasSurface::read(const QRect& rect)
{
    QImage* image = pixels();
    if (!image || image->isNull())
        return std::nullopt;
    QImage copy(rect.size(), QImage::Format_RGB32);
    copy.fill(kBeyondSurface);
    for (int y = 0; y < rect.height(); ++y) {
        const int sourceY = rect.top() + y;
        if (sourceY < 0 || sourceY >= image->height())
            continue;
        const QRgb* source = reinterpret_cast<const QRgb*>(image->constScanLine(sourceY));
        QRgb* target = row(copy, y);
        for (int x = 0; x < rect.width(); ++x) {
            const int sourceX = rect.left() + x;
            if (sourceX >= 0 && sourceX < image->width())
                target[x] = source[sourceX];
        }
    }
    return copy;
}

TCanvas::TCanvas(std::shared_ptr<CanvasSurface> surface) : surface_(std::move(surface)) {}

TCanvas::~TCanvas() = default;

TColor TCanvas::Pixel(int x, int y) const
{
    QImage* image = surface_->pixels();
    if (!image || !contains(*image, x, y))
        return kInvalidColour;
    return tcolorOf(reinterpret_cast<const QRgb*>(image->constScanLine(y))[x]);
}

// A point outside the surface is ignored and does not report a change.
void TCanvas::SetPixel(int x, int y, TColor colour)
{
    QImage* image = surface_->pixels();
    if (!image || !contains(*image, x, y))
        return;
    row(*image, y)[x] = qrgbOf(colour);
    surface_->changed();
}

void TCanvas::FillRect(const TRect& rect)
{
    QImage& image = drawablePixels(*surface_);
    // Clipping here lets the loops write without checks. A rectangle wholly outside gives an empty
    // area whose bottom lies above its top, so no row is visited.
    const QRect area = QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(image.rect());
    const QRgb colour = qcolorOf(Brush.Color).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = row(image, y);
        // QRect's right() is the last column inside, while std::fill wants one past the end.
        std::fill(line + area.left(), line + area.right() + 1, colour);
    }
    surface_->changed();
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    QImage& image = drawablePixels(*surface_);
    const QRgb colour = qcolorOf(Pen.Color).rgb();
    // Bresenham from the pen position up to, not including, the end point.
    int cx = penPos_.X;
    int cy = penPos_.Y;
    const int dx = std::abs(x - cx);
    const int dy = -std::abs(y - cy);
    const int stepX = cx < x ? 1 : -1;
    const int stepY = cy < y ? 1 : -1;
    int error = dx + dy;
    while (cx != x || cy != y) {
        // Clips point by point and keeps stepping outside the image, so the visible part of a line
        // has the same pixels as the full line would.
        if (contains(image, cx, cy))
            row(image, cy)[cx] = colour;
        // Both tests use the error from before either step, which is what allows a diagonal move.
        // From (0, 0) to (3, 1) the error starts at 2 and the points painted are (0, 0), (1, 0)
        // and (2, 1).
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            cx += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            cy += stepY;
        }
    }
    // The end point is left unpainted but becomes the pen position, so a following LineTo paints
    // it as its first point, unless that line has no length.
    penPos_ = {x, y};
    surface_->changed();
}

void TCanvas::CopyRect(const TRect& destination, TCanvas& source, const TRect& sourceRect)
{
    StretchBlt(*this, destination.Left, destination.Top, destination.Width(), destination.Height(), source,
               sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
}

// Scales by picking one source pixel for each target pixel, without blending. Rectangles with no
// width or height copy nothing, though an undrawable target still throws first.
void StretchBlt(TCanvas& destination, int x, int y, int width, int height, TCanvas& source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight)
{
    QImage& target = drawablePixels(destination.surface());
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The block is a separate copy, so source and destination may be the same canvas and overlap.
    const std::optional<QImage> block = source.surface().read(QRect(sourceX, sourceY, sourceWidth, sourceHeight));
    if (!block)
        throw EInvalidOperation(kCanvasNotDrawable);
    for (int j = 0; j < height; ++j) {
        const int targetY = y + j;
        if (targetY < 0 || targetY >= target.height())
            continue;
        // Integer division rounds down: stretching 2 source rows to 5 takes rows 0, 0, 0, 1, 1. As
        // j stays below height, the result stays below sourceHeight.
        const QRgb* from = reinterpret_cast<const QRgb*>(block->constScanLine(j * sourceHeight / height));
        QRgb* to = row(target, targetY);
        for (int i = 0; i < width; ++i) {
            const int targetX = x + i;
            if (targetX >= 0 && targetX < target.width())
                to[targetX] = from[i * sourceWidth / width];
        }
    }
    destination.surface().changed();
}
