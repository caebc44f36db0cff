#pragma once

#include "TComponent.h"

#include <array>

// The desktop's colour dialog. Execute shows it modally on its own Color,
// not on any colour of the window, and returns true when the user closes it
// with OK, with Color holding the chosen colour. The custom colours belong
// to this object: they go into the dialog when it opens and come back only
// with OK, and nothing of them is stored anywhere else.
class TColorDialog : public TComponent {
public:
    static constexpr int kCustomColorCount = 16;
    using CustomColorArray = std::array<TColor, kCustomColorCount>;

    explicit TColorDialog(TComponent* owner);

    String ClassName() const override { return "TColorDialog"; }

    bool Execute();

    TColor Color = clBlack;
    // The dialog always shows its part for defining custom colours; the
    // option is kept for the layout's sake.
    bool FullOpen = false;
    // Unset custom colours are white, as in a dialog never used.
    CustomColorArray CustomColors = whiteCustomColors();

private:
    static constexpr CustomColorArray whiteCustomColors()
    {
        CustomColorArray colours{};
        colours.fill(clWhite);
        return colours;
    }
};
