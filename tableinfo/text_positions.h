#pragma once
// Where in the text each byte of the image was read, and where its lines
// start: kept as runs of evenly spaced pairs, repeated at an even distance
// (a line of pairs, line after line), and runs of evenly spaced line feeds,
// so that a text in the writer's layout, with LF or CR LF line ends, needs
// one run of each whatever its size.

#include <cstddef>
#include <cstdint>

struct pair_run {
    std::uint32_t first_byte;
    std::uint32_t count;   // bytes in one repeat
    std::uint64_t offset;  // of the first byte's high digit
    std::uint64_t stride;  // characters from one high digit to the next; 0 while count is 1
    std::uint32_t repeats; // the run again and again, `period` characters on
    std::uint64_t period;
};

struct line_feed_run {
    std::uint64_t offset; // of the first line feed
    std::uint64_t step;   // 0 while count is 1
    std::uint64_t count;
    std::uint64_t before; // line feeds in the runs before this one
};

struct text_positions {
    pair_run* pairs;
    std::size_t pair_runs;
    std::size_t pair_capacity;
    line_feed_run* feeds;
    std::size_t feed_runs;
    std::size_t feed_capacity;
    std::uint64_t text_length;
};

struct text_place {
    std::uint64_t line;   // from 1
    std::uint64_t column; // from 1, in characters
};

// Records `count` bytes from `first_byte` read at offset, offset + stride...
// Returns 0 when no memory can be had.
int add_pairs(text_positions* p, std::uint32_t first_byte, std::uint32_t count, std::uint64_t offset,
              std::uint64_t stride);

// Records a line feed at `offset`; line feeds come in rising order.
int add_line_feed(text_positions* p, std::uint64_t offset);

// The line and column of a character offset.
text_place place_of_offset(const text_positions* p, std::uint64_t offset);

// Where byte `index` was read (its high digit); for an index at or past the
// byte count (`bytes`), just after the last pair, or where the text ends
// when there is none.
text_place place_of_byte(const text_positions* p, std::uint32_t index, std::uint32_t bytes);

// The offset of the high digit of byte `index`, which must have been read.
std::uint64_t offset_of_byte(const text_positions* p, std::uint32_t index);

void free_positions(text_positions* p);
