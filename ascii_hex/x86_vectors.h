#pragma once
// The x86 vector helpers of the reader and the writer. Their vector code is
// built for SSSE3 or AVX2 through the function target attribute, so one
// binary runs on every x86 processor and takes that code only where the
// processor has it.

#include "ascii_hex/vector_paths.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ASCII_HEX_X86_VECTORS 1

#include <immintrin.h>

// Sixteen bytes from anywhere in memory.
__attribute__((target("ssse3"))) inline __m128i load_16(const void* at)
{
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// Sixteen bytes from anywhere in memory, in both halves of a vector: the
// AVX2 code works on two groups at once, one in each half, with the
// SSSE3 code's tables.
__attribute__((target("avx2"))) inline __m256i load_16_twice(const void* at)
{
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(at)));
}

// Sixteen triples of text, two digits and a separator each, fill three
// vectors of 16 lanes. Calls at(vector, lane, triple, part) for each of the
// 48 characters; part 0 is the high digit, 1 the low digit, 2 the separator.
template <class F> constexpr void for_each_triple_lane(F at)
{
    for (int n = 0; n < 48; ++n)
        at(n / 16, n % 16, n / 3, n % 3);
}

// The shuffle and mask vectors for such text: for each of the three
// vectors, one row of 16 lanes for the high digits, one for the low digits
// and one for the separators. The reader and the writer each fill them in
// their own way (see their tables).
struct triple_lanes {
    signed char high[3][16];
    signed char low[3][16];
    signed char separators[3][16];
};

// The rows of `lanes`, each in both halves of a vector, for the AVX2 code.
__attribute__((target("avx2"))) inline void load_lanes_twice(const triple_lanes& lanes, __m256i* high,
                                                             __m256i* low, __m256i* separators)
{
    for (int j = 0; j < 3; ++j) {
        high[j] = load_16_twice(lanes.high[j]);
        low[j] = load_16_twice(lanes.low[j]);
        separators[j] = load_16_twice(lanes.separators[j]);
    }
}

// Asked once, as the program starts: the processor does not change while
// it runs. Not a function-local static: its guard would need the C++
// runtime, and so load libstdc++ into every run of a program that has no
// other use for it. __builtin_cpu_supports("avx2") also checks that the
// system saves the wide registers.
inline const int BEST_VECTOR_PATH =
    (__builtin_cpu_init(), __builtin_cpu_supports("avx2")    ? VECTOR_PATH_AVX2
                           : __builtin_cpu_supports("ssse3") ? VECTOR_PATH_SSSE3
                                                             : VECTOR_PATH_SCALAR);
#else
inline const int BEST_VECTOR_PATH = VECTOR_PATH_SCALAR;
#endif
