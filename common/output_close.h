#pragma once
// Finishing an output stream with every failure seen, on every C runtime.

#include <cstdio>

// Flushes the stream, checks its error flag, and closes it unless it is
// stdout, each step checked: some runtimes' fclose returns 0 when its own
// flush fails, while an explicit fflush reports it. stdout stays open; on
// POSIX systems a duplicate of its descriptor is closed, for the failures a
// close reports. Returns 0 when all of the output reached the system, else
// -1. Any other stream is closed either way.
int close_output(std::FILE* out);
