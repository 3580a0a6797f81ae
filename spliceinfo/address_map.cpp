#include "address_map.h"

#include <algorithm>

namespace {

// The lines of the records that wrote `first` to `last` of a stretch that
// starts at `start`.
void lines_of(std::uint64_t start, const stretch& s, std::uint64_t first, std::uint64_t last,
              std::uint64_t* first_line, std::uint64_t* last_line)
{
    (void)start;
    if (!s.regular) {
        *first_line = s.first_line;
        *last_line = s.last_line;
        return;
    }
    auto line_at = [&s](std::uint64_t address) {
        if (address < s.head_end || s.length == 0)
            return s.first_line;
        return s.first_line + 1 + (address - s.head_end) / s.length;
    };
    *first_line = line_at(first);
    *last_line = line_at(last);
}

// Grows a stretch that ends where the new record starts, when it is of the
// same input; keeps track of whether its lines still follow the rule.
bool grow(stretch* s, std::uint64_t length, int input, std::uint64_t line)
{
    if (s->input != input)
        return false;
    if (s->regular && !s->closed && line == s->last_line + 1) {
        if (s->lines == 1)
            s->length = length;
        else if (length < s->length)
            s->closed = true;
        else if (length > s->length)
            s->regular = false;
    } else {
        s->regular = false;
    }
    s->end += length;
    s->last_line = line;
    ++s->lines;
    return true;
}

} // namespace

void init_address_ranges(address_ranges* ranges)
{
    ranges->stretches.clear();
    ranges->last_grown = ranges->stretches.end();
}

void add_record(address_ranges* ranges, std::uint64_t first, std::uint64_t length, int input,
                std::uint64_t line, std::vector<overlap_part>* overlaps)
{
    address_map& map = ranges->stretches;
    const std::uint64_t end = first + length;
    // The common case: the record continues the one before it.
    auto& grown = ranges->last_grown;
    if (grown != map.end() && grown->second.end == first) {
        auto next = std::next(grown);
        if ((next == map.end() || next->first >= end) && grow(&grown->second, length, input, line))
            return;
    }

    auto it = map.upper_bound(first);
    if (it != map.begin() && std::prev(it)->second.end > first)
        --it;
    std::uint64_t at = first;
    grown = map.end();
    while (at < end) {
        if (it != map.end() && it->first <= at) {
            // Written before: [at, min(end, it.end)).
            const std::uint64_t part_end = std::min(end, it->second.end);
            overlap_part part{at, part_end - 1, it->second.input, 0, 0};
            lines_of(it->first, it->second, at, part_end - 1, &part.earlier_first_line,
                     &part.earlier_last_line);
            overlaps->push_back(part);
            at = part_end;
            ++it;
            continue;
        }
        // Not written yet: up to the next stretch or the record's end.
        const std::uint64_t gap_end = it != map.end() ? std::min(end, it->first) : end;
        auto before = it != map.begin() ? std::prev(it) : map.end();
        if (before != map.end() && before->second.end == at && at == first &&
            grow(&before->second, gap_end - at, input, line)) {
            grown = before;
        } else {
            stretch s{gap_end, input, line, end, 0, 1, line, true, false};
            grown = map.emplace_hint(it, at, s);
        }
        at = gap_end;
    }
    // Only a stretch that ends with the record may grow with the next one.
    if (grown != map.end() && grown->second.end != end)
        grown = map.end();
}

std::vector<address_range> merged_ranges(const address_ranges* ranges)
{
    std::vector<address_range> merged;
    for (const auto& [start, s] : ranges->stretches) {
        if (!merged.empty() && merged.back().last + 1 == start)
            merged.back().last = s.end - 1;
        else
            merged.push_back({start, s.end - 1});
    }
    return merged;
}

std::uint64_t total_bytes(const std::vector<address_range>& ranges)
{
    std::uint64_t total = 0;
    for (const address_range& r : ranges)
        total += r.last - r.first + 1;
    return total;
}

void init_range_set(range_set* set)
{
    set->ranges.clear();
    set->last_grown = set->ranges.end();
}

void add_range(range_set* set, std::uint64_t first, std::uint64_t length)
{
    auto& map = set->ranges;
    std::uint64_t end = first + length;
    auto& grown = set->last_grown;
    if (grown != map.end() && grown->second == first) {
        auto next = std::next(grown);
        if (next == map.end() || next->first > end) {
            grown->second = end;
            return;
        }
    }
    // Every range that touches the new one is merged into it.
    auto it = map.upper_bound(first);
    if (it != map.begin() && std::prev(it)->second >= first)
        --it;
    while (it != map.end() && it->first <= end) {
        first = std::min(first, it->first);
        end = std::max(end, it->second);
        it = map.erase(it);
    }
    grown = map.emplace_hint(it, first, end);
}

std::vector<address_range> ranges_of(const range_set* set)
{
    std::vector<address_range> ranges;
    for (const auto& [first, end] : set->ranges)
        ranges.push_back({first, end - 1});
    return ranges;
}
