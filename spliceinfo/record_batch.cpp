#include "spliceinfo/record_batch.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/growing_array.h"

namespace {

// The room a batch takes first.
constexpr std::size_t BATCH_FIRST = 4096;

// The widest digit the sort takes at a time: its counts fit in the cache.
constexpr int RADIX_BITS = 11;

// Sorts by comparison, where no room could be had for the copy.
void sort_in_place(pending_record* p, std::size_t n)
{
    std::sort(p, p + n, [](const pending_record& a, const pending_record& b) { return a.first < b.first; });
}

} // namespace

void init_record_batch(record_batch* batch)
{
    *batch = record_batch{};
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
    if (!make_room(&batch->records, &batch->room, batch->count, BATCH_FIRST))
        return ENOMEM;
    batch->records[batch->count++] = record;
    return 0;
}

void sort_by_address(record_batch* batch)
{
    pending_record* p = batch->records;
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
    // Only the bits in which the addresses differ are sorted on, in as
    // few passes as digits of up to RADIX_BITS take.
    std::uint64_t differ = 0;
    for (std::size_t i = 1; i < n; ++i)
        differ |= p[i].first ^ p[0].first;
    if (differ == 0)
        return;
    if (batch->buckets == nullptr)
        batch->buckets = static_cast<std::size_t*>(std::malloc(sizeof(std::size_t) << RADIX_BITS));
    if (n > batch->sorted_room) {
        std::free(batch->sorted);
        batch->sorted_room = batch->room;
        batch->sorted =
            static_cast<pending_record*>(std::malloc(batch->sorted_room * sizeof(pending_record)));
        if (batch->sorted == nullptr)
            batch->sorted_room = 0;
    }
    if (batch->sorted == nullptr || batch->buckets == nullptr) {
        sort_in_place(p, n);
        return;
    }
    const int low = std::countr_zero(differ);
    const int span = 64 - std::countl_zero(differ) - low;
    const int passes = (span + RADIX_BITS - 1) / RADIX_BITS;
    const int width = (span + passes - 1) / passes;
    const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
    std::size_t* at = batch->buckets;
    pending_record* from = p;
    pending_record* to = batch->sorted;
    for (int pass = 0; pass < passes; ++pass) {
        const int shift = low + pass * width;
        std::memset(at, 0, sizeof(std::size_t) * (mask + 1));
        for (std::size_t i = 0; i < n; ++i)
            ++at[from[i].first >> shift & mask];
        std::size_t sum = 0;
        for (std::uint64_t d = 0; d <= mask; ++d) {
            const std::size_t c = at[d];
            at[d] = sum;
            sum += c;
        }
        for (std::size_t i = 0; i < n; ++i)
            to[at[from[i].first >> shift & mask]++] = from[i];
        std::swap(from, to);
    }
    if (from != p)
        std::memcpy(p, from, n * sizeof(pending_record));
}

void sort_by_line(record_batch* batch)
{
    std::sort(batch->records, batch->records + batch->count,
              [](const pending_record& a, const pending_record& b) { return a.line < b.line; });
}
