#pragma once
// Where the programs' I/O blocks end, for the cases placed exactly at a
// block's edge. The cases are placed for blocks of ASSUMED_BLOCK bytes: a
// change of IO_BLOCK_SIZE stops every suite that places them from compiling,
// instead of moving the cases off the edges unnoticed.

#include <cstddef>

#include "common/block_size.h"

constexpr std::size_t ASSUMED_BLOCK = 256 * 1024;
static_assert(IO_BLOCK_SIZE == ASSUMED_BLOCK,
              "place the block-edge cases for the new size, then change this");

// The text tailswap writes for n bytes is 13 + 3n characters (header 11,
// trailer "\n\x03"), so that of WRITE_EDGE_BYTES bytes ends exactly at the
// edge of the first write block, one byte less 3 characters before it, one
// byte more 3 characters after it. 13 + 3n meets the edge of a 256 KiB block.
constexpr std::size_t WRITE_EDGE_BYTES = (IO_BLOCK_SIZE - 13) / 3;
