#pragma once

#include "LayoutRow.h"

class TForm;
class TFormTintomat;

// Builds the window's objects from the layout table into their members,
// owned by the form: every object with its parent, place, size, text and
// settings, scaled to the desktop's font. Wires no events. Throws
// std::logic_error, naming the row, for a table that breaks a rule
// (layoutTableSlip).
void buildObjects(TFormTintomat& form, std::span<const LayoutRow> rows);

// At start, before any window is built: ends the program with a line that
// names the row where the main window's table breaks a rule that only a run
// can check, such as two rows sharing a member. The build checks the rest.
void exitOnMainWindowLayoutSlip();

// Connects every object's events to the window's handlers the rows name.
void wireEvents(TFormTintomat& form, std::span<const LayoutRow> rows);

// Chains the tab stops and lays windowed controls above drawn-only ones.
void arrangeObjects(TForm& form, std::span<const LayoutRow> rows);
