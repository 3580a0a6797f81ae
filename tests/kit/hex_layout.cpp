#include "hex_layout.h"

#include <cstdio>

std::string hex_layout(const std::string& bytes)
{
    std::string text = "\x02\n$A000000\n";
    char pair[3];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        text += pair;
        text += i % 24 == 23 ? '\n' : ' ';
    }
    return text + "\n\x03";
}
