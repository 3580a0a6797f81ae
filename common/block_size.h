#pragma once
// The size of the blocks the programs read and write in. Large enough that
// a read or a write costs little per byte; the blocks live in static storage
// or on the heap, never on the stack, so a small stack is enough.

#include <cstddef>

constexpr std::size_t IO_BLOCK_SIZE = 256 * 1024;
