#pragma once
// Types shared by the parts of the ASCII-hex library and its tools: the
// byte-order mode, the status codes that its steps report, and the image
// buffer's size constants.

#include <cstdint>

// Byte-order mode, chosen by "-be" or "-le".
constexpr int MODE_UNSET = -1;
constexpr int MODE_LITTLE = 0;
constexpr int MODE_BIG = 1;

// Status codes of the format's steps; 1000 to 1003 are tailswap's command
// line's (tailswap/command_line_status.h). There is no 1007.
constexpr int STATUS_OK = 0;
constexpr int ERR_INITIAL_ALLOC = 1004;
constexpr int ERR_GROW_ALLOC = 1005;
constexpr int ERR_END_OF_DATA_32 = 1006;
constexpr int ERR_PAST_END = 1008;
constexpr int ERR_WRITE_OUTPUT = 1009;
constexpr int ERR_READ_INPUT = 1010;

// The image buffer is one block (image_block.h) of a capacity that is a
// multiple of IMAGE_CHUNK, but for the last growth up to the ceiling,
// holding `byte count` bytes of data, where the byte count is an unsigned
// 32-bit number. 512000, not 512 KiB.
constexpr std::uint32_t IMAGE_CHUNK = 512000;

// The largest capacity the block may reach, and so the largest image: the
// count must stay an unsigned 32-bit number, and on a 32-bit host the
// capacity must fit a size_t.
constexpr std::uint64_t IMAGE_CAPACITY_MAX = 0xFFFFFFFFu;
