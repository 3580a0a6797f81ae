/*
 * Writes JSON strings straight to the stream, without building the text in memory. The entry
 * points add the quotes and share one escaping loop, which asks at each position how long the
 * valid UTF-8 sequence is, then copies it, escapes it or replaces a single bad byte. Write
 * failures are not returned; they stay in the stream's error flag.
 */
#include "common/json_text.h"

#include <cstring>

#include "common/stream_print.h"

namespace {

// The length of the valid UTF-8 sequence at `s` (1 to 4), or 0 when the
// byte there does not start one. Overlong forms, surrogates and values
// past U+10FFFF are not valid.
std::size_t utf8_sequence(const unsigned char* s, std::size_t left)
{
    unsigned char c = s[0];
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    // Narrowed for four lead bytes: E0 80 80 would be overlong, so E0 needs A0 or more; ED A0 80
    // would be U+D800, so ED stops at 9F.
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first so that s[1] is not read past the end: a final E2 has left 1 < 3
    // and gives 0.
    if (left < length || s[1] < low || s[1] > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (s[k] < 0x80 || s[k] > 0xBF)
            return 0;
    return length;
}

// The bytes escaped, without the quotes.
void write_escaped(std::FILE* out, const char* bytes, std::size_t length)
{
    const unsigned char* s = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length) {
        unsigned char c = s[i];
        std::size_t n = utf8_sequence(s + i, length - i);
        if (n == 0) {
            // Bytes below 0x80 never get here, so the result is a low surrogate. Only one byte is
            // consumed; the next is judged afresh.
            print_to(out, "\\uDC%02X", c);
            ++i;
            continue;
        }
        if (n > 1) {
            print_bytes(out, s + i, n);
        } else if (c == '"' || c == '\\') {
            print_char(out, '\\');
            print_char(out, c);
        } else if (c == '\n') {
            print_text(out, "\\n");
        } else if (c == '\t') {
            print_text(out, "\\t");
        } else if (c == '\r') {
            print_text(out, "\\r");
        } else if (c < 0x20 || c == 0x7F) {
            print_to(out, "\\u%04X", c);
        } else {
            print_char(out, c);
        }
        i += n;
    }
}

} // namespace

void json_write_string(std::FILE* out, const char* bytes, std::size_t length)
{
    print_char(out, '"');
    write_escaped(out, bytes, length);
    print_char(out, '"');
}

void json_write_pieces(std::FILE* out, const char* const* pieces, std::size_t count)
{
    print_char(out, '"');
    for (std::size_t i = 0; i < count; ++i)
        if (pieces[i] != nullptr)
            write_escaped(out, pieces[i], std::strlen(pieces[i]));
    print_char(out, '"');
}

void json_write_c_string(std::FILE* out, const char* text)
{
    json_write_string(out, text, std::strlen(text));
}
