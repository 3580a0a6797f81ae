#include "tableinfo/text_positions.h"

#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"

namespace {

constexpr int WALK_DONE = -1;
static_assert(WALK_LEAD_WORD == 0, "a zeroed walk is due at the lead word");

// The walk is due at `cursor` from now; its place is taken at once when
// that byte is among those of this run.
void due_at(following_walk* w, std::uint32_t cursor)
{
    w->cursor = cursor;
    w->due_known = 0;
}

// Takes the place of the item due when its byte is one of the run's.
void take_due_place(text_positions* p, std::uint32_t first_byte, std::uint32_t count, std::uint64_t offset,
                    std::uint64_t stride)
{
    following_walk* w = &p->walk;
    if (w->due_known || w->cursor < first_byte ||
        std::uint64_t{w->cursor} >= std::uint64_t{first_byte} + count)
        return;
    w->due = place_now(p, offset + std::uint64_t{w->cursor - first_byte} * stride);
    w->due_known = 1;
}

// Passes every item that the `available` bytes hold whole, as the walk of
// section_walk.cpp passes them, with its tests against the byte count:
// it stops at the first item they do not hold.
void follow(text_positions* p, const unsigned char* image, std::uint32_t available, std::uint32_t first_byte,
            std::uint32_t count, std::uint64_t offset, std::uint64_t stride)
{
    following_walk* w = &p->walk;
    for (;;) {
        take_due_place(p, first_byte, count, offset, stride);
        std::uint32_t cursor = w->cursor;
        int status = STATUS_OK;
        switch (w->item) {
        case WALK_LEAD_WORD:
            read_word32(image, available, &cursor, &status);
            if (status != STATUS_OK)
                return;
            w->item = WALK_COUNT_WORD;
            break;
        case WALK_COUNT_WORD:
            w->count = read_word32(image, available, &cursor, &status);
            if (status != STATUS_OK)
                return;
            if (w->count == 0) {
                w->item = WALK_DONE;
                return;
            }
            w->item = WALK_COMPANION_WORD;
            break;
        case WALK_COMPANION_WORD:
            read_word32(image, available, &cursor, &status);
            if (status != STATUS_OK)
                return;
            w->item = WALK_PAYLOAD;
            break;
        case WALK_PAYLOAD: {
            // Its words pass one by one while a byte lies after each, so
            // all pass exactly when one lies after the last; none is no test.
            const std::uint32_t whole_span = w->count & ~std::uint32_t{3};
            if (whole_span != 0 && std::uint64_t{cursor} + whole_span >= available)
                return;
            cursor += whole_span;
            w->item = (w->count & 3) != 0 ? WALK_TAIL_WORD : WALK_COUNT_WORD;
            break;
        }
        case WALK_TAIL_WORD:
            // swap_tail_word's test: tail length + 1 bytes left.
            if (std::uint64_t{cursor} + (w->count & 3) >= available)
                return;
            cursor += 4;
            w->item = WALK_COUNT_WORD;
            break;
        default: return;
        }
        due_at(w, cursor);
    }
}

} // namespace

text_place place_now(const text_positions* p, std::uint64_t offset)
{
    text_place place;
    place.line = p->line_feeds + 1;
    place.column = p->line_feeds != 0 ? offset - p->last_feed : offset + 1;
    return place;
}

void add_line_feed(text_positions* p, std::uint64_t offset)
{
    ++p->line_feeds;
    p->last_feed = offset;
}

void add_pairs(text_positions* p, const unsigned char* image, std::uint32_t first_byte, std::uint32_t count,
               std::uint64_t offset, std::uint64_t stride)
{
    if (count == 1)
        stride = 0;
    p->bytes = first_byte + count;
    text_place last = place_now(p, offset + std::uint64_t{count - 1} * stride);
    p->after_pairs = text_place{last.line, last.column + 2};
    follow(p, image, p->bytes, first_byte, count, offset, stride);
}

void set_text_end(text_positions* p, std::uint64_t offset)
{
    p->end = place_now(p, offset);
}

text_place place_of_break(const text_positions* p, std::uint32_t index, std::uint32_t bytes)
{
    if (bytes == 0)
        return p->end;
    if (index >= bytes || !p->walk.due_known || p->walk.cursor != index)
        return p->after_pairs;
    return p->walk.due;
}
