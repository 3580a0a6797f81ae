#pragma once
// Bytes shown as C writes a string, for the listers' text listings: a byte
// that is not printable ASCII as \xNN (upper-case digits), the quote and
// the backslash escaped, every other byte as it is.

#include <cstddef>

// The room `text` needs for `length` bytes: at most 4 characters a byte,
// and the NUL.
constexpr std::size_t escaped_size(std::size_t length)
{
    return 4 * length + 1;
}

// Writes the escaped bytes and a NUL to `text`, which holds
// escaped_size(length) characters.
void escape_text(const unsigned char* bytes, std::size_t length, char* text);
