/*
 * Builds new strings and leaves its arguments as they were; as_windows_text rests on with_crlf,
 * and that on replace_all.
 */
#include "tests/kit/text.h"

#include <cstdio>

std::string replace_all(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result;
    std::size_t at = 0;
    // The search goes on after the match, so a `to` that contains `from`, as "\r\n" does "\n", is
    // not replaced again. `from` must not be empty, since `at` advances by its length.
    for (std::size_t found; (found = text.find(from, at)) != std::string::npos; at = found + from.size())
        result += text.substr(at, found - at) + to;
    return result + text.substr(at);
}

std::string with_crlf(const std::string& text)
{
    return replace_all(text, "\n", "\r\n");
}

std::string as_windows_text(const std::string& text)
{
    std::string lines;
    // A CR is dropped only before an LF, so "\r\n" does not end as "\r\r\n"; a lone CR stays.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return with_crlf(lines);
}

std::string show_bytes(const std::string& bytes)
{
    std::string shown;
    char hex[8];
    for (unsigned char c : bytes) {
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\\') {
            // Doubled, so that a backslash and an n in the text differ from a line end.
            shown += "\\\\";
        } else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}
