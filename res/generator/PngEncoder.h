#pragma once

#include "res/Pictures.h"

#include <vector>

// An icon as a PNG file: 8-bit RGBA, fully transparent where the mask says,
// opaque everywhere else.
std::vector<unsigned char> encodePng(const Icon& icon);
