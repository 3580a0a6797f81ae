#pragma once
// Where the kept data records write: disjoint stretches of addresses, each
// with the input and lines of the records that wrote it first. A record
// that touches a stretch of its input, on either side, joins it, so the
// entries grow with the ranges written, in whatever order the records
// come. Records that follow each other line after line at rising
// addresses and of one length (the first and the last may be shorter)
// keep the line of each byte known exactly; of any other stretch the
// span of its lines is known.

#include <cstddef>
#include <cstdint>

#include "spliceinfo/ordered_tree.h"

struct stretch {
    std::uint64_t key;        // the first address
    std::uint64_t end;        // one past the last address
    std::uint64_t first_line; // the line of the record that wrote the first address
    std::uint64_t head_end;   // one past the first record's last address
    std::uint64_t length;     // the length of the records after the first; 0 until known
    std::uint64_t lines;      // the records in the stretch
    std::uint64_t last_line;  // the line of the last record
    std::uint64_t min_line;   // the lowest and the highest line of its records
    std::uint64_t max_line;
    int input;
    bool regular;       // the lines of the records follow the rule above
    bool closed;        // a shorter record ended the stretch
    std::uint32_t next; // the chain of erased nodes
};

// A part of a new record that an earlier one wrote already.
struct overlap_part {
    std::uint64_t first;
    std::uint64_t last;
    int earlier_input;
    std::uint64_t earlier_first_line;
    std::uint64_t earlier_last_line;
};

struct address_ranges {
    ordered_tree<stretch> stretches;
    std::uint32_t last_grown; // the stretch the last record grew, or NO_NODE
    bool grown_down;          // it grew at its start, downwards
    // How far it may grow without a lookup: the next stretch's start, or
    // downwards the end of the one before.
    std::uint64_t grown_limit;
};

void init_address_ranges(address_ranges* ranges);
void free_address_ranges(address_ranges* ranges);

// The most overlap parts one record can have: one a byte, and a record
// holds fewer than 256 data bytes.
constexpr std::size_t OVERLAPS_MAX = 256;

// Adds a record of `length` bytes (1 to OVERLAPS_MAX) at `first` from
// `line` of `input`. The parts that earlier records wrote go to
// overlaps[0 .. *count), in address order; only the rest is added.
// Returns 0, or ENOMEM when no memory could be had for it: what it adds is
// then not known.
int add_record(address_ranges* ranges, std::uint64_t first, std::uint64_t length, int input,
               std::uint64_t line, overlap_part* overlaps, std::size_t* count);

// A range of addresses written, for the listings.
struct address_range {
    std::uint64_t first;
    std::uint64_t last;
};

// Where a walk through the ranges is; zero to start at the lowest.
struct range_cursor {
    std::uint32_t at;
    int started;
};

// The addresses written, touching stretches merged, in address order:
// each call gives the next range and returns 1, or returns 0 after the last.
int next_merged_range(const address_ranges* ranges, range_cursor* cursor, address_range* range);

// The number of addresses written.
std::uint64_t written_bytes(const address_ranges* ranges);

// The addresses one input writes: first address to one past the last,
// touching ranges merged as they come.
struct range_node {
    std::uint64_t key; // the first address
    std::uint64_t end;
    std::uint32_t next; // the chain of erased nodes
};

struct range_set {
    ordered_tree<range_node> ranges;
    std::uint32_t last_grown;  // the range the last one grew, or NO_NODE
    std::uint64_t grown_limit; // the start of the range after it
};

void init_range_set(range_set* set);
void free_range_set(range_set* set);

// Returns 0, or ENOMEM when no memory could be had.
int add_range(range_set* set, std::uint64_t first, std::uint64_t length);

// The ranges in address order, as next_merged_range gives them.
int next_range(const range_set* set, range_cursor* cursor, address_range* range);
