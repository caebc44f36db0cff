#pragma once

#include "TControl.h"

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A plain area with a one-pixel bevel. With ParentBackground off it fills
// itself with its own colour, which reads back exactly as written.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    String ClassName() const override { return "TPanel"; }

    TColor Color() const { return colour_; }
    void SetColor(TColor colour);
    void SetBevelOuter(TBevelCut bevel);
    TBevelCut BevelOuter() const { return bevel_; }
    void SetParentBackground(bool parentBackground);
    bool ParentBackground() const { return parentBackground_; }

private:
    TColor colour_ = clBtnFace;
    TBevelCut bevel_ = TBevelCut::bvRaised;
    bool parentBackground_ = true;
};
