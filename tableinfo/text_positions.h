#pragma once
// Where in the text the listing's places lie, taken as the reader passes
// them, so that the memory they need does not grow with the text: the
// line and column of each character told (the reader tells in the order of
// the text, counting the lines as it goes), and where the section table
// breaks, found by a walk that follows the reader over the bytes read so
// far. That walk stops at the item its bytes do not yet hold; once the
// reader has ended it stands where the walk of the whole image breaks, and
// the place of that item's first byte was taken when its pair was read.

#include <cstdint>

struct text_place {
    std::uint64_t line;   // from 1
    std::uint64_t column; // from 1, in characters
};

// The walk that follows the reader: the item it waits for and its state,
// in the terms of section_walk.h.
struct following_walk {
    int item;             // WALK_*, or -1 once the count word 0 has been read
    std::uint32_t cursor; // where the item due starts
    std::uint32_t count;  // the section's count word
    text_place due;       // the place of the byte at `cursor`, once read
    int due_known;
};

// Zeroed, it stands before the text, the walk due at the lead word.
struct text_positions {
    std::uint64_t line_feeds; // told so far
    std::uint64_t last_feed;  // the offset of the last of them
    following_walk walk;
    std::uint32_t bytes;    // taken so far
    text_place after_pairs; // just after the last pair's two digits
    text_place end;         // where the text ends, once told
};

// The place of a character at `offset`, which lies after every line feed
// told so far.
text_place place_now(const text_positions* p, std::uint64_t offset);

// A line feed at `offset`, after everything told before.
void add_line_feed(text_positions* p, std::uint64_t offset);

// `count` bytes from `first_byte`, read at offset, offset + stride ...,
// with no line feed among them; `image` holds every byte read so far.
void add_pairs(text_positions* p, const unsigned char* image, std::uint32_t first_byte, std::uint32_t count,
               std::uint64_t offset, std::uint64_t stride);

// The end of the text, at `offset`.
void set_text_end(text_positions* p, std::uint64_t offset);

// The place of the item that starts at byte `index` where the walk of the
// whole image of `bytes` bytes stops: its first byte's high digit; for an
// index at or past the byte count, just after the last pair, or where the
// text ends when there is none.
text_place place_of_break(const text_positions* p, std::uint32_t index, std::uint32_t bytes);
