#pragma once

#include "LayoutRow.h"

class TFormTintomat;

// Connects every object's events to the window's handlers as the layout
// table names them.
void wireEvents(TFormTintomat& form, std::span<const LayoutRow> rows);
