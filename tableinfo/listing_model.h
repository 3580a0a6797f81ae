#pragma once
// What tableinfo's listing of one image says, as plain data, and the
// writers that print it: the text for a person (whole, or its problem lines
// alone) and the JSON object. The
// image line, the verdict and the findings are bounded and held here; the
// rows grow with the table, so each is handed to the writer as the walk
// passes it and none is kept.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tableinfo/text_findings.h"
#include "tableinfo/text_positions.h"

// The version of tableinfo.schema.json that the JSON objects follow, the
// first member of each: a member added or changed raises it.
constexpr int TABLEINFO_SCHEMA_VERSION = 1;

// One section the walk passed: a row.
struct listing_row {
    std::uint32_t number;
    std::uint32_t offset;
    std::uint32_t count;
    std::uint32_t companion;
    std::uint32_t whole_words;
    std::uint32_t tail_length; // 0: no tail word, and no tail texts
    // The tail word's bytes as stored and as "-le" leaves them, a byte past
    // the data "..".
    char stored[12];
    char little[12];
};

// Where the walk ended: at the count word 0, or where and why it broke.
struct listing_verdict {
    int status;         // the walk's result; STATUS_OK at the count word 0
    std::uint32_t at;   // where the item due starts (past the data after a cut-short tail)
    std::uint32_t size; // the item's size; for payload, the bytes of its whole words
    int item;           // WALK_*: the item due when broken
    std::uint32_t section;
    text_place place;         // broken: the item's first digit, or where the data ends
    std::uint32_t bytes_left; // broken: from `at` to the end of the data, 0 past it
};

struct listing_model {
    const char* name; // as given, null for standard input
    int headed;       // text: the line "NAME:" before the listing
    int spaced;       // quiet text: a blank line before this input's first line
    std::uint32_t bytes;
    int has_lead_word;
    std::uint32_t lead_word;
    unsigned char lead_bytes[4];
    std::uint32_t sections; // the rows so far
    std::uint32_t tails;    // the rows with a tail word so far
    listing_verdict verdict;
    const text_findings* findings;
};

// A writer: each function writes its part of the listing of `model` to
// `out`. `row` is called before the row is counted in the model.
struct listing_writer {
    void (*image)(std::FILE* out, const listing_model* model);
    void (*row)(std::FILE* out, const listing_model* model, const listing_row* row);
    void (*verdict)(std::FILE* out, const listing_model* model);
    void (*findings)(std::FILE* out, const listing_model* model);
    // An input that could not be read, for the reason `error_number`.
    void (*not_read)(std::FILE* out, const char* name, int error_number);
};

extern const listing_writer LISTING_TEXT;
extern const listing_writer LISTING_JSON;
// The text's lines that make the exit status 1 alone (broken, findings,
// "more:"), under "NAME:" when headed; nothing for a good image.
extern const listing_writer LISTING_QUIET;

// What a broken table's verdict expected: "a count word", ...
void expected_text(const listing_verdict* verdict, char* what, std::size_t size);

// The name an input is shown by: "standard input" for null.
const char* shown_name(const char* name);

// "" for one, "s" for any other number.
inline const char* plural(std::uint64_t n)
{
    return n == 1 ? "" : "s";
}

// The writers' numbers as their formats' %llu and %lu take them.
inline unsigned long long ull(std::uint64_t n)
{
    return static_cast<unsigned long long>(n);
}

inline unsigned long ul(std::uint32_t n)
{
    return static_cast<unsigned long>(n);
}
