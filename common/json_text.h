#pragma once
// JSON text for the listers' --json output.

#include <cstddef>
#include <cstdio>

// Writes the bytes as one JSON string, quotes included. Valid UTF-8 is kept
// as it is, with the quote, the backslash and the control characters
// escaped. A byte that is not part of valid UTF-8 (a file name in another
// encoding, say) becomes the escape \uDC80 to \uDCFF for byte 0x80 to 0xFF,
// the lone surrogate that stands for an undecodable byte, so the text stays
// valid JSON and the name can still be told apart from every other.
void json_write_string(std::FILE* out, const char* bytes, std::size_t length);

// The same for a NUL-terminated string.
void json_write_c_string(std::FILE* out, const char* text);

// One JSON string of the NUL-terminated pieces one after another, each
// checked for UTF-8 on its own; a null piece is left out.
void json_write_pieces(std::FILE* out, const char* const* pieces, std::size_t count);
