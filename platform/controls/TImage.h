#pragma once

#include "TControl.h"

#include <memory>

class TBitmap;
class TCanvas;

// Shows a bitmap at 1:1 from its top-left corner. An image without a
// picture gets a white one of its own size the first time its canvas is
// used. With Transparent on, the picture's bottom-left colour is not drawn.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    String ClassName() const override { return "TImage"; }

    bool HasPicture() const;
    // The picture, created blank at the image's size when there is none.
    TBitmap& Picture();
    TCanvas& Canvas();

    // Loads pixels into the picture; with AutoSize on the image takes the
    // picture's size.
    void LoadPicture(int width, int height, const std::vector<TColor>& pixels);

    void SetAutoSize(bool autoSize) { autoSize_ = autoSize; }
    void SetTransparent(bool transparent);
    bool Transparent() const { return transparent_; }

private:
    void pictureChanged();

    std::unique_ptr<TBitmap> picture_;
    bool autoSize_ = false;
    bool transparent_ = false;
};
