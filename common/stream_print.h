#pragma once
// Formatted output that goes through the stream's buffer.

#include <cstdio>

// fprintf, with the text formatted apart and handed to the stream with
// fwrite: one Windows runtime writes every fprintf to standard output at
// once when that is a character device (NUL, /dev/null), one system call
// per line however the stream is buffered. Returns what fprintf returns.
int print_to(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
