#pragma once

#include <QImage>
#include <QRect>

#include <optional>

// What a canvas draws on. Most surfaces are images in memory; the screen is
// one that can only be read.
class CanvasSurface {
public:
    virtual ~CanvasSurface() = default;

    // The pixels to draw on, or nullptr when the surface cannot be drawn.
    virtual QImage* pixels() = 0;

    // Reads a rectangle, which may reach beyond the surface; nullopt when
    // the surface cannot be read at all.
    virtual std::optional<QImage> read(const QRect& rect);

    // Called after a drawing operation changed the pixels.
    virtual void changed() {}
};

// A plain image in memory.
class ImageSurface : public CanvasSurface {
public:
    QImage* pixels() override { return &image; }
    QImage image;
};
