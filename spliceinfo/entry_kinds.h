#pragma once
// The kinds of spliceinfo's problems and notes, and what each one's text
// says. Each kind is one row of the table in entry_text.cpp: its name, its
// class (a problem makes the exit status 1, a note does not) and its text,
// written from the fields of its own struct below. Adding a kind is a value
// here, its fields, a row and its name in spliceinfo.schema.json; the
// compiler holds the rows to the enum, a unit test the schema to the rows.

#include <cstddef>
#include <cstdint>

#include "s_record/record_parse.h"

enum entry_kind {
    KIND_NOT_A_RECORD,       // a copied line that is not a record
    KIND_CHECKSUM,           // a record whose checksum is wrong
    KIND_TERMINATION_INSIDE, // an S8 or S9 with data after it in the join
    KIND_COUNT_RECORD,       // an S5 or S6 that counts wrong
    KIND_FIRST_LINE_DATA,    // a later input's dropped first line holds data
    KIND_DATA_AFTER_STOP,    // data records after the S7 line, left out
    KIND_OVERLAP,            // addresses written twice
    KIND_ADDRESS_WRAP,       // data past the top of its address width
    KIND_OUTSIDE_REGION,     // data outside every --region
    KIND_START_ADDRESS,      // an input's S7 start is not the join's
    KIND_NARROW_DATA,        // S1 or S2 data ended by splicer's S7
    KIND_BLANK_LINE,         // a copied empty line
    KIND_EMPTY_INPUT,        // an input without a byte
    KIND_FIRST_LINE_OTHER,   // a later input's dropped first line, no header
    KIND_NO_STOP,            // an input without an S7 line
    KIND_HEADER_INSIDE,      // an S0 copied past the join's first line
    KIND_TERMINATION_AT_END, // an S8 or S9 with no data after it in the join
    KIND_COUNT,
};

// The name of a kind as the listings show it: "not-a-record".
const char* kind_name(entry_kind kind);

// 1 for the kinds that make the exit status 1, the problems; 0 for notes.
int is_problem(entry_kind kind);

// What each kind's text says, by kind. Kinds not named have no fields.
struct not_a_record_fields {
    record_fault fault;
    std::uint64_t column;          // RECORD_NOT_HEX: the character's column
    std::uint64_t stated_count;    // RECORD_COUNT_MISMATCH
    std::uint64_t following_bytes; // RECORD_TOO_SHORT, RECORD_COUNT_MISMATCH
    int type;                      // RECORD_TOO_SHORT
    // The line reads as an Intel HEX record: the input's first such line
    // stands for them all, its entry's `lines` their count.
    bool intel_hex;
};

struct checksum_fields {
    unsigned stored;
    unsigned computed;
};

// KIND_TERMINATION_INSIDE and KIND_TERMINATION_AT_END: the record and the
// data records of the join before it.
struct termination_fields {
    int type; // 8 or 9
    std::uint64_t start;
    std::uint64_t records_before;
    std::uint64_t bytes_before;
};

struct count_record_fields {
    int type; // 5 or 6
    std::uint64_t count;
    std::uint64_t records_before;
};

// The dropped data record, or with `lost_records` more than 0 the records
// after a CR in the first line, that record among them.
struct first_line_data_fields {
    int type;
    std::uint64_t address;
    std::uint64_t bytes;
    std::uint64_t lost_records;
    std::uint64_t lost_bytes;
};

struct data_after_stop_fields {
    std::uint64_t records;
    std::uint64_t bytes;
    std::uint64_t stop_line;
};

// Addresses `first` to `last`, which input `earlier_input` wrote first on
// its lines `earlier_first_line` to `earlier_last_line`.
struct overlap_fields {
    std::uint64_t first;
    std::uint64_t last;
    std::uint64_t earlier_first_line;
    std::uint64_t earlier_last_line;
    int earlier_input;
};

struct address_wrap_fields {
    int type;
    std::uint64_t address;
    std::uint64_t bytes;
};

// Addresses `first` to `last`, `bytes` of them outside every region (a run
// of records may leave some inside); `nearest` indexes the model's regions.
struct outside_region_fields {
    std::uint64_t first;
    std::uint64_t last;
    std::uint64_t bytes;
    std::size_t nearest;
};

struct start_address_fields {
    std::uint64_t address; // the S7 record's
};

struct first_line_other_fields {
    bool blank;
    int type; // the record type the line begins with, -1 for none
};

union entry_fields {
    not_a_record_fields not_a_record;
    checksum_fields checksum;
    termination_fields termination;
    count_record_fields count_record;
    first_line_data_fields first_line_data;
    data_after_stop_fields data_after_stop;
    overlap_fields overlap;
    address_wrap_fields address_wrap;
    outside_region_fields outside_region;
    start_address_fields start_address;
    first_line_other_fields first_line_other;
};

// One problem or note. A run of the same kind on lines that follow each
// other (blank lines between not counted) is one entry from `line` to
// `last_line`; `lines` is how many lines it stands for. `fields` hold what
// its text says, as its kind reads them; the text is written when the
// listing is.
struct entry {
    entry_kind kind = KIND_NOT_A_RECORD;
    int input = 0;
    std::uint64_t line = 0;
    std::uint64_t last_line = 0;
    std::uint64_t lines = 0;
    entry_fields fields = {};
    bool summary = false; // more lines of this kind than are shown one by one
};
