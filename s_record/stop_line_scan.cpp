#include "s_record/stop_line_scan.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "s_record/join_rules.h"

namespace {

// A line end after which the block holds no character, "S", or a stop line.
bool is_candidate(const char* block, std::size_t i, std::size_t n)
{
    return block[i] == '\n' && stop_at_line(block + i + 1, n - i - 1, true) != LINE_GOES_ON;
}

} // namespace

std::size_t next_s7_candidate_by_lines(const char* block, std::size_t from, std::size_t n)
{
    while (from < n) {
        const void* lf = std::memchr(block + from, '\n', n - from);
        if (lf == nullptr)
            return n;
        std::size_t i = static_cast<std::size_t>(static_cast<const char*>(lf) - block);
        if (is_candidate(block, i, n))
            return i;
        from = i + 1;
    }
    return n;
}

std::size_t next_s7_candidate(const char* block, std::size_t from, std::size_t n)
{
#if defined(__SSE2__)
    // A line end with a '7' two bytes on, 32 bytes at a time, and only
    // those looked at again. One memchr per line of some 77 bytes cost
    // splicer a tenth of its run on 4 files of 80 MB (1.12 times cat, 1.02
    // with this), mostly in mispredicted branches: 190,000 against 4,500
    // on 4 files of 8 MB (callgrind's branch model).
    const __m128i line_end = _mm_set1_epi8('\n');
    const __m128i seven = _mm_set1_epi8(STOP_LINE_START[1]);
    for (; n - from >= 34; from += 32) {
        const char* at = block + from;
        __m128i a =
            _mm_and_si128(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), line_end),
                          _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 2)), seven));
        __m128i b = _mm_and_si128(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16)), line_end),
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 18)), seven));
        unsigned hits =
            static_cast<unsigned>(_mm_movemask_epi8(a)) | static_cast<unsigned>(_mm_movemask_epi8(b)) << 16;
        for (; hits != 0; hits &= hits - 1) {
            std::size_t i = from + static_cast<std::size_t>(__builtin_ctz(hits));
            if (is_candidate(block, i, n))
                return i;
        }
    }
#endif
    return next_s7_candidate_by_lines(block, from, n);
}
