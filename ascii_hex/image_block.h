#pragma once
// The image buffer's memory: one block whose capacity the reader sets and
// grows, keeping its contents, and which the caller releases with
// release_image_block.
//
// Where the host has transparent huge pages (Linux), the block lies in a
// range of address space reserved for twice its capacity and starts on a
// huge page; while that range is at most 256 MiB it is asked to be backed
// by huge pages, so a 64 MiB image takes some 240 page faults instead of
// 16,500 (measured: about a fifth of a run of `tailswap -le` on such an
// image on tmpfs). It grows in place within its range and moves to a larger
// one by remapping its pages, never by copying them, so its huge pages stay
// whole. Elsewhere, and when no range can be had (a limit on the address
// space, a 32-bit host), it is a plain heap block grown with realloc.

#include <cstdint>

// The layouts a block may take; IMAGE_BLOCK_BEST is the huge-page range
// where it can be had, else the heap. Tests ask for the heap to take that
// way on any host.
constexpr int IMAGE_BLOCK_BEST = 0;
constexpr int IMAGE_BLOCK_HEAP = 1;

// A block of `capacity` bytes that can grow up to `max_capacity`; nullptr
// when there is no memory for it.
unsigned char* allocate_image_block(std::uint64_t capacity, std::uint64_t max_capacity, int layout);

// Grows the block to `capacity` bytes (at most the max_capacity it was made
// for), keeping its contents; 0, with the block as it was, when there is no
// memory for it. The block may move.
int grow_image_block(unsigned char** block, std::uint64_t capacity);

// The capacities a full block of `capacity` bytes grows to: twice its
// capacity, or where that cannot be had one IMAGE_CHUNK more, each at most
// `max_capacity`, so that the last growth takes what is left up to it. Both
// are `capacity` itself when the block has reached its ceiling.
struct image_growth {
    std::uint64_t doubled;
    std::uint64_t one_chunk;
};
image_growth next_image_capacity(std::uint64_t capacity, std::uint64_t max_capacity);

// Releases a block of allocate_image_block; nullptr is allowed.
void release_image_block(unsigned char* block);

// IMAGE_BLOCK_BEST or IMAGE_BLOCK_HEAP: how the block was laid out.
int image_block_layout(const unsigned char* block);
