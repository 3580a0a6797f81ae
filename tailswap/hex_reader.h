#pragma once
// Reading an ASCII-hex image: two header lines skipped unread, then every
// pair of upper-case hex digits decoded to a byte, up to the end of input.

#include <cstdint>
#include <cstdio>

// 1 for 0-9 and A-F, else 0; only the low 8 bits of c count.
int is_hex_digit(int c);

// The value of a digit that is_hex_digit accepted.
int hex_digit_value(int c);

// Decodes the stream into a new malloc'd block owned by the caller and sets
// the byte count and STATUS_OK; on failure returns nullptr with
// ERR_INITIAL_ALLOC, ERR_GROW_ALLOC or ERR_READ_INPUT. Closes the stream on
// every path unless it is stdin.
unsigned char* read_hex_image(std::FILE* in, std::uint32_t* byte_count, int* status);

// The same with a lower ceiling on the block's capacity, so that the limit
// of the 32-bit byte count can be tested with a small input.
unsigned char* read_hex_image_limited(std::FILE* in, std::uint32_t* byte_count, int* status,
                                      std::uint64_t max_capacity);
