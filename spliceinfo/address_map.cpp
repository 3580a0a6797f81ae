#include "spliceinfo/address_map.h"

#include <cerrno>

namespace {

// The lines of the records that wrote `first` to `last` of a stretch.
void lines_of(const stretch& s, std::uint64_t first, std::uint64_t last, std::uint64_t* first_line,
              std::uint64_t* last_line)
{
    if (!s.regular) {
        *first_line = s.min_line;
        *last_line = s.max_line;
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

void take_line(stretch* s, std::uint64_t line)
{
    s->min_line = line < s->min_line ? line : s->min_line;
    s->max_line = line > s->max_line ? line : s->max_line;
    s->last_line = line;
    ++s->lines;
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
    take_line(s, line);
    return true;
}

// Grows a stretch of the same input at its start, down to `first`: the
// line of each byte is no longer known, only the span of the lines.
// `first` must be above the end of the stretch before it.
bool grow_down(ordered_tree<stretch>* map, std::uint32_t i, std::uint64_t first, int input,
               std::uint64_t line)
{
    stretch* s = &map->nodes[i];
    if (s->input != input)
        return false;
    s->regular = false;
    take_line(s, line);
    tree_rekey(map, i, first);
    return true;
}

std::uint64_t lower(std::uint64_t a, std::uint64_t b)
{
    return a < b ? a : b;
}

std::uint64_t higher(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a : b;
}

// The node at the cursor as a range, and the cursor on to the next node.
// Returns 0 after the last.
template <class Node> int step(const ordered_tree<Node>* map, range_cursor* cursor, address_range* range)
{
    if (!cursor->started) {
        cursor->at = tree_lowest(map);
        cursor->started = 1;
    }
    if (cursor->at == NO_NODE)
        return 0;
    range->first = map->nodes[cursor->at].key;
    range->last = map->nodes[cursor->at].end - 1;
    cursor->at = tree_after(map, cursor->at);
    return 1;
}

} // namespace

void init_address_ranges(address_ranges* ranges)
{
    tree_init(&ranges->stretches);
    ranges->last_grown = NO_NODE;
    ranges->grown_down = false;
}

void free_address_ranges(address_ranges* ranges)
{
    tree_free(&ranges->stretches);
    ranges->last_grown = NO_NODE;
}

int add_record(address_ranges* ranges, std::uint64_t first, std::uint64_t length, int input,
               std::uint64_t line, overlap_part* overlaps, std::size_t* count)
{
    ordered_tree<stretch>* map = &ranges->stretches;
    const std::uint64_t end = first + length;
    *count = 0;
    // The common cases: the record continues the one before it, at rising
    // or at falling addresses, and touches no other stretch, which it
    // might join.
    std::uint32_t& grown = ranges->last_grown;
    if (grown != NO_NODE && !ranges->grown_down && map->nodes[grown].end == first &&
        end < ranges->grown_limit && grow(&map->nodes[grown], length, input, line))
        return 0;
    if (grown != NO_NODE && ranges->grown_down && map->nodes[grown].key == end &&
        first > ranges->grown_limit && grow_down(map, grown, first, input, line))
        return 0;

    std::uint32_t it = tree_first_above(map, first);
    const std::uint32_t before_first = tree_before(map, it);
    if (before_first != NO_NODE && map->nodes[before_first].end > first)
        it = before_first;
    std::uint64_t at = first;
    grown = NO_NODE;
    ranges->grown_down = false;
    while (at < end) {
        if (it != NO_NODE && map->nodes[it].key <= at) {
            // Written before: [at, min(end, it.end)).
            const stretch& s = map->nodes[it];
            const std::uint64_t part_end = lower(end, s.end);
            if (*count < OVERLAPS_MAX) {
                overlap_part part{at, part_end - 1, s.input, 0, 0};
                lines_of(s, at, part_end - 1, &part.earlier_first_line, &part.earlier_last_line);
                overlaps[(*count)++] = part;
            }
            at = part_end;
            it = tree_after(map, it);
            continue;
        }
        // Not written yet: up to the next stretch or the record's end. The
        // gap joins the stretch before it, the one after it, or both.
        const std::uint64_t gap_end = it != NO_NODE ? lower(end, map->nodes[it].key) : end;
        const std::uint32_t before = tree_before(map, it);
        const bool joins_before =
            before != NO_NODE && map->nodes[before].end == at && map->nodes[before].input == input;
        const bool joins_after =
            it != NO_NODE && map->nodes[it].key == gap_end && map->nodes[it].input == input;
        if (joins_before && joins_after) {
            // The part of the record over the stretch after the gap is
            // named by that stretch's lines, before the two become one.
            stretch& low = map->nodes[before];
            const stretch high = map->nodes[it];
            const std::uint64_t part_end = lower(end, high.end);
            if (part_end > gap_end && *count < OVERLAPS_MAX) {
                overlap_part part{gap_end, part_end - 1, high.input, 0, 0};
                lines_of(high, gap_end, part_end - 1, &part.earlier_first_line, &part.earlier_last_line);
                overlaps[(*count)++] = part;
            }
            low.regular = false;
            low.end = high.end;
            low.lines += high.lines;
            take_line(&low, line);
            low.min_line = lower(low.min_line, high.min_line);
            low.max_line = higher(low.max_line, high.max_line);
            low.last_line = line;
            tree_erase(map, high.key);
            grown = NO_NODE;
            it = tree_after(map, before);
            at = part_end > gap_end ? part_end : gap_end;
            continue;
        }
        if (joins_before && at == first) {
            grow(&map->nodes[before], gap_end - at, input, line);
            grown = before;
        } else if (joins_before) {
            stretch& low = map->nodes[before];
            low.regular = false;
            low.end = gap_end;
            take_line(&low, line);
            grown = NO_NODE;
        } else if (joins_after) {
            grow_down(map, it, at, input, line);
            grown = it;
            ranges->grown_down = at == first && gap_end == end;
        } else {
            const stretch s{at, gap_end, line, end, 0, 1, line, line, line, input, true, false, NO_NODE};
            grown = tree_insert(map, s);
            if (grown == NO_NODE)
                return ENOMEM;
        }
        at = gap_end;
    }
    // Only a stretch that ends with the record may grow with the next one,
    // or one that starts with it, downwards.
    if (grown != NO_NODE && !ranges->grown_down && map->nodes[grown].end != end)
        grown = NO_NODE;
    if (grown != NO_NODE && ranges->grown_down && map->nodes[grown].key != first)
        grown = NO_NODE;
    if (grown != NO_NODE && !ranges->grown_down) {
        const std::uint32_t next = tree_after(map, grown);
        ranges->grown_limit = next != NO_NODE ? map->nodes[next].key : UINT64_MAX;
    } else if (grown != NO_NODE) {
        const std::uint32_t before = tree_before(map, grown);
        ranges->grown_limit = before != NO_NODE ? map->nodes[before].end : 0;
    }
    return 0;
}

int next_merged_range(const address_ranges* ranges, range_cursor* cursor, address_range* range)
{
    const ordered_tree<stretch>* map = &ranges->stretches;
    if (!step(map, cursor, range))
        return 0;
    while (cursor->at != NO_NODE && map->nodes[cursor->at].key == range->last + 1) {
        range->last = map->nodes[cursor->at].end - 1;
        cursor->at = tree_after(map, cursor->at);
    }
    return 1;
}

std::uint64_t written_bytes(const address_ranges* ranges)
{
    std::uint64_t total = 0;
    range_cursor cursor{};
    address_range r;
    while (next_merged_range(ranges, &cursor, &r))
        total += r.last - r.first + 1;
    return total;
}

void init_range_set(range_set* set)
{
    tree_init(&set->ranges);
    set->last_grown = NO_NODE;
}

void free_range_set(range_set* set)
{
    tree_free(&set->ranges);
    set->last_grown = NO_NODE;
}

int add_range(range_set* set, std::uint64_t first, std::uint64_t length)
{
    ordered_tree<range_node>* map = &set->ranges;
    std::uint64_t end = first + length;
    std::uint32_t& grown = set->last_grown;
    if (grown != NO_NODE && map->nodes[grown].end == first && end < set->grown_limit) {
        map->nodes[grown].end = end;
        return 0;
    }
    // Every range that touches the new one is merged into the last of
    // them, the last that starts at or before the new one's end. The
    // ranges held touch no other, so those before it that touch follow it
    // one by one, downwards.
    const std::uint32_t it = tree_last_at_most(map, end);
    if (it == NO_NODE || map->nodes[it].end < first) {
        grown = tree_insert(map, range_node{first, end, NO_NODE});
        if (grown == NO_NODE)
            return ENOMEM;
        const std::uint32_t next = tree_after(map, grown);
        set->grown_limit = next != NO_NODE ? map->nodes[next].key : UINT64_MAX;
        return 0;
    }
    std::uint64_t low = first;
    for (std::uint32_t b = tree_before(map, it); b != NO_NODE && map->nodes[b].end >= first;
         b = tree_before(map, it)) {
        const std::uint64_t key = map->nodes[b].key;
        low = lower(low, key);
        tree_erase(map, key);
    }
    range_node& r = map->nodes[it];
    r.end = higher(r.end, end);
    if (low < r.key)
        tree_rekey(map, it, low);
    grown = it;
    const std::uint32_t next = tree_after(map, grown);
    set->grown_limit = next != NO_NODE ? map->nodes[next].key : UINT64_MAX;
    return 0;
}

int next_range(const range_set* set, range_cursor* cursor, address_range* range)
{
    return step(&set->ranges, cursor, range);
}
