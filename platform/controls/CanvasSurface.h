#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

#include <optional>

// A surface's pixels as rows of 32-bit RGB, ready to be written.
struct SurfacePixels {
    QRgb* bits = nullptr;
    qsizetype perLine = 0;
    int width = 0;
    int height = 0;

    bool drawable() const { return bits != nullptr; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    QRgb* row(int y) const { return bits + y * perLine; }
};

// What a canvas draws on. Most surfaces are images in memory; the screen is
// one that can only be read.
class CanvasSurface {
public:
    virtual ~CanvasSurface() = default;

    // The pixels to draw on, or nullptr when the surface cannot be drawn.
    virtual QImage* pixels() = 0;

    // The rows of pixels(), detached from any copy of the image, or none
    // when the surface cannot be drawn; valid until the next call.
    const SurfacePixels& drawable()
    {
        if (!rowsHold())
            rows_ = rowsOfPixels();
        return rows_;
    }

    // Reads a rectangle, which may reach beyond the surface; nullopt when
    // the surface cannot be read at all. Surfaces without pixels, such as
    // the screen, are read only through this.
    virtual std::optional<QImage> read(const QRect& rect);

    // Called after a drawing operation changed the pixels.
    virtual void changed() {}

    // What a canvas calls after each drawing operation: changed(), unless
    // the surface has no use for the news just now.
    void reportChange()
    {
        if (!changesMuted_)
            changed();
    }

protected:
    // A surface whose image is its own and always of the size of a widget
    // names the widget here; its rows are then made once for each size
    // instead of once for each drawing operation, and a pixel write costs
    // little more than the write.
    const QWidget* sizeFollowed_ = nullptr;

    // Called when such a surface makes a new image, whose rows lie elsewhere.
    void forgetRows() { rows_ = {}; }

    // Set while changed() would have nothing to do, which saves a call for
    // every pixel.
    bool changesMuted_ = false;

private:
    bool rowsHold() const
    {
        return sizeFollowed_ && rows_.width == sizeFollowed_->width() && rows_.height == sizeFollowed_->height();
    }
    SurfacePixels rowsOfPixels();

    SurfacePixels rows_;
};

// A plain image in memory.
class ImageSurface : public CanvasSurface {
public:
    QImage* pixels() override { return &image; }
    QImage image;
};
