#pragma once
// splicer's rules for joining S-record files, each in one place: splicer
// copies by them, and spliceinfo reads its inputs by the same functions to
// tell what the join holds.
//   - An input stops at its first line that begins "S7" (the termination
//     record of S3 data); that line and the rest are left out.
//   - Of every input but the first, the first line (its S0 header) is
//     dropped whole, up to and with its LF, whatever it holds.
//   - A last line without a line end gets one, so that the next input's
//     lines, or the closing record, start a line of their own; the line
//     end added, and the closing record's, follow the last complete line
//     written (CR LF after CR LF, else LF).
//   - The join ends with one S7 record of its own, start address 0.

#include <cstddef>

// The two characters that open a stop line.
constexpr char STOP_LINE_START[] = "S7";

enum line_stop {
    LINE_GOES_ON,      // the line is copied
    LINE_STOPS,        // the line begins "S7": the input stops before it
    LINE_STOP_UNKNOWN, // the characters known are "S" alone (or none): the next one tells
};

// What the start of a line says: `known` characters of it at `text`,
// `more` when further characters of the line may follow them (a line that
// is known whole is "S" or empty and goes on).
inline line_stop stop_at_line(const char* text, std::size_t known, bool more)
{
    for (std::size_t i = 0; i < 2; ++i) {
        if (i == known)
            return more ? LINE_STOP_UNKNOWN : LINE_GOES_ON;
        if (text[i] != STOP_LINE_START[i])
            return LINE_GOES_ON;
    }
    return LINE_STOPS;
}

// Whether the input at `position` (0 for the first) loses its first line.
inline bool drops_first_line(int position)
{
    return position > 0;
}

// Where a dropped first line ends in a block of `n` characters: the index
// after its LF, or n when the line goes on past the block (or has no LF).
std::size_t dropped_line_end(const char* block, std::size_t n);

// What the join has received so far, for the line ends splicer adds.
struct join_line_end {
    bool wrote_any;
    char last_byte;
    bool crlf; // the last complete line written ended in CR LF
};

constexpr join_line_end JOIN_START = {false, '\0', false};

// Notes `count` bytes written to the join.
void note_written(join_line_end* state, const char* bytes, std::size_t count);

// Notes a whole line written with its LF, `crlf` when a CR stands before
// it: note_written of such a line, for a caller that goes line by line.
inline void note_line_written(join_line_end* state, bool crlf)
{
    state->wrote_any = true;
    state->last_byte = '\n';
    state->crlf = crlf;
}

// The line end splicer adds: CR LF after a line that ended so, else LF. On
// Windows LF alone, which the text stream writes as CR LF.
const char* added_line_end(const join_line_end* state);

// The line end to add after an input (or before the closing record), or
// null when the join is empty or ends in a line end already.
const char* line_end_to_finish(const join_line_end* state);

// Whether a CR that ends an input's last line, which has no LF, becomes
// part of the line end splicer adds after it (read back, CR LF is one line
// end): so when the line end added is a lone LF, written as it stands (on
// Windows a text stream writes CR CR LF, and the CR stays a character).
bool last_cr_joins_added_line_end(const join_line_end* state);

// The closing record, without its line end, which is added_line_end's.
constexpr const char CLOSING_RECORD[] = "S70500000000FA";
