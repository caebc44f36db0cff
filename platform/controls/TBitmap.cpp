/*
 * Keeps a picture as a QImage inside a surface that the bitmap shares with its canvas. SetSize and
 * LoadFromPixels build the new image aside, move it into the surface and only then call changed(),
 * so OnChange already sees the new pixels.
 */
#include "TBitmap.h"

#include "CanvasSurface.h"
#include "QtColour.h"

class BitmapSurface : public ImageSurface {
public:
    explicit BitmapSurface(TBitmap& owner) : owner_(owner) {}
    void changed() override
    {
        if (owner_.OnChange)
            owner_.OnChange();
    }

private:
    TBitmap& owner_;
};

TBitmap::TBitmap() : surface_(std::make_shared<BitmapSurface>(*this)), canvas_(surface_) {}

TBitmap::~TBitmap() = default;

int TBitmap::Width() const { return surface_->image.width(); }
int TBitmap::Height() const { return surface_->image.height(); }

void TBitmap::SetSize(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    surface_->image = std::move(image);
    surface_->changed();
}

void TBitmap::LoadFromPixels(int width, int height, const std::vector<TColor>& pixels)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // at() throws when pixels has fewer than width * height entries; the bitmap then keeps its
        // old image, which is replaced only after the loop.
        for (int x = 0; x < width; ++x)
            line[x] = qrgbOf(pixels.at(static_cast<std::size_t>(y * width + x)));
    }
    surface_->image = std::move(image);
    surface_->changed();
}

// An empty bitmap asks for row -1 here, for which Pixel gives kInvalidColour.
TColor TBitmap::TransparentColor() const { return Pixel(0, Height() - 1); }

const QImage& qimageOf(const TBitmap& bitmap) { return bitmap.surface().image; }
QImage& qimageOf(TBitmap& bitmap) { return bitmap.surface().image; }
