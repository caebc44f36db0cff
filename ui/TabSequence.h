#pragma once

#include "LayoutRow.h"

#include <string>
#include <vector>

// The names of the tab stops in the order Tab visits them: a parent's
// children, sorted by tab order, come right after the parent's own place.
std::vector<std::string> tabSequence(std::span<const LayoutRow> rows);
