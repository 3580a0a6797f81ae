#include "common/text_escape.h"

void escape_text(const unsigned char* bytes, std::size_t length, char* text)
{
    for (std::size_t k = 0; k < length; ++k) {
        unsigned char c = bytes[k];
        if (c == '"' || c == '\\') {
            *text++ = '\\';
            *text++ = static_cast<char>(c);
        } else if (c >= 0x20 && c <= 0x7E) {
            *text++ = static_cast<char>(c);
        } else {
            static const char DIGITS[] = "0123456789ABCDEF";
            *text++ = '\\';
            *text++ = 'x';
            *text++ = DIGITS[c >> 4];
            *text++ = DIGITS[c & 15];
        }
    }
    *text = '\0';
}
