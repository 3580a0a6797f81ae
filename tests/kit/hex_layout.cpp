#include "hex_layout.h"

std::string hex_layout(const std::string& bytes)
{
    const char digits[] = "0123456789ABCDEF";
    std::string text = "\x02\n$A000000\n";
    text.reserve(text.size() + 3 * bytes.size() + 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        text += digits[b >> 4];
        text += digits[b & 15];
        text += i % 24 == 23 ? '\n' : ' ';
    }
    return text + "\n\x03";
}
