#pragma once
// Output that goes through the stream's buffer and stops at the first
// failed write: after it these write nothing more, so that what reached the
// output is a prefix of what was meant (a later write that succeeded would
// leave a hole where the failed one's text was), and errno still gives the
// failure's reason when the caller reports it.

#include <cstddef>
#include <cstdio>

// fprintf, with the text formatted apart and handed to the stream with
// fwrite: one Windows runtime writes every fprintf to standard output at
// once when that is a character device (NUL, /dev/null), one system call
// per line however the stream is buffered. Returns what fprintf returns,
// -1 once the stream has failed.
int print_to(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// fputs, fputc and fwrite so; each returns -1 (fwrite 0) once the stream
// has failed.
int print_text(std::FILE* out, const char* text);
int print_char(std::FILE* out, int c);
std::size_t print_bytes(std::FILE* out, const void* data, std::size_t length);
