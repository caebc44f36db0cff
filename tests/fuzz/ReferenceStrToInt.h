#pragma once

// A second, deliberately different reading of the text-to-integer grammar,
// for the fuzzer to hold StrToInt against. It walks the text with an explicit
// state machine, keeps the digits as text, and judges the range by comparing
// digit strings instead of by arithmetic.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

enum class State {
    Spaces,       // before anything but spaces
    Signed,       // just after "+" or "-"
    LeadingZero,  // a "0" that may still turn out to start "0x"
    HexPrefix,    // after a complete hexadecimal prefix, awaiting a digit
    HexDigits,
    DecimalDigits,
    Rejected,
};

inline bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isHexDigit(char c)
{
    return isDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline State next(State state, char c)
{
    switch (state) {
    case State::Spaces:
        if (c == ' ')
            return State::Spaces;
        if (c == '+' || c == '-')
            return State::Signed;
        [[fallthrough]];
    case State::Signed:
        if (c == '$' || c == 'x' || c == 'X')
            return State::HexPrefix;
        if (c == '0')
            return State::LeadingZero;
        return isDecimalDigit(c) ? State::DecimalDigits : State::Rejected;
    case State::LeadingZero:
        if (c == 'x' || c == 'X')
            return State::HexPrefix;
        return isDecimalDigit(c) ? State::DecimalDigits : State::Rejected;
    case State::HexPrefix:
    case State::HexDigits:
        return isHexDigit(c) ? State::HexDigits : State::Rejected;
    case State::DecimalDigits:
        return isDecimalDigit(c) ? State::DecimalDigits : State::Rejected;
    case State::Rejected:
        break;
    }
    return State::Rejected;
}

// Whether the digits, without leading zeros and in upper case, name a
// magnitude no larger than `limit`, which is written the same way.
inline bool withinLimit(std::string_view digits, std::string_view limit)
{
    if (digits.size() != limit.size())
        return digits.size() < limit.size();
    return digits <= limit;
}

inline std::optional<int> strToInt(std::string_view text)
{
    State state = State::Spaces;
    bool negative = false;
    std::string digits; // significant digits only, upper case
    for (const char c : text) {
        const State previous = state;
        state = next(state, c);
        if (state == State::Rejected)
            return std::nullopt;
        if (previous == State::Spaces && state == State::Signed)
            negative = c == '-';
        const bool isDigit = state == State::DecimalDigits || state == State::HexDigits;
        if (isDigit && !(digits.empty() && c == '0'))
            digits += (c >= 'a' && c <= 'f') ? static_cast<char>(c - 32) : c;
    }

    // A lone "0" ends in LeadingZero and is the number zero; every other
    // state but the two digit states lacks its digits.
    const bool hex = state == State::HexDigits;
    if (state != State::DecimalDigits && !hex && state != State::LeadingZero)
        return std::nullopt;

    const std::string_view limit = hex ? (negative ? "80000000" : "7FFFFFFF")
                                       : (negative ? "2147483648" : "2147483647");
    if (!withinLimit(digits, limit))
        return std::nullopt;

    std::int64_t magnitude = 0;
    for (const char c : digits)
        magnitude = magnitude * (hex ? 16 : 10) + (isDecimalDigit(c) ? c - '0' : c - 'A' + 10);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

inline std::string rejectionMessage(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' ist kein g\xC3\xBC" "ltiger Integerwert";
    return message;
}

} // namespace reference
