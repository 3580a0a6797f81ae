#pragma once
// Finishing an output stream with every failure seen, on every C runtime.

#include <cstdio>

// Flushes the stream, checks its error flag, and closes it unless it is
// stdout, each step checked: some runtimes' fclose returns 0 when its own
// flush fails, while an explicit fflush reports it. Returns 0 when all of
// the output reached the system, else -1. The stream is closed either way.
int close_output(std::FILE* out);
