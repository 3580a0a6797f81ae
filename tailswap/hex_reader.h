#pragma once
// Reading an ASCII-hex image: two header lines skipped unread, then every
// pair of upper-case hex digits decoded to a byte, up to the end of input.

#include <cstdint>
#include <cstdio>

#include "image_block.h"
#include "vector_paths.h"

// 1 for 0-9 and A-F, else 0; only the low 8 bits of c count.
int is_hex_digit(int c);

// The value of a digit that is_hex_digit accepted.
int hex_digit_value(int c);

// Decodes the stream into a new block owned by the caller, who releases it
// with release_image_block, and sets
// the byte count and STATUS_OK; on failure returns nullptr with
// ERR_INITIAL_ALLOC, ERR_GROW_ALLOC or ERR_READ_INPUT. Closes the stream on
// every path unless it is stdin.
unsigned char* read_hex_image(std::FILE* in, std::uint32_t* byte_count, int* status);

// The same with a lower ceiling on the block's capacity, so that the limit
// of the 32-bit byte count can be tested with a small input.
unsigned char* read_hex_image_limited(std::FILE* in, std::uint32_t* byte_count, int* status,
                                      std::uint64_t max_capacity);

// How a read is done. read_hex_image reads with IMAGE_CAPACITY_MAX, the
// fastest vector path and IMAGE_BLOCK_BEST; tests set each to take every
// way on one machine.
struct hex_read_setup {
    std::uint64_t max_capacity;   // the ceiling on the block's capacity
    int vector_path;              // at most this one of VECTOR_PATH_*, as the processor has it
    int block_layout;             // IMAGE_BLOCK_BEST or IMAGE_BLOCK_HEAP
};

unsigned char* read_hex_image_set_up(std::FILE* in, std::uint32_t* byte_count, int* status,
                                     const hex_read_setup* setup);
