/*
 * Reports a false condition on standard error, then aborts the process.
 */
#include "fuzz/fuzz_check.h"

#include <cstdio>
#include <cstdlib>

void fuzz_check(bool holds, const char* what)
{
    if (holds)
        return;
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}
