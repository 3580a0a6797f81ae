#pragma once
// What tableinfo finds in an image's text where it is not what tailswap
// writes in a way that changes the bytes read: gathered from the reader's
// reports as it reads, each with its line and column, taken as it is told.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ascii_hex/hex_reader.h"
#include "tableinfo/text_positions.h"

enum finding_kind {
    FINDING_HEADER,
    FINDING_LONG_HEADER,
    FINDING_ADDRESS_LINE,
    FINDING_LOWER_CASE,
    FINDING_LONE_DIGIT,
    FINDING_STRAY,
    FINDING_AFTER_ETX,
    FINDING_NO_ETX,
    FINDING_UNEVEN_LINE,
    FINDING_NOT_A_BOOT_IMAGE,
};

// The characters of a finding's place, as many as are shown.
constexpr std::size_t PLACE_SHOWN = 24;

struct finding {
    int kind;
    int variant;          // which text of its kind
    std::uint64_t offset; // its first character
    std::uint64_t end;    // past its place's last character
    std::uint64_t last;   // the first character of its last occurrence
    std::uint64_t times;  // occurrences, a long run of the same finding told once
    std::uint64_t number; // the hex digits skipped, the bytes after the ETX
    unsigned char place[PLACE_SHOWN];
    std::size_t place_length; // may exceed PLACE_SHOWN
    // Every character of every occurrence, a bit each, so that the text can
    // name those the first place does not show.
    unsigned char characters[256 / 8];
    // The line and column of `offset` and of `last`, taken as they are told.
    text_place where;
    text_place last_where;
};

// At most this many findings are kept; the rest are counted.
constexpr std::size_t FINDINGS_KEPT = 1000;
constexpr std::size_t AFTER_ETX_NOT_KEPT = FINDINGS_KEPT + 1;

// How many pairs the data lines hold, up to the first ETX, so that a line
// with more or fewer pairs than the lines around it is named where it is.
// The layout is regular when every line that holds pairs has as many as
// the first (its width), but the last and lines that stand alone between
// two of that width: those are the uneven lines. They are told only at the
// end of the text, once the whole layout has been seen regular, and are
// kept apart until then, at most FINDINGS_KEPT of them.
struct line_layout {
    std::uint32_t line_start; // the bytes read before the line being read
    std::uint32_t width;      // the first line's pairs; 0 before it ends
    std::uint32_t expected;   // the pairs of a line that changes nothing: the width, or 0
    int candidate;            // the last line that ended differs from the width
    finding uneven_line;      // that line, as its finding, at its column 1
    int irregular;            // a line differs from the width and has no line of it on both sides
    int judged;               // no line is judged any more: irregular, past the data lines, or S-records
    finding* uneven;
    std::size_t uneven_count;
    std::size_t uneven_capacity;
    std::uint64_t uneven_not_kept;
    std::uint64_t not_kept_pairs; // the last uneven line not kept, so a run is counted once
};

struct text_findings {
    finding* items;
    std::size_t count;
    std::size_t capacity;
    std::uint64_t not_kept;
    // Once FINDINGS_KEPT are kept, the last finding not kept, so that what
    // would be one finding is counted once.
    finding spare;
    int spare_held;
    text_positions positions;
    int headers_seen;
    int first_header_ended;    // the first skip ended at a line feed or the end of the text
    int first_header_at_limit; // the first skip ended at its limit, inside line 1
    int etx_seen;
    // Index of the after-etx finding, FINDINGS_KEPT while there is none, or
    // AFTER_ETX_NOT_KEPT when it came too late to be kept.
    std::size_t after_etx;
    line_layout layout;
    // Line 1 read as an S-record: whether, and its first characters.
    int line_1_srecord;
    unsigned char line_1[PLACE_SHOWN];
    std::size_t line_1_length;
    int not_a_boot_image; // the text begins with S-records: that one finding alone
    int out_of_memory;
};

// The observer to hand to read_hex_image in its options; `findings` starts zeroed.
hex_text_observer findings_observer(text_findings* findings);

// The kind's name as the listing shows it: "header", "lone-digit", ...
const char* finding_kind_name(int kind);

// Room for any finding's text: its place, escaped, and every byte value
// escaped in the list of its characters.
constexpr std::size_t FINDING_TEXT_SIZE = 2048;

// The finding's text, without its position and kind, into `text`.
void finding_text(const text_findings* f, const finding* item, char* text, std::size_t size);

void free_findings(text_findings* findings);
