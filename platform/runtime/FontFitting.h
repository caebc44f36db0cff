#pragma once

#include "platform/controls/TControl.h"

#include <vector>

class TForm;

// The texts the program may write into one control, each of which must show
// whole there.
struct TShownTexts {
    const TControl* control = nullptr;
    std::vector<String> texts;
};

// Narrows the window font, in whole percent of its width, until every text
// given shows whole where it stands: inside an edit's text area, or for a
// label inside the room up to the next control beside it, which would be
// drawn over it. A face no wider than the one the layout was made for stays
// as it is; a wider stand-in face is narrowed just enough. Positions and
// sizes stay; labels that size themselves take the width of their text in
// the narrowed face.
void FitFontToTexts(TForm& form, const std::vector<TShownTexts>& shown);
