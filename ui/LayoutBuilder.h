#pragma once

#include "LayoutRow.h"

class TForm;
class TFormTintomat;

// Builds the window's objects from the layout table into their members,
// owned by the form: every object with its parent, place, size, text and
// settings, scaled to the desktop's font. Wires no events. Throws
// std::logic_error, stopping the start, for a row without its own member or
// an event without its handler.
void buildObjects(TFormTintomat& form, std::span<const LayoutRow> rows);

// Connects every object's events to the window's handlers the rows name.
void wireEvents(TFormTintomat& form, std::span<const LayoutRow> rows);

// Chains the tab stops and lays windowed controls above drawn-only ones.
void arrangeObjects(TForm& form, std::span<const LayoutRow> rows);
