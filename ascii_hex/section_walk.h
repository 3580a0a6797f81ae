#pragma once
// The walk over the section table at the start of the image: checks that
// every word it needs lies inside the data and, in little-endian mode,
// reverses each section's tail word in place.

#include <cstdint>

// Reads the big-endian word at the cursor. Status STATUS_OK and cursor + 4,
// or ERR_END_OF_DATA_32 with result 0 and nothing changed.
std::uint32_t read_word32(const unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor,
                          int* status);

// Passes min(remaining, 4) payload bytes; ERR_PAST_END unless at least one
// byte of data lies after them.
void skip_payload(const unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor,
                  std::uint32_t remaining, int* status);

// Passes the tail word, reversing it in MODE_LITTLE when all four of its
// bytes lie inside the data; ERR_PAST_END unless tail_length + 1 bytes remain.
void swap_tail_word(unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor, int mode,
                    std::uint32_t tail_length, int* status);

// STATUS_OK at the terminating count word, else ERR_END_OF_DATA_32 or
// ERR_PAST_END from the first primitive that failed.
int walk_section_table(int mode, unsigned char* image, std::uint32_t byte_count);

// The items of the table, for telling where a walk stopped.
constexpr int WALK_LEAD_WORD = 0;
constexpr int WALK_COUNT_WORD = 1;
constexpr int WALK_COMPANION_WORD = 2;
constexpr int WALK_PAYLOAD = 3; // the section's whole payload words
constexpr int WALK_TAIL_WORD = 4;

// A section the walk has passed whole.
struct walk_section {
    std::uint32_t number;      // from 1
    std::uint32_t offset;      // of its count word
    std::uint32_t count;       // the count word
    std::uint32_t companion;   // the companion word
    std::uint32_t whole_words; // payload words passed whole: count / 4
    std::uint32_t tail_length; // payload bytes in the tail word: count mod 4
    // With a tail: where its tail word starts, and how many of its four
    // bytes lie inside the data (4: the word "-le" reverses).
    std::uint32_t tail_offset;
    std::uint32_t tail_in_data;
};

// Where and why the walk ended.
struct walk_end {
    int status;            // the walk's result
    int item;              // the item due: the terminating count word after STATUS_OK
    std::uint32_t section; // the section in hand, from 1; 0 for the lead word
    // Where that item starts, which lies past the data after a cut-short
    // tail word, and its size in bytes (for payload, the bytes of its whole
    // words, after which at least one more byte must follow).
    std::uint32_t at;
    std::uint32_t size;
};

// What a walk tells: each section once it has been passed whole, then once
// where it ended. Both functions are called with `context`.
struct walk_observer {
    void (*section)(void* context, const walk_section* section);
    void (*end)(void* context, const walk_end* end);
    void* context;
};

// The walk of walk_section_table, telling `observer` (when not null) of each
// section and of the end. walk_section_table is this with no observer.
int walk_section_table_observed(int mode, unsigned char* image, std::uint32_t byte_count,
                                const walk_observer* observer);
