#pragma once
// The listing of one image, as tableinfo prints it: the image line, one row
// per section that the walk passed, the line that says where the table
// ends or where and why it breaks, and what the text holds that tailswap
// would not write; as text or as one JSON object.

#include <cstdint>
#include <cstdio>

#include "tableinfo/listing_model.h"

// How an input is listed.
struct list_form {
    int headed; // the text under the line "NAME:" (one of several inputs)
    int json;   // one JSON object instead of the text
    // The text's lines that make the exit status 1 alone (the broken line,
    // the findings, "more:"), under "NAME:" when headed, and nothing when
    // there is none of them; a blank line before them when `spaced`.
    int quiet;
    int spaced;
};

struct list_result {
    int read_status;        // STATUS_OK, else the reader's failure: nothing was listed
    int error_number;       // with a reader failure, the errno value that tells why
    int walk_status;        // the walk's result: STATUS_OK, ERR_END_OF_DATA_32 or ERR_PAST_END
    std::uint64_t findings; // how many findings, listed or not
    int shown;              // 1 when a line was written (with quiet, else always)
};

// Reads an image from `in` with tailswap's reader (which closes `in` unless
// it is stdin), walks its table as "tailswap -be" does and prints the
// listing to `out` in the `form` asked. `name` is the input's name, null for
// standard input. An input that cannot be read gets the line "NAME: not
// read", or its object with the reason (with quiet nothing: the message on
// standard error tells it). Returns LISTER_EXIT_GOOD, LISTER_EXIT_PROBLEM
// (a broken table or a finding) or LISTER_EXIT_TROUBLE (not read), and sets
// *result.
int list_stream(std::FILE* in, std::FILE* out, const char* name, const list_form* form, list_result* result);

// The line or the JSON object of an input that could not be read, for the
// reason `error_number` (an errno value); with `form`'s quiet nothing.
void print_not_read(std::FILE* out, const char* name, const list_form* form, int error_number);
