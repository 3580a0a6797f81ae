#pragma once
// The x86 vector helpers of the reader and the writer. Their vector code is
// built for SSSE3 through the function target attribute, so one binary runs
// on every x86 processor and takes that code only where the processor has it.

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define TAILSWAP_X86_VECTORS 1

#include <immintrin.h>

// Sixteen bytes from anywhere in memory.
__attribute__((target("ssse3"))) inline __m128i load_16(const void* at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// Asked once per run: the processor does not change while the program runs.
inline bool has_ssse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif
