#pragma once

#include <cstdint>

// A colour channel of fewer than 8 bits, widened to 8 the way the X server
// and screenshot tools do it: the bits are repeated from the top down, so
// that 0 stays 0, the largest value becomes 255 and the steps between are as
// even as 8 bits allow (5-bit 21 = 10101 becomes 10101101, 173). Wider
// channels keep their top 8 bits.
constexpr int expandedToEightBits(std::uint32_t value, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return static_cast<int>((value >> (bits - 8)) & 0xFFu);
    std::uint32_t widened = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        widened |= shift >= 0 ? value << shift : value >> -shift;
    return static_cast<int>(widened & 0xFFu);
}
