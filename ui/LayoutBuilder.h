#pragma once

#include "LayoutRow.h"

class TForm;

// Builds the window's objects from the layout table, owned by the form:
// every object with its parent, place, size, text and settings, scaled to
// the desktop's font. Wires no events.
void buildObjects(TForm& form, std::span<const LayoutRow> rows);

// Chains the tab stops and lays windowed controls above drawn-only ones.
void arrangeObjects(TForm& form, std::span<const LayoutRow> rows);
