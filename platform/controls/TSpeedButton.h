#pragma once

#include "TControl.h"

class TBitmap;

// A flat button with a picture that never takes the keyboard focus. The
// glyph's bottom-left colour is transparent.
class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);

    String ClassName() const override { return "TSpeedButton"; }

    void SetGlyph(const TBitmap& glyph);
    void SetFlat(bool flat);
};
