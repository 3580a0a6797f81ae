#pragma once
// Where the kept data records write: disjoint stretches of addresses, each
// with the input and lines of the records that wrote it first. Records
// that follow each other in one input, line after line, at rising
// addresses and of one length (the first and the last may be shorter) make
// one stretch, so a file written in order costs one entry however large it
// is, and the line of any of its bytes is still known exactly.

#include <cstdint>
#include <map>
#include <vector>

struct stretch {
    std::uint64_t end; // one past the last address
    int input;
    std::uint64_t first_line; // the line of the record that wrote the first address
    std::uint64_t head_end;   // one past the first record's last address
    std::uint64_t length;     // the length of the records after the first; 0 until known
    std::uint64_t lines;      // the records in the stretch
    std::uint64_t last_line;  // the line of the last record
    bool regular;             // the lines of the records follow the rule above
    bool closed;              // a shorter record ended the stretch
};

// Keyed by the first address.
using address_map = std::map<std::uint64_t, stretch>;

// A part of a new record that an earlier one wrote already.
struct overlap_part {
    std::uint64_t first;
    std::uint64_t last;
    int earlier_input;
    std::uint64_t earlier_first_line;
    std::uint64_t earlier_last_line;
};

struct address_ranges {
    address_map stretches;
    address_map::iterator last_grown; // the stretch the last record grew, or end
};

void init_address_ranges(address_ranges* ranges);

// Adds a record of `length` bytes (not 0) at `first` from `line` of
// `input`. The parts that earlier records wrote go to *overlaps, in address
// order; only the rest is added.
void add_record(address_ranges* ranges, std::uint64_t first, std::uint64_t length, int input,
                std::uint64_t line, std::vector<overlap_part>* overlaps);

// A range of addresses written, for the listings.
struct address_range {
    std::uint64_t first;
    std::uint64_t last;
};

// The addresses written, touching stretches merged, in address order.
std::vector<address_range> merged_ranges(const address_ranges* ranges);

// The addresses one input writes: first address to one past the last,
// touching ranges merged as they come.
struct range_set {
    std::map<std::uint64_t, std::uint64_t> ranges;
    std::map<std::uint64_t, std::uint64_t>::iterator last_grown;
};

void init_range_set(range_set* set);
void add_range(range_set* set, std::uint64_t first, std::uint64_t length);
std::vector<address_range> ranges_of(const range_set* set);

// The number of addresses written.
std::uint64_t total_bytes(const std::vector<address_range>& ranges);
