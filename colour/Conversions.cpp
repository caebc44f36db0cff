#include "colour/Conversions.h"

#include "platform/ErrorTexts.h"
#include "platform/Exceptions.h"

#include <charconv>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

namespace {

// The magnitudes a signed 32-bit value can have, for each sign. Accumulation
// stops as soon as it passes the bound, so it never needs more than 64 bits.
constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;

[[noreturn]] void rejectText(const String& text)
{
    // The whole text is quoted, embedded null bytes and all, so the user sees
    // exactly what was converted.
    throw EConvertError(notAnIntegerText(text));
}

// The value of a digit in the given base, or -1 when the character is none.
// Only ASCII digits and letters count; the test is independent of the locale.
int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The length of a hexadecimal prefix at the start of `rest`: "$", "x" or "X"
// take one character, "0x" or "0X" two. A "0" not followed by "x" or "X" is
// an ordinary decimal digit.
std::size_t hexPrefixLength(std::string_view rest)
{
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X'))
        return 1;
    if (rest.starts_with("0x") || rest.starts_with("0X"))
        return 2;
    return 0;
}

} // namespace

String IntToStr(int value)
{
    return std::to_string(value);
}

String IntToHex(int value, int digits)
{
    // A negative value shows its 32-bit two's complement, as "FFFFFFFF" for -1.
    char buffer[8];
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer),
                                       static_cast<std::uint32_t>(value), 16);
    String hex(buffer, written.ptr);
    for (char& c : hex) {
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (digits > static_cast<int>(hex.size()))
        hex.insert(0, static_cast<std::size_t>(digits) - hex.size(), '0');
    return hex;
}

int StrToInt(const String& text)
{
    std::string_view rest(text);

    while (rest.starts_with(' '))
        rest.remove_prefix(1);

    const bool negative = rest.starts_with('-');
    if (negative || rest.starts_with('+'))
        rest.remove_prefix(1);

    int base = 10;
    if (const std::size_t prefix = hexPrefixLength(rest)) {
        base = 16;
        rest.remove_prefix(prefix);
    }

    if (rest.empty())
        rejectText(text);

    const std::uint64_t bound = negative ? kMaxNegative : kMaxPositive;
    std::uint64_t magnitude = 0;
    for (const char c : rest) {
        const int digit = digitValue(c, base);
        if (digit < 0)
            rejectText(text);
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > bound)
            rejectText(text);
    }

    // Negating in 64 bits keeps -2147483648 in range on the way.
    const auto value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    return static_cast<int>(value);
}
