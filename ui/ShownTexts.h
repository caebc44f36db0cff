#pragma once

#include "LayoutRow.h"
#include "platform/runtime/FontFitting.h"

class TForm;

// Every text the window shows in a label, and every text the colour writes
// into a field: the captions as the table gives them, each channel value in
// decimal and in hexadecimal, the HTML text and the TColor value. For the
// last two, which have too many values to try each, the texts that repeat
// one character or pair stand for the rest: no other text of theirs is
// wider.
std::vector<TShownTexts> textsTheWindowShows(const TForm& form, std::span<const LayoutRow> rows);
