/*
 * Reads memory regions from NAME=START:SIZE words and tells which bytes of records or ranges fall
 * inside or outside them. A word is parsed into a region that still points into it, and regions
 * are appended in the order given until settling sorts them and refuses shared names or overlaps.
 * The lookups and the measuring rely on that order and disjointness, so settling must come first.
 * Settling also resets the index of the last region hit, which the outside check then carries from
 * one call to the next.
 */
#include "spliceinfo/region_table.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/hex_digits.h"

namespace {

constexpr std::uint64_t ADDRESS_SPACE = std::uint64_t{1} << 32;

bool is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

// The first region whose end lies above `address`, or `count`.
std::size_t first_ending_above(const region_table* table, std::uint64_t address)
{
    // Bisecting on ends works because settled regions are disjoint: their ends rise with their
    // starts. Regions before `low` end at or below the address, those from `high` on end above it.
    std::size_t low = 0;
    std::size_t high = table->count;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (region_end(table->regions[middle]) > address)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

} // namespace

name_text region_name(const memory_region& region)
{
    // The precision stops the copy at the name's end, as the name runs on into '=' and the rest of
    // the word.
    name_text t;
    std::snprintf(t.text, sizeof t.text, "%.*s", static_cast<int>(region.name_length), region.name);
    return t;
}

const char* parse_region(const char* word, memory_region* region)
{
    *region = memory_region{};
    const char* p = word;
    // NUL is not a name character, so the scan cannot run past the word.
    while (is_name_char(*p))
        ++p;
    const std::size_t name_length = static_cast<std::size_t>(p - word);
    if (*p != '=' || name_length == 0 || name_length > REGION_NAME_MAX)
        return REGION_BAD_NAME;
    region->name = word;
    region->name_length = name_length;
    ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    std::uint64_t start = 0;
    int digits = 0;
    // A long run of digits can wrap `start`, but more than 8 digits, leading zeros included, are
    // refused just below.
    for (; any_case_hex_digit_value(*p) >= 0; ++p, ++digits)
        start = start * 16 + static_cast<std::uint64_t>(any_case_hex_digit_value(*p));
    if (digits == 0 || digits > 8 || *p != ':')
        return REGION_BAD_START;
    ++p;
    // Decimal bytes, or 0x and hex digits; then K or M.
    std::uint64_t size = 0;
    digits = 0;
    const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (hex)
        p += 2;
    for (;; ++p, ++digits) {
        const int value = hex ? any_case_hex_digit_value(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
        if (value < 0)
            break;
        size = size * (hex ? 16 : 10) + static_cast<std::uint64_t>(value);
        // Checked at each digit, so `size` is at most 2^32 before the next multiplication and
        // cannot wrap 64 bits.
        if (size > ADDRESS_SPACE)
            return REGION_PAST_TOP;
    }
    if (digits == 0)
        return REGION_BAD_SIZE;
    if (*p == 'K' || *p == 'M') {
        // At most 2^32 shifted by 20 gives 2^52, which still fits. 256K becomes 262144.
        size <<= *p == 'K' ? 10 : 20;
        ++p;
    }
    if (*p != '\0' || size == 0)
        return REGION_BAD_SIZE;
    // START has at most 8 digits, so the difference is at least 1. From FFFFFF00, a size of 256
    // just fits and 257 is refused.
    if (size > ADDRESS_SPACE - start)
        return REGION_PAST_TOP;
    region->first = start;
    region->size = size;
    return nullptr;
}

int add_region(region_table* table, const memory_region& region)
{
    if (table->count == REGIONS_MAX)
        return -1;
    table->regions[table->count++] = region;
    return 0;
}

int settle_regions(region_table* table, const char* program)
{
    memory_region* r = table->regions;
    const std::size_t n = table->count;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (r[k].name_length == r[i].name_length &&
                std::memcmp(r[k].name, r[i].name, r[i].name_length) == 0) {
                std::fprintf(stderr, REGION_TWICE, program, region_name(r[i]).text);
                return -1;
            }
    // Few regions: an insertion sort, stable, by start.
    for (std::size_t i = 1; i < n; ++i)
        for (std::size_t k = i; k > 0 && r[k - 1].first > r[k].first; --k) {
            const memory_region moved = r[k];
            r[k] = r[k - 1];
            r[k - 1] = moved;
        }
    for (std::size_t i = 1; i < n; ++i) {
        // Once sorted by start, any overlap shows up between some pair of neighbours, so comparing
        // neighbours is enough.
        if (r[i].first >= region_end(r[i - 1]))
            continue;
        // The shared stretch stops at the lower end, since a region can lie wholly within the one
        // before: 1000-1FFF and 1800-18FF overlap at 1800-18FF.
        const std::uint64_t end =
            region_end(r[i]) < region_end(r[i - 1]) ? region_end(r[i]) : region_end(r[i - 1]);
        char span[40];
        std::snprintf(span, sizeof span, "%08" PRIX64 "-%08" PRIX64, r[i].first, end - 1);
        std::fprintf(stderr, REGION_OVERLAP, program, region_name(r[i - 1]).text, region_name(r[i]).text,
                     span);
        return -1;
    }
    // Sorting may have moved the regions, and find_outside uses this index before any search.
    table->last_hit = 0;
    return 0;
}

bool find_outside(region_table* table, std::uint64_t first, std::uint64_t length, outside_part* part)
{
    const memory_region* r = table->regions;
    const std::uint64_t end = first + length;
    // Most records lie in the region of the record before them.
    const memory_region& hit = r[table->last_hit];
    if (first >= hit.first && end <= region_end(hit))
        return false;
    std::size_t at = first_ending_above(table, first);
    // A record that crosses between two abutting regions fails this test too; the walk below then
    // finds no gap.
    if (at < table->count && r[at].first <= first && end <= region_end(r[at])) {
        table->last_hit = at;
        return false;
    }
    std::uint64_t pos = first;
    bool found = false;
    // Each step either skips to a region's end or measures a gap. With regions 1000-10FF and
    // 1110-11FF, 64 bytes at 10F0 skip to 1100, count the 16 bytes 1100-110F as outside, then skip
    // to the record's end at 1130.
    while (pos < end) {
        if (at < table->count && r[at].first <= pos) {
            pos = region_end(r[at]) < end ? region_end(r[at]) : end;
            ++at;
            continue;
        }
        const std::uint64_t stop = at < table->count && r[at].first < end ? r[at].first : end;
        if (!found) {
            found = true;
            *part = outside_part{pos, stop - 1, 0, 0};
        }
        // `last` moves on with each gap while `bytes` adds up gaps only, so covered bytes between
        // two gaps are not counted.
        part->last = stop - 1;
        part->bytes += stop - pos;
        pos = stop;
    }
    if (!found)
        return false;
    // The nearest region: the one that ends below the first byte outside,
    // or the one that starts above it, whichever is closer.
    const std::size_t above = first_ending_above(table, part->first);
    // UINT64_MAX marks a side with no region, so the other side wins.
    const std::uint64_t to_above = above < table->count ? r[above].first - part->first : UINT64_MAX;
    // Measured to the last byte of the region below, so a byte just past it is 1 away; a tie goes
    // to the region below.
    const std::uint64_t to_below = above > 0 ? part->first - (region_end(r[above - 1]) - 1) : UINT64_MAX;
    part->nearest = to_below <= to_above ? above - 1 : above;
    return true;
}

size_text region_size_text(std::uint64_t bytes)
{
    size_text t;
    // Zero is divisible by every unit, so it is kept out of them and shown as "0 B"; 2048 gives "2
    // KB", 1536 stays "1536 B".
    if (bytes != 0 && bytes % (std::uint64_t{1} << 30) == 0)
        std::snprintf(t.text, sizeof t.text, "%" PRIu64 " GB", bytes >> 30);
    else if (bytes != 0 && bytes % (std::uint64_t{1} << 20) == 0)
        std::snprintf(t.text, sizeof t.text, "%" PRIu64 " MB", bytes >> 20);
    else if (bytes != 0 && bytes % 1024 == 0)
        std::snprintf(t.text, sizeof t.text, "%" PRIu64 " KB", bytes >> 10);
    else
        std::snprintf(t.text, sizeof t.text, "%" PRIu64 " B", bytes);
    return t;
}

void measure_regions(region_table* table, const address_ranges* join)
{
    memory_region* r = table->regions;
    for (std::size_t i = 0; i < table->count; ++i)
        r[i].used = 0;
    range_cursor cursor{};
    address_range range;
    std::size_t at = 0;
    // Both in address order: each range meets the regions from the first
    // that ends above its start.
    while (next_merged_range(join, &cursor, &range)) {
        // Regions passed here end before every later range as well, so `at` never moves back.
        while (at < table->count && region_end(r[at]) <= range.first)
            ++at;
        // `k` runs ahead while `at` stays, because the last region reached may also take bytes of
        // the next range.
        for (std::size_t k = at; k < table->count && r[k].first <= range.last; ++k) {
            const std::uint64_t low = range.first > r[k].first ? range.first : r[k].first;
            // `range.last` is inclusive and region_end is not, hence the -1 here and the +1 below.
            // Range 10F0-110F in region 1000-10FF adds 16.
            const std::uint64_t high = range.last < region_end(r[k]) - 1 ? range.last : region_end(r[k]) - 1;
            r[k].used += high - low + 1;
        }
    }
}

bool writes_into(const range_set* input, const memory_region& region)
{
    // The ranges are disjoint: of those that start in the region or below
    // it, the last reaches furthest.
    const std::uint32_t at = tree_last_at_most(&input->ranges, region_end(region) - 1);
    // No node means that every range starts past the region; a range that ends exactly at the
    // region's first address does not count.
    return at != NO_NODE && input->ranges.nodes[at].end > region.first;
}
