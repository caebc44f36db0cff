#pragma once

#include <cmath>

// How the window's layout follows the desktop: the font grows with the
// desktop's resolution, and every position and size then grows with the
// measured text height over the height the layout was designed for.
struct LayoutScaling {
    int numerator = 1;
    int denominator = 1;

    bool scales() const { return numerator != denominator; }
    int apply(int value) const
    {
        return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
    }
};

inline int scaledFontHeight(int designHeight, int pixelsPerInch, int designPixelsPerInch)
{
    if (pixelsPerInch == designPixelsPerInch)
        return designHeight;
    return static_cast<int>(std::lround(static_cast<double>(designHeight) * pixelsPerInch / designPixelsPerInch));
}

inline LayoutScaling scalingForTextHeight(int measuredTextHeight, int designTextHeight)
{
    return {measuredTextHeight, designTextHeight};
}
