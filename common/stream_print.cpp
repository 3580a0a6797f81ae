/*
 * Each function tests the stream's error flag before writing, so one failed write silences later
 * calls until the flag is cleared.
 */
#include "common/stream_print.h"

#include <cstdarg>

int print_to(std::FILE* out, const char* format, ...)
{
    if (std::ferror(out))
        return -1;
    // Enough for any line of a listing; a longer text takes the slow road.
    char text[512];
    std::va_list args;
    va_start(args, format);
    int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0)
        return length;
    // A length equal to the buffer size is already truncated, since the NUL needs a byte: 511
    // characters fit, 512 do not.
    if (static_cast<std::size_t>(length) < sizeof text)
        return std::fwrite(text, 1, static_cast<std::size_t>(length), out) == static_cast<std::size_t>(length)
                   ? length
                   : -1;
    // vsnprintf has used up args, so the list must be started again.
    va_start(args, format);
    length = std::vfprintf(out, format, args);
    va_end(args);
    return length;
}

int print_text(std::FILE* out, const char* text)
{
    return std::ferror(out) ? -1 : std::fputs(text, out);
}

int print_char(std::FILE* out, int c)
{
    return std::ferror(out) ? -1 : std::fputc(c, out);
}

std::size_t print_bytes(std::FILE* out, const void* data, std::size_t length)
{
    return std::ferror(out) ? 0 : std::fwrite(data, 1, length, out);
}
