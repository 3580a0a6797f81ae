#include "tableinfo/text_positions.h"

#include <cstdlib>

#include "common/growing_array.h"

int add_pairs(text_positions* p, std::uint32_t first_byte, std::uint32_t count, std::uint64_t offset,
              std::uint64_t stride)
{
    if (count == 1)
        stride = 0;
    if (p->pair_runs != 0) {
        pair_run* last = &p->pairs[p->pair_runs - 1];
        if (last->repeats == 1 && last->first_byte + last->count == first_byte) {
            std::uint64_t step = last->count == 1 ? offset - last->offset : last->stride;
            if (offset == last->offset + last->count * step && (count == 1 || stride == step)) {
                last->stride = step;
                last->count += count;
                return 1;
            }
        }
    }
    // The last run ends here; it is one more repeat of the run before it
    // when it has the same shape at the same distance.
    if (p->pair_runs >= 2) {
        pair_run* before = &p->pairs[p->pair_runs - 2];
        const pair_run* last = &p->pairs[p->pair_runs - 1];
        const std::uint64_t period = before->repeats == 1 ? last->offset - before->offset : before->period;
        if (last->repeats == 1 && before->count == last->count && before->stride == last->stride &&
            std::uint64_t{before->first_byte} + std::uint64_t{before->count} * before->repeats ==
                last->first_byte &&
            last->offset == before->offset + before->repeats * period) {
            before->period = period;
            ++before->repeats;
            --p->pair_runs;
        }
    }
    if (!make_room(&p->pairs, &p->pair_capacity, p->pair_runs, 64))
        return 0;
    p->pairs[p->pair_runs++] = pair_run{first_byte, count, offset, stride, 1, 0};
    return 1;
}

int add_line_feed(text_positions* p, std::uint64_t offset)
{
    if (p->feed_runs != 0) {
        line_feed_run* last = &p->feeds[p->feed_runs - 1];
        std::uint64_t step = last->count == 1 ? offset - last->offset : last->step;
        if (offset == last->offset + last->count * step) {
            last->step = step;
            ++last->count;
            return 1;
        }
    }
    if (!make_room(&p->feeds, &p->feed_capacity, p->feed_runs, 64))
        return 0;
    std::uint64_t before = 0;
    if (p->feed_runs != 0)
        before = p->feeds[p->feed_runs - 1].before + p->feeds[p->feed_runs - 1].count;
    p->feeds[p->feed_runs++] = line_feed_run{offset, 0, 1, before};
    return 1;
}

text_place place_of_offset(const text_positions* p, std::uint64_t offset)
{
    // The last run that starts before the offset holds the last line feed
    // before it, if any does.
    std::size_t low = 0, high = p->feed_runs;
    while (low < high) {
        std::size_t mid = low + (high - low) / 2;
        if (p->feeds[mid].offset < offset)
            low = mid + 1;
        else
            high = mid;
    }
    std::uint64_t lines = 0;
    std::uint64_t last_feed = 0;
    int seen = 0;
    if (low != 0) {
        const line_feed_run& run = p->feeds[low - 1];
        std::uint64_t before = run.step == 0 ? 1 : (offset - run.offset - 1) / run.step + 1;
        if (before > run.count)
            before = run.count;
        last_feed = run.offset + (before - 1) * run.step;
        seen = 1;
        lines = run.before + before;
    }
    text_place place;
    place.line = lines + 1;
    place.column = seen ? offset - last_feed : offset + 1;
    return place;
}

text_place place_of_byte(const text_positions* p, std::uint32_t index, std::uint32_t bytes)
{
    if (p->pair_runs == 0)
        return place_of_offset(p, p->text_length);
    if (index >= bytes)
        return place_of_offset(p, offset_of_byte(p, bytes - 1) + 2);
    return place_of_offset(p, offset_of_byte(p, index));
}

std::uint64_t offset_of_byte(const text_positions* p, std::uint32_t index)
{
    std::size_t low = 0, high = p->pair_runs;
    while (high - low > 1) {
        std::size_t mid = low + (high - low) / 2;
        if (p->pairs[mid].first_byte <= index)
            low = mid;
        else
            high = mid;
    }
    const pair_run& run = p->pairs[low];
    const std::uint32_t within = index - run.first_byte;
    return run.offset + std::uint64_t{within / run.count} * run.period +
           std::uint64_t{within % run.count} * run.stride;
}

void free_positions(text_positions* p)
{
    std::free(p->pairs);
    std::free(p->feeds);
    p->pairs = nullptr;
    p->feeds = nullptr;
}
