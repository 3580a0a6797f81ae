#include "spliceinfo/record_batch.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/growing_array.h"

namespace {

// The room a batch takes first, and the count at which it is first judged.
constexpr std::size_t BATCH_FIRST = 4096;

// A batch is added when it holds at least this many records a run.
constexpr std::size_t RECORDS_PER_RUN = 8;

// The widest digit the sort takes at a time: its counts fit in the cache.
constexpr int RADIX_BITS = 11;
constexpr std::size_t DIGITS = std::size_t{1} << RADIX_BITS;

// The most levels of digits in a 32-bit address, and the places each
// level of the sort in place takes: where each digit's records start and
// end, and where the next one goes.
constexpr int LEVELS = (32 + RADIX_BITS - 1) / RADIX_BITS;
constexpr std::size_t LEVEL_PLACES = 2 * DIGITS + 2;

// The sort's copy holds at most this many records: a part of the batch
// that one digit of the highest bits picks is sorted through it, so the
// sort needs no second batch.
constexpr std::size_t COPY_MOST = 65536;

// Parts this small are sorted by insertion.
constexpr std::size_t SMALL_PART = 32;

constexpr int LINE_BITS = 56;

void sort_by_comparison(pending_slot* p, std::size_t n)
{
    std::sort(p, p + n, [](const pending_slot& a, const pending_slot& b) { return a.first < b.first; });
}

void insertion_sort(pending_slot* p, std::size_t n)
{
    for (std::size_t i = 1; i < n; ++i) {
        const pending_slot v = p[i];
        std::size_t j = i;
        for (; j > 0 && p[j - 1].first > v.first; --j)
            p[j] = p[j - 1];
        p[j] = v;
    }
}

std::uint32_t digit_of(const pending_slot& s, int shift, std::uint32_t mask)
{
    return s.first >> shift & mask;
}

std::uint64_t end_of(const pending_slot& s)
{
    return std::uint64_t{s.first} + (s.line_high_length >> 24);
}

// Sorts p[0 .. n) on the bits low to top - 1 of the addresses, in passes
// from the lowest digit through the copy (n at most its room), in as few
// passes as digits of up to RADIX_BITS take.
void sort_through_copy(pending_slot* p, std::size_t n, pending_slot* copy, std::size_t* at, int low, int top)
{
    const int span = top - low;
    const int passes = (span + RADIX_BITS - 1) / RADIX_BITS;
    const int width = (span + passes - 1) / passes;
    const std::uint32_t mask = (std::uint32_t{1} << width) - 1;
    pending_slot* from = p;
    pending_slot* to = copy;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = low + pass * width;
        std::memset(at, 0, sizeof(std::size_t) * (mask + 1));
        for (std::size_t i = 0; i < n; ++i)
            ++at[digit_of(from[i], shift, mask)];
        std::size_t sum = 0;
        for (std::uint32_t d = 0; d <= mask; ++d) {
            const std::size_t c = at[d];
            at[d] = sum;
            sum += c;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[at[digit_of(from[i], shift, mask)]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the sorted records stand in the copy.
    if (from != p)
        std::memcpy(p, from, n * sizeof(pending_slot));
}

// Sorts p[0 .. n) on the bits low to top - 1: a part that fits the copy
// through it, a larger one in place by its highest digit, each record
// moved to its digit's place in cycles, and then each part so made.
// `places` holds LEVEL_PLACES for this level and each below it, `counts`
// DIGITS counts for the copy's passes.
void sort_part(pending_slot* p, std::size_t n, pending_slot* copy, std::size_t copy_room, std::size_t* places,
               std::size_t* counts, int low, int top)
{
    if (n <= SMALL_PART) {
        insertion_sort(p, n);
        return;
    }
    if (n <= copy_room) {
        sort_through_copy(p, n, copy, counts, low, top);
        return;
    }
    const int width = top - low < RADIX_BITS ? top - low : RADIX_BITS;
    const int shift = top - width;
    const std::uint32_t mask = (std::uint32_t{1} << width) - 1;
    // The records of digit d go to start[d] .. start[d + 1] - 1; next[d]
    // is the first of them not yet in place.
    std::size_t* start = places;
    std::size_t* next = places + DIGITS + 1;
    std::memset(start, 0, sizeof(std::size_t) * (mask + 2));
    for (std::size_t i = 0; i < n; ++i)
        ++start[digit_of(p[i], shift, mask) + 1];
    for (std::uint32_t d = 0; d <= mask; ++d) {
        start[d + 1] += start[d];
        next[d] = start[d];
    }
    for (std::uint32_t d = 0; d <= mask; ++d) {
        while (next[d] < start[d + 1]) {
            pending_slot v = p[next[d]];
            std::uint32_t e = digit_of(v, shift, mask);
            while (e != d) {
                std::swap(v, p[next[e]++]);
                e = digit_of(v, shift, mask);
            }
            p[next[d]++] = v;
        }
    }
    if (shift == low)
        return;
    for (std::uint32_t d = 0; d <= mask; ++d)
        sort_part(p + start[d], start[d + 1] - start[d], copy, copy_room, places + LEVEL_PLACES, counts, low,
                  shift);
}

} // namespace

void init_record_batch(record_batch* batch)
{
    *batch = record_batch{};
    batch->judged_at = BATCH_FIRST;
}

void free_record_batch(record_batch* batch)
{
    std::free(batch->records);
    std::free(batch->sorted);
    std::free(batch->buckets);
    *batch = record_batch{};
}

int batch_add(record_batch* batch, const pending_record& record)
{
    if (batch->count == 0)
        batch->base_line = record.line;
    const std::uint64_t line = record.line - batch->base_line;
    if (line >> LINE_BITS != 0)
        return EOVERFLOW;
    if (!make_room(&batch->records, &batch->room, batch->count, BATCH_FIRST))
        return ENOMEM;
    batch->records[batch->count++] = {static_cast<std::uint32_t>(record.first),
                                      static_cast<std::uint32_t>(line),
                                      static_cast<std::uint32_t>(line >> 32 | record.length << 24)};
    batch->last_line = record.line;
    return 0;
}

bool judge_batch(record_batch* batch)
{
    const std::size_t n = batch->count;
    if (n < batch->judged_at)
        return false;
    sort_by_address(batch);
    const pending_slot* p = batch->records;
    std::size_t runs = 1;
    std::uint64_t run_end = end_of(p[0]);
    for (std::size_t i = 1; i < n; ++i) {
        if (p[i].first > run_end) {
            ++runs;
            run_end = end_of(p[i]);
        } else if (end_of(p[i]) > run_end) {
            run_end = end_of(p[i]);
        }
    }
    if (runs * RECORDS_PER_RUN <= n)
        return true;
    batch->judged_at = 2 * n;
    return false;
}

void sort_by_address(record_batch* batch)
{
    pending_slot* p = batch->records;
    const std::size_t n = batch->count;
    // Records at rising or at falling addresses, the usual files, need
    // no sorting.
    std::size_t rising = 1;
    while (rising < n && p[rising - 1].first < p[rising].first)
        ++rising;
    if (rising >= n)
        return;
    std::size_t falling = 1;
    while (falling < n && p[falling - 1].first > p[falling].first)
        ++falling;
    if (falling == n) {
        std::reverse(p, p + n);
        return;
    }
    // Only the bits in which the addresses differ are sorted on.
    std::uint32_t differ = 0;
    for (std::size_t i = 1; i < n; ++i)
        differ |= p[i].first ^ p[0].first;
    if (differ == 0)
        return;
    if (batch->buckets == nullptr)
        batch->buckets =
            static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) * (LEVEL_PLACES * LEVELS + DIGITS)));
    const std::size_t wanted = batch->room < COPY_MOST ? batch->room : COPY_MOST;
    if (wanted > batch->sorted_room) {
        std::free(batch->sorted);
        batch->sorted_room = wanted;
        batch->sorted = static_cast<pending_slot*>(std::malloc(wanted * sizeof(pending_slot)));
        if (batch->sorted == nullptr)
            batch->sorted_room = 0;
    }
    if (batch->sorted == nullptr || batch->buckets == nullptr) {
        sort_by_comparison(p, n);
        return;
    }
    const int low = std::countr_zero(differ);
    const int top = 32 - std::countl_zero(differ);
    sort_part(p, n, batch->sorted, batch->sorted_room, batch->buckets, batch->buckets + LEVEL_PLACES * LEVELS,
              low, top);
}

void sort_by_line(record_batch* batch)
{
    std::sort(batch->records, batch->records + batch->count,
              [](const pending_slot& a, const pending_slot& b) {
                  const std::uint32_t high_a = a.line_high_length & 0xFFFFFF;
                  const std::uint32_t high_b = b.line_high_length & 0xFFFFFF;
                  return high_a != high_b ? high_a < high_b : a.line_low < b.line_low;
              });
}

void batch_clear(record_batch* batch)
{
    batch->count = 0;
    batch->judged_at = BATCH_FIRST;
}
