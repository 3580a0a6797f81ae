#pragma once
// Reads one input as splicer reads it, line by line with its rules (the
// s_record library's join rules), and fills the join model: the first input
// from its first line, a later one from its second, each up to its first
// line that begins "S7"; the rest is read too, to tell what splicer leaves
// out. The text comes block by block, from a file (scan_input) or from
// splicer as it copies (start_scan, scan_text, finish_scan).

#include <cstdint>
#include <cstdio>

#include "s_record/join_rules.h"
#include "spliceinfo/address_map.h"
#include "spliceinfo/join_model.h"
#include "spliceinfo/record_batch.h"

// A line longer than this is no record (the longest is 514 characters); of
// such a line only the start is kept, to judge it by.
constexpr std::size_t LINE_HOLD = 1024;

// The pieces after a CR in a later input's first line, which splicer drops
// whole: a file with CR line ends, or records run on after a CR, loses
// every record there with it.
struct after_cr_pieces {
    bool after_cr; // a CR has been seen: the piece being read follows one
    bool stopped;  // a piece that begins "S7": splicer would stop there
    char text[LINE_HOLD];
    std::size_t held;
    std::size_t length;
    std::uint64_t data_records;
    std::uint64_t data_bytes;
};

// The scan of one input; its members are the scan's own. Value-initialise
// it, then start_scan.
struct input_scan {
    join_model* model;
    int input;
    bool later;
    join_line_end* state;      // what splicer has written of the join so far
    input_summary* in;         // its `lines` is the number of the line being read
    std::uint64_t last_marked; // the last line that is neither blank nor dropped
    std::uint64_t blank_first; // blank lines waiting: an ELF's are part of its run
    std::uint64_t blank_last;
    std::uint64_t last_data_line;   // the last kept data record's line, for overlap runs
    std::uint64_t first_after_data; // the first data record after the S7 line
    std::uint64_t kept_lines;
    bool narrow_noted;
    after_cr_pieces pieces; // of the first line of a later input
    int out_of_memory;      // ENOMEM once an entry or a range could not be kept
    overlap_part overlaps[OVERLAPS_MAX];
    record_batch pending;
    // A line that crosses a block's edge, or is too long to hold whole:
    // `length` counts its characters so far (0 for none held), `held` those
    // in `hold`.
    char hold[LINE_HOLD];
    std::size_t held;
    std::size_t length;
    char last_byte;

    ~input_scan()
    {
        free_record_batch(&pending);
    }
};

// Starts the scan of input `input` of the model; `later` for every input
// but the first. `state` carries from one input to the next.
void start_scan(input_scan* scan, join_model* model, int input, bool later, join_line_end* state);

// Scans `n` more characters of the input. Returns 0, or ENOMEM when the
// model could not hold what the input holds: the scan then takes no more,
// and the model is not whole.
int scan_text(input_scan* scan, const char* text, std::size_t n);

// Ends the scan: `failure` is 0 at the input's end, or the errno value of
// a failed read (the lines read whole are kept, the rest is not judged).
// Returns 0, `failure`, or ENOMEM.
int finish_scan(input_scan* scan, int failure);

// The whole scan of a stream, read in blocks of IO_BLOCK_SIZE bytes into
// `block`. Returns what finish_scan returns.
int scan_input(std::FILE* in, join_model* model, int input, bool later, char* block, join_line_end* state);
