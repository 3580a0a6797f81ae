#include "ascii_hex/image_block.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ascii_hex/image_types.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// What a block's owner needs to grow and release it, kept in the bytes just
// before the block.
struct block_header {
    unsigned char* base;  // malloc's block, or the start of the reserved range
    std::size_t reserved; // the reserved range's length; 0 for a heap block
    std::uint64_t max_capacity;
};

block_header* header_of(const unsigned char* block)
{
    return reinterpret_cast<block_header*>(const_cast<unsigned char*>(block) - sizeof(block_header));
}

// A heap block's data starts this far into malloc's block, on a cache line
// of it, with its header in the bytes before.
constexpr std::size_t HEAP_OFFSET = 64;
static_assert(sizeof(block_header) <= HEAP_OFFSET);

unsigned char* allocate_heap(std::uint64_t capacity, std::uint64_t max_capacity)
{
    if (capacity > SIZE_MAX - HEAP_OFFSET)
        return nullptr;
    auto* base = static_cast<unsigned char*>(std::malloc(HEAP_OFFSET + static_cast<std::size_t>(capacity)));
    if (base == nullptr)
        return nullptr;
    unsigned char* block = base + HEAP_OFFSET;
    *header_of(block) = {base, 0, max_capacity};
    return block;
}

int grow_heap(unsigned char** block, std::uint64_t capacity)
{
    block_header header = *header_of(*block);
    if (capacity > SIZE_MAX - HEAP_OFFSET)
        return 0;
    auto* base = static_cast<unsigned char*>(
        std::realloc(header.base, HEAP_OFFSET + static_cast<std::size_t>(capacity)));
    if (base == nullptr)
        return 0;
    *block = base + HEAP_OFFSET;
    header_of(*block)->base = base;
    return 1;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
#define IMAGE_BLOCK_RESERVED 1

// The size of a transparent huge page on x86-64 and on ARM with 4 KiB pages;
// on a host with other sizes the advice costs nothing and the block works
// the same.
constexpr std::uint64_t HUGE_PAGE = 2 * 1024 * 1024;

// Huge pages are asked for while the block's range is at most this large,
// so at most some 125 MiB of the image lies on them. Beyond, on a virtual
// machine whose host takes back the memory its guest frees (free page
// reporting), fresh huge pages came from memory the host had to give again
// and cost more to fault in than small pages: `tailswap -le` of a 1 GiB
// image took 3.1 s on huge pages and 2.0 s on small ones (medians of 7),
// of a 512 MiB image 1.9 s against 1.3 s, while a 64 MiB image takes 0.11 s
// against 0.14 s.
constexpr std::uint64_t HUGE_RANGE_MOST = 256 * 1024 * 1024;

std::uint64_t round_up(std::uint64_t n, std::uint64_t unit)
{
    return (n + unit - 1) / unit * unit;
}

std::size_t page_size()
{
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// A range of address space for a block of `span` bytes (a multiple of
// HUGE_PAGE) that starts on a huge page, with a small page of its own just
// before the block for the header, mapped with `protection`; nullptr when
// there is no such range. Only pages written are ever given memory. The
// whole range is one mapping, asked for huge pages, so that mremap can move
// it whole.
unsigned char* reserve(std::uint64_t span, int protection)
{
    const std::uint64_t page = page_size();
    const std::uint64_t length = page + HUGE_PAGE + span;
    if (page == 0 || length > SIZE_MAX)
        return nullptr;
    // Not MAP_NORESERVE: the kernel then checks the range against the
    // memory there is, as it checks realloc, and a growth it refuses is a
    // message instead of a run ended by the out-of-memory killer.
    void* range =
        mmap(nullptr, static_cast<std::size_t>(length), protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (range == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<unsigned char*>(range);
    auto first = reinterpret_cast<std::uintptr_t>(start) + page;
    unsigned char* block = start + (round_up(first, HUGE_PAGE) - reinterpret_cast<std::uintptr_t>(start));
    unsigned char* head = block - page;
    unsigned char* end = block + span;
    // The unaligned ends of the range are given back.
    if (head != start)
        munmap(start, static_cast<std::size_t>(head - start));
    if (end != start + length)
        munmap(end, static_cast<std::size_t>(start + length - end));
    // Advice only: without it the block works the same, with small pages.
    if (span <= HUGE_RANGE_MOST)
        madvise(head, static_cast<std::size_t>(page + span), MADV_HUGEPAGE);
    return block;
}

// The range a block of `capacity` bytes gets: twice the capacity, so that
// it grows in place through the next doubling, as much as realloc's
// doubling asks for; never more than its ceiling needs. Not the ceiling's
// whole range at once: an emulator such as qemu-user keeps a record of
// every page of every range it is asked for (some 25 MiB for 4 GiB) and
// never gives it back.
std::uint64_t span_for(std::uint64_t capacity, std::uint64_t max_capacity)
{
    std::uint64_t most = round_up(max_capacity, HUGE_PAGE);
    std::uint64_t span = round_up(2 * capacity, HUGE_PAGE);
    return span < most ? span : most;
}

unsigned char* allocate_reserved(std::uint64_t capacity, std::uint64_t max_capacity)
{
    const std::uint64_t span = span_for(capacity, max_capacity);
    unsigned char* block = reserve(span, PROT_READ | PROT_WRITE);
    if (block == nullptr)
        return nullptr;
    const std::size_t page = page_size();
    *header_of(block) = {block - page, static_cast<std::size_t>(page + span), max_capacity};
    return block;
}

// A block that outgrows its range moves to a larger one by remapping: its
// pages are not copied, and since both ranges start on a huge page its huge
// pages move whole. Where no such range can be had (a tight address-space
// limit), the kernel remaps it wherever it finds room, as realloc would, to
// the capacity asked for in small pages: rounded up to a huge page, the
// reader's one-chunk growth asked as much as the doubling it stands in for,
// and an image that fits was not read.
int grow_reserved(unsigned char** block, std::uint64_t capacity)
{
    block_header header = *header_of(*block);
    const std::size_t page = page_size();
    if (capacity <= header.reserved - page)
        return 1;

    const std::uint64_t span = span_for(capacity, header.max_capacity);
    void* moved = MAP_FAILED;
    std::size_t reserved = static_cast<std::size_t>(page + span);
    if (unsigned char* target = reserve(span, PROT_NONE)) {
        moved = mremap(header.base, header.reserved, reserved, MREMAP_MAYMOVE | MREMAP_FIXED, target - page);
        if (moved == MAP_FAILED)
            munmap(target - page, reserved);
    }
    if (moved == MAP_FAILED) {
        reserved = static_cast<std::size_t>(page + round_up(capacity, page));
        moved = mremap(header.base, header.reserved, reserved, MREMAP_MAYMOVE);
    }
    if (moved == MAP_FAILED)
        return 0;
    // The huge pages it has stay; the rest of a range this large takes
    // small pages.
    if (reserved - page > HUGE_RANGE_MOST)
        madvise(moved, reserved, MADV_NOHUGEPAGE);
    *block = static_cast<unsigned char*>(moved) + page;
    header_of(*block)->base = static_cast<unsigned char*>(moved);
    header_of(*block)->reserved = reserved;
    return 1;
}
#endif

} // namespace

unsigned char* allocate_image_block(std::uint64_t capacity, std::uint64_t max_capacity, int layout)
{
#ifdef IMAGE_BLOCK_RESERVED
    if (layout == IMAGE_BLOCK_BEST) {
        if (unsigned char* block = allocate_reserved(capacity, max_capacity))
            return block;
    }
#else
    (void)layout;
#endif
    return allocate_heap(capacity, max_capacity);
}

int grow_image_block(unsigned char** block, std::uint64_t capacity)
{
    if (capacity > header_of(*block)->max_capacity)
        return 0;
#ifdef IMAGE_BLOCK_RESERVED
    if (header_of(*block)->reserved != 0)
        return grow_reserved(block, capacity);
#endif
    return grow_heap(block, capacity);
}

image_growth next_image_capacity(std::uint64_t capacity, std::uint64_t max_capacity)
{
    const std::uint64_t room = capacity < max_capacity ? max_capacity - capacity : 0;
    const std::uint64_t chunk = IMAGE_CHUNK;
    return image_growth{capacity + (capacity < room ? capacity : room),
                        capacity + (chunk < room ? chunk : room)};
}

void release_image_block(unsigned char* block)
{
    if (block == nullptr)
        return;
    block_header header = *header_of(block);
#ifdef IMAGE_BLOCK_RESERVED
    if (header.reserved != 0) {
        munmap(header.base, header.reserved);
        return;
    }
#endif
    std::free(header.base);
}

int image_block_layout(const unsigned char* block)
{
    return header_of(block)->reserved != 0 ? IMAGE_BLOCK_BEST : IMAGE_BLOCK_HEAP;
}
