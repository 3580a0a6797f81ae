#pragma once
// The one table of hex digits in the tree. The ASCII-hex format takes 0-9
// and upper-case A-F only; an S-record line takes either case. Both read
// the same table: an upper-case digit's value is 0-15, a lower-case
// letter's is its value less 32 (negative, so no digit to ASCII-hex, and
// its low four bits are still its value), and any other byte is -1.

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
    for (int c = 'a'; c <= 'f'; ++c)
        values[c] = static_cast<signed char>(c - 'a' + 10 - 32);
    return values;
}
} // namespace hex_digits_detail

inline constexpr std::array<signed char, 256> HEX_DIGIT_VALUES = hex_digits_detail::make_values();

// The digit's value 0-15, or a negative number for a character that is not
// an upper-case hex digit (the ASCII-hex format's); only the low 8 bits of c
// count.
inline int hex_digit_value(int c)
{
    return HEX_DIGIT_VALUES[static_cast<unsigned char>(c)];
}

// 1 for 0-9 and A-F, else 0; only the low 8 bits of c count.
inline int is_hex_digit(int c)
{
    return hex_digit_value(c) >= 0;
}

// The value 0-15 of a hex digit of either case (an S-record's), or -1.
constexpr int any_case_hex_digit_value(int c)
{
    const int v = HEX_DIGIT_VALUES[static_cast<unsigned char>(c)];
    return v == -1 ? -1 : (v & 0x0F);
}
