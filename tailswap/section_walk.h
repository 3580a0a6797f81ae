#pragma once
// The walk over the section table at the start of the image: checks that
// every word it needs lies inside the data and, in little-endian mode,
// reverses each section's tail word in place.

#include <cstdint>

// Reads the big-endian word at the cursor. Status STATUS_OK and cursor + 4,
// or ERR_END_OF_DATA_32 with result 0 and nothing changed.
std::uint32_t read_word32(const unsigned char* image, std::uint32_t byte_count,
                          std::uint32_t* cursor, int* status);

// Passes min(remaining, 4) payload bytes; ERR_PAST_END unless at least one
// byte of data lies after them.
void skip_payload(const unsigned char* image, std::uint32_t byte_count,
                  std::uint32_t* cursor, std::uint32_t remaining, int* status);

// Passes the tail word, reversing it in MODE_LITTLE when all four of its
// bytes lie inside the data; ERR_PAST_END unless tail_length + 1 bytes remain.
void swap_tail_word(unsigned char* image, std::uint32_t byte_count,
                    std::uint32_t* cursor, int mode, std::uint32_t tail_length,
                    int* status);

// STATUS_OK at the terminating count word, else ERR_END_OF_DATA_32 or
// ERR_PAST_END from the first primitive that failed.
int walk_section_table(int mode, unsigned char* image, std::uint32_t byte_count);
