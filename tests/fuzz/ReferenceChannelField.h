#pragma once

// What a channel field makes of a pasted text, worked out apart from the
// program's handlers: first what the field keeps of the text, then what the
// channel and the field end up as, or the error box the text brings.

#include "ReferenceStrToInt.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference {

constexpr int kChannelMin = 0;
constexpr int kChannelMax = 255;

// Unicode code points, as a clipboard holds text.
using CodePoints = std::vector<char32_t>;

// The length of the UTF-8 sequence a byte starts, 0 for a byte that starts
// none.
inline std::size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// The code point of the `length` bytes at the start of `bytes`, when they
// are its shortest UTF-8 form; surrogates and values beyond U+10FFFF are no
// text.
inline std::optional<char32_t> wellFormedSequence(std::string_view bytes, std::size_t length)
{
    constexpr char32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || length > bytes.size())
        return std::nullopt;
    char32_t code = static_cast<unsigned char>(bytes[0]) & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return std::nullopt;
    return code;
}

// Reads bytes as UTF-8. A byte that starts no well-formed sequence stands for
// the Latin-1 character of its value, so that every input is some text and
// accented letters come up often.
inline CodePoints decodeLeniently(std::string_view bytes)
{
    CodePoints text;
    while (!bytes.empty()) {
        const auto lead = static_cast<unsigned char>(bytes.front());
        const std::size_t length = sequenceLength(lead);
        if (const std::optional<char32_t> code = wellFormedSequence(bytes, length)) {
            text.push_back(*code);
            bytes.remove_prefix(length);
        } else {
            text.push_back(lead);
            bytes.remove_prefix(1);
        }
    }
    return text;
}

inline void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

inline std::string utf8Of(const CodePoints& text)
{
    std::string out;
    for (const char32_t code : text)
        appendUtf8(out, code);
    return out;
}

// What a field whose MaxLength is `maxLength` holds after the text is
// pasted over its whole content. MaxLength counts UTF-16 code units, so a
// character beyond the Basic Multilingual Plane takes two. When only one
// unit is left for such a character, the field keeps its first half, a lone
// surrogate, and the field's text reads that back as "?".
inline std::string pastedText(const CodePoints& text, int maxLength)
{
    CodePoints kept;
    int units = 0;
    for (const char32_t code : text) {
        const int width = code >= 0x10000 ? 2 : 1;
        if (units + width > maxLength) {
            if (units < maxLength)
                kept.push_back(U'?');
            break;
        }
        kept.push_back(code);
        units += width;
    }
    return utf8Of(kept);
}

enum class FieldKind { Decimal, Hexadecimal };

// How an edit that leaves `text` in a channel field ends: the channel's new
// value, or the text of the one error box it brings.
struct Outcome {
    std::optional<int> value;
    std::string boxText;
};

inline Outcome outcomeOf(FieldKind kind, const std::string& text)
{
    // An emptied field is written "0", which always converts.
    if (text.empty())
        return {kChannelMin, {}};
    const std::string converted = kind == FieldKind::Hexadecimal ? "0x" + text : text;
    const std::optional<int> number = strToInt(converted);
    if (!number)
        return {std::nullopt, rejectionMessage(converted) + "."};
    return {std::clamp(*number, kChannelMin, kChannelMax), {}};
}

inline std::string decimalOf(int channel) { return std::to_string(channel); }

inline std::string hexPairOf(int channel)
{
    constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(channel >> 4) & 0xF], kDigits[channel & 0xF]};
}

inline std::string htmlOf(int red, int green, int blue)
{
    return "#" + hexPairOf(red) + hexPairOf(green) + hexPairOf(blue);
}

inline std::int32_t colourOf(int red, int green, int blue) { return red + 256 * green + 65536 * blue; }

} // namespace reference
