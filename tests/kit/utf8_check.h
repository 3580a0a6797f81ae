#pragma once
// Whether bytes are valid UTF-8, as a JSON text must be: shortest forms,
// no surrogates, nothing past U+10FFFF. For the tests of the listers'
// --json output, beside the JSON parser, which takes string bytes as they
// come.

#include <cstddef>
#include <string>

// The offset of the first byte that is not part of valid UTF-8, or npos.
inline std::size_t utf8_fault(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const unsigned c = static_cast<unsigned char>(text[at]);
        // The bytes that follow the first; 4 for a byte that starts nothing.
        std::size_t more = 4;
        if (c < 0x80)
            more = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3;
        if (more == 4 || at + more >= text.size())
            return at;
        unsigned value = more == 0 ? c : c & (0x3F >> more);
        for (std::size_t i = 1; i <= more; ++i) {
            const unsigned next = static_cast<unsigned char>(text[at + i]);
            if ((next & 0xC0) != 0x80)
                return at;
            value = value << 6 | (next & 0x3F);
        }
        if ((more == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (more == 3 && (value < 0x10000 || value > 0x10FFFF)))
            return at;
        at += more + 1;
    }
    return std::string::npos;
}
