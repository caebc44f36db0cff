#include "TCanvas.h"

#include "platform/ErrorTexts.h"
#include "platform/Exceptions.h"
#include "CanvasSurface.h"
#include "QtColour.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Pixels outside a surface read back as this when a copy reaches past it.
constexpr QRgb kBeyondSurface = 0xFF000000u;

constexpr int kBytesPerPixel = 4;

const SurfacePixels& drawablePixels(CanvasSurface& surface)
{
    const SurfacePixels& pixels = surface.drawable();
    if (!pixels.drawable())
        throw EInvalidOperation(kCanvasNotDrawableText);
    return pixels;
}

// Copies the rectangle of the image, which may reach beyond it, into rows
// of rect.width() pixels from `into` on.
void copyBlock(const QImage& image, const QRect& rect, QRgb* into, qsizetype perLine)
{
    const QRect inside = rect.intersected(image.rect());
    for (int y = 0; y < rect.height(); ++y, into += perLine) {
        const int sourceY = rect.top() + y;
        if (inside.isEmpty() || sourceY < inside.top() || sourceY > inside.bottom()) {
            std::fill(into, into + rect.width(), kBeyondSurface);
            continue;
        }
        const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(sourceY));
        QRgb* const insideFrom = into + (inside.left() - rect.left());
        QRgb* const insideTo = insideFrom + inside.width();
        std::fill(into, insideFrom, kBeyondSurface);
        std::copy(source + inside.left(), source + inside.right() + 1, insideFrom);
        std::fill(insideTo, into + rect.width(), kBeyondSurface);
    }
}

// The buffers of a stretched copy, kept between copies so that copying
// allocates nothing once they have grown to the sizes in use.
struct StretchBuffers {
    std::vector<QRgb> block;
    std::vector<int> columns;
};

StretchBuffers& stretchBuffers()
{
    thread_local StretchBuffers buffers;
    return buffers;
}

// The source rectangle read into block, row after row. A surface with
// pixels is read straight from them; another, the screen, through read().
bool readBlock(CanvasSurface& surface, const QRect& rect, std::vector<QRgb>& block)
{
    block.resize(static_cast<std::size_t>(rect.width()) * static_cast<std::size_t>(rect.height()));
    if (const QImage* image = surface.pixels(); image && !image->isNull()) {
        copyBlock(*image, rect, block.data(), rect.width());
        return true;
    }
    const std::optional<QImage> read = surface.read(rect);
    if (!read || read->size() != rect.size())
        return false;
    copyBlock(*read, QRect(QPoint(0, 0), rect.size()), block.data(), rect.width());
    return true;
}

// Which source row each destination row shows, for a stretch from
// sourceCount rows to count: whole rows repeated or dropped.
int stretchedIndex(int index, int sourceCount, int count)
{
    return static_cast<int>(static_cast<long long>(index) * sourceCount / count);
}

// The same for the columns from `first` to `end`, stepped along without a
// division for each.
void stretchColumns(int sourceCount, int count, int first, int end, std::vector<int>& columns)
{
    columns.resize(static_cast<std::size_t>(end));
    const int step = sourceCount / count;
    const int rest = sourceCount % count;
    const long long start = static_cast<long long>(first) * sourceCount;
    int column = static_cast<int>(start / count);
    int remainder = static_cast<int>(start % count);
    for (int i = first; i < end; ++i) {
        columns[i] = column;
        column += step;
        remainder += rest;
        if (remainder >= count) {
            remainder -= count;
            ++column;
        }
    }
}

} // namespace

SurfacePixels CanvasSurface::rowsOfPixels()
{
    QImage* image = pixels();
    if (!image || image->isNull() || image->depth() != 8 * kBytesPerPixel)
        return {};
    return {reinterpret_cast<QRgb*>(image->bits()), image->bytesPerLine() / kBytesPerPixel, image->width(),
            image->height()};
}

std::optional<QImage> CanvasSurface::read(const QRect& rect)
{
    const QImage* image = pixels();
    if (!image || image->isNull())
        return std::nullopt;
    QImage copy(rect.size(), QImage::Format_RGB32);
    copyBlock(*image, rect, reinterpret_cast<QRgb*>(copy.bits()), copy.bytesPerLine() / kBytesPerPixel);
    return copy;
}

TCanvas::TCanvas(std::shared_ptr<CanvasSurface> surface) : surface_(std::move(surface)) {}

TCanvas::~TCanvas() = default;

TColor TCanvas::Pixel(int x, int y) const
{
    // Read through pixels(), which never detaches the image from a copy.
    const QImage* image = surface_->pixels();
    if (!image || x < 0 || y < 0 || x >= image->width() || y >= image->height())
        return kInvalidColour;
    return tcolorOf(reinterpret_cast<const QRgb*>(image->constScanLine(y))[x]);
}

void TCanvas::SetPixel(int x, int y, TColor colour)
{
    const SurfacePixels& pixels = surface_->drawable();
    if (!pixels.contains(x, y))
        return;
    pixels.row(y)[x] = qrgbOf(colour);
    surface_->reportChange();
}

void TCanvas::FillRect(const TRect& rect)
{
    const SurfacePixels& pixels = drawablePixels(*surface_);
    const QRect area =
        QRect(rect.Left, rect.Top, rect.Width(), rect.Height()).intersected(QRect(0, 0, pixels.width, pixels.height));
    const QRgb colour = qcolorOf(Brush.Color).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = pixels.row(y);
        std::fill(line + area.left(), line + area.right() + 1, colour);
    }
    surface_->reportChange();
}

void TCanvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void TCanvas::LineTo(int x, int y)
{
    const SurfacePixels& pixels = drawablePixels(*surface_);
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
        if (pixels.contains(cx, cy))
            pixels.row(cy)[cx] = colour;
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
    penPos_ = {x, y};
    surface_->reportChange();
}

void TCanvas::CopyRect(const TRect& destination, TCanvas& source, const TRect& sourceRect)
{
    StretchBlt(*this, destination.Left, destination.Top, destination.Width(), destination.Height(), source,
               sourceRect.Left, sourceRect.Top, sourceRect.Width(), sourceRect.Height());
}

void StretchBlt(TCanvas& destination, int x, int y, int width, int height, TCanvas& source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight)
{
    const SurfacePixels& target = drawablePixels(destination.surface());
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    // The source is read whole before anything is written, so a copy within
    // one surface reads the pixels as they were.
    StretchBuffers& buffers = stretchBuffers();
    if (!readBlock(source.surface(), QRect(sourceX, sourceY, sourceWidth, sourceHeight), buffers.block))
        throw EInvalidOperation(kCanvasNotDrawableText);

    // The part of the destination that lies on the surface, in columns and
    // rows of the destination rectangle.
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(width, target.width - x);
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(height, target.height - y);
    if (firstColumn >= endColumn || firstRow >= endRow) {
        destination.surface().reportChange();
        return;
    }
    const bool sameWidth = sourceWidth == width;
    if (!sameWidth)
        stretchColumns(sourceWidth, width, firstColumn, endColumn, buffers.columns);
    const QRgb* previousFrom = nullptr;
    const QRgb* previousTo = nullptr;
    for (int j = firstRow; j < endRow; ++j) {
        const QRgb* from = buffers.block.data() +
                           static_cast<std::ptrdiff_t>(stretchedIndex(j, sourceHeight, height)) * sourceWidth;
        QRgb* to = target.row(y + j);
        // Rows that repeat one source row are copies of the row before.
        if (from == previousFrom)
            std::copy(previousTo + x + firstColumn, previousTo + x + endColumn, to + x + firstColumn);
        else if (sameWidth)
            std::copy(from + firstColumn, from + endColumn, to + x + firstColumn);
        else
            for (int i = firstColumn; i < endColumn; ++i)
                to[x + i] = from[buffers.columns[i]];
        previousFrom = from;
        previousTo = to;
    }
    destination.surface().reportChange();
}
