/*
 * Turns bytes into hex text and any text back into bytes, one loop each. The reader has no error
 * result: it passes over what forms no digit pair and returns the bytes it found.
 */
#include "tests/kit/hex_layout.h"

std::string hex_layout(const std::string& bytes)
{
    const char digits[] = "0123456789ABCDEF";
    std::string text = "\x02\n$A000000\n";
    // 11 + 3n + 2 characters in all: 24 bytes give 85.
    text.reserve(text.size() + 3 * bytes.size() + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        text += digits[b >> 4];
        text += digits[b & 15];
        text += i % 24 == 23 ? '\n' : ' ';
    }
    return text + "\n\x03";
}

namespace {

int digit_value(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::vector<unsigned char> model_decode(const unsigned char* text, std::size_t size)
{
    std::size_t i = 0;
    for (int line = 0; line < 2; ++line) {
        // The line end counts among the 130, and what is left of a longer line is taken as the
        // next line.
        for (int taken = 0; taken < 130 && i < size;) {
            ++taken;
            if (text[i++] == '\n')
                break;
        }
    }
    std::vector<unsigned char> bytes;
    int held = -1;
    for (; i < size; ++i) {
        int v = digit_value(text[i]);
        // After the two lines, "A5 3 B0" gives A5 and B0: the space drops the held 3.
        if (v < 0) {
            held = -1;
        } else if (held < 0) {
            held = v;
        } else {
            bytes.push_back(static_cast<unsigned char>(held << 4 | v));
            held = -1;
        }
    }
    return bytes;
}
