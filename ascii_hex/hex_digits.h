#pragma once
// The hex digits of the ASCII-hex format: 0-9 and upper-case A-F, nothing
// else. One table, used by the reader for every character it decodes.

#include <array>

namespace hex_digits_detail {
constexpr std::array<signed char, 256> make_values()
{
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[c] = -1;
    for (int c = '0'; c <= '9'; ++c)
        values[c] = static_cast<signed char>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        values[c] = static_cast<signed char>(c - 'A' + 10);
    return values;
}
} // namespace hex_digits_detail

// Digit values, -1 for every character that is not an upper-case hex digit.
inline constexpr std::array<signed char, 256> HEX_DIGIT_VALUES = hex_digits_detail::make_values();

// The digit's value 0-15, or -1 for a character that is not a hex digit;
// only the low 8 bits of c count.
inline int hex_digit_value(int c)
{
    return HEX_DIGIT_VALUES[static_cast<unsigned char>(c)];
}

// 1 for 0-9 and A-F, else 0; only the low 8 bits of c count.
inline int is_hex_digit(int c)
{
    return hex_digit_value(c) >= 0;
}
