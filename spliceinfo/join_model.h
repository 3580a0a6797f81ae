#pragma once
// What spliceinfo learns of a join: each input as splicer takes it, the
// addresses the kept data records write, and the problems and notes, each
// tied to an input and its lines. Filled line by line by the scan, read by
// the listings.

#include <cstddef>
#include <cstdint>

#include "spliceinfo/address_map.h"
#include "spliceinfo/entry_kinds.h"
#include "spliceinfo/region_table.h"

// What a later input's first line is; splicer drops it unread.
enum first_line_kind {
    FIRST_LINE_KEPT,   // the first input: its first line is copied
    FIRST_LINE_NONE,   // an empty input
    FIRST_LINE_HEADER, // an S0 record
    FIRST_LINE_DATA,   // an S1, S2 or S3 record
    FIRST_LINE_BLANK,
    FIRST_LINE_OTHER,
};

// The most data bytes a record holds: a byte count of FF less a 2-byte
// address and the checksum.
constexpr std::size_t RECORD_DATA_MAX = 252;

struct input_summary {
    const char* name; // as given, or "standard input"; not copied
    int position;     // its place among the names, from 1
    bool read;        // opened and read to its end
    int error_number; // why it was not opened or not read to its end; 0 when it was
    bool opened;      // false: nothing of it was read
    std::uint64_t lines;
    bool has_header;
    unsigned char header[RECORD_DATA_MAX]; // the S0 record's data bytes
    std::size_t header_bytes;
    first_line_kind first_line;
    int first_line_type; // FIRST_LINE_DATA: the record type
    std::uint64_t first_line_address;
    std::uint64_t first_line_bytes;
    // Data records in the dropped first line after a CR, and their bytes.
    std::uint64_t first_line_lost_records;
    std::uint64_t first_line_lost_bytes;
    range_set ranges;
    std::uint64_t records[10]; // kept records by type
    bool stopped;
    std::uint64_t stop_line;
    bool stop_address_known;
    std::uint64_t stop_address;
    std::uint64_t after_lines;
    std::uint64_t after_data_records;
    std::uint64_t after_bytes;
    // Entries shown one by one per kind, before the rest is summed up.
    std::uint64_t shown[KIND_COUNT];
    // Where the last entry of each kind is, for runs; -1 for none.
    long last_entry[KIND_COUNT];
    long intel_hex_entry; // the not-a-record entry of its Intel HEX lines; -1 for none
};

// The join's start as a loader takes it: that of the first termination
// record (S7, S8 or S9) of the joined file. splicer stops each input at its
// S7 line, so that record is an input's S8 or S9 that splicer copies, or
// else splicer's closing S7, whose start is 0.
struct join_start {
    bool from_input; // false: splicer's closing S7
    int input;
    std::uint64_t line;
    int type;
    std::uint64_t address;
};

// The inputs and entries are arrays that double as they fill, so that the
// memory grows with the number of inputs and ranges, not with their size:
// of one kind in one input at most ENTRIES_SHOWN entries and a summary.
struct join_model {
    input_summary* inputs;
    std::size_t input_count;
    std::size_t input_room;
    address_ranges addresses;
    std::uint64_t data_records; // kept data records of every input
    std::uint64_t data_bytes;
    entry* entries; // in the order found; problems and notes mixed
    std::size_t entry_count;
    std::size_t entry_room;
    region_table* regions; // --region's, or null: then no byte is outside
    join_start start;      // set by the scan at the first S8 or S9 it keeps
};

void init_join_model(join_model* model);
void free_join_model(join_model* model);

// A new input at the end of the list, the `position`th name, which must
// outlive the model. Returns its index, or -1 when no memory can be had.
int add_input(join_model* model, const char* name, int position);

// Records an entry on `line` of `input`, or lengthens the run it continues.
// `continues` says whether the line follows the run's last line, blank
// lines between allowed; the scan knows that. Returns 0, or ENOMEM when no
// memory can be had for a new entry. The lines of an input that read as
// Intel HEX records are one entry, however they lie, not part of a run of
// other lines that are no records.
int add_entry(join_model* model, entry_kind kind, int input, std::uint64_t line, bool continues,
              const entry_fields& fields);

// Whether a line that is no S-record reads as an Intel HEX record: ":",
// then pairs of hex digits, a byte count, a 2-byte address, a record type
// 00 to 05, the data the count says and a checksum. `length` may be larger
// than the characters held (`held`).
bool reads_as_intel_hex(const char* text, std::size_t held, std::size_t length);

// The last entry of a kind and input, or null.
entry* last_entry(join_model* model, entry_kind kind, int input);

// Settles what can only be known at the end: a termination record with
// no data record after it in the join is a note, not a problem; an input's
// S7 start (KIND_START_ADDRESS, noted for each) that is the join's start
// is no note.
void finish_join_model(join_model* model);

// How many entries are problems.
std::uint64_t problem_count(const join_model* model);

// The text of an entry, without file, line and kind: `head`, then for an
// overlap or a kind that names the join's start record an input's name and
// `tail`. Every other part is short.
// Written by the entry's kind (entry_text.cpp).
struct entry_words {
    char head[400];
    const char* name; // null when the text names no input
    char tail[48];
};

void entry_text(const join_model* model, const entry& e, entry_words* words);

// Most entries shown of one kind in one input; the rest are one summary.
constexpr std::uint64_t ENTRIES_SHOWN = 50;
