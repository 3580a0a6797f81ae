#include "image_block.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// What a block's owner needs to grow and release it, kept in the bytes just
// before the block.
struct block_header {
    unsigned char* base;         // malloc's block, or the start of the reserved range
    std::size_t reserved;        // the reserved range's length; 0 for a heap block
    std::size_t committed;       // bytes from the block's start that may be written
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
    *header_of(block) = {base, 0, static_cast<std::size_t>(capacity), max_capacity};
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
    header_of(*block)->committed = static_cast<std::size_t>(capacity);
    return 1;
}

#if defined(__linux__) && defined(MADV_HUGEPAGE)
#define IMAGE_BLOCK_RESERVED 1

// The size of a transparent huge page on x86-64 and on ARM with 4 KiB pages;
// on a host with other sizes the advice costs nothing and the block works
// the same.
constexpr std::uint64_t HUGE_PAGE = 2 * 1024 * 1024;

std::uint64_t round_up(std::uint64_t n, std::uint64_t unit)
{
    return (n + unit - 1) / unit * unit;
}

// Huge pages back only whole aligned huge pages of a writable range, so the
// block starts on one and its writable part always ends on one: with a
// range that ended at the capacity, the huge page that straddles its end
// would be filled with small pages.
int commit(unsigned char* block, std::uint64_t capacity)
{
    block_header* header = header_of(block);
    std::uint64_t wanted = round_up(capacity, HUGE_PAGE);
    if (wanted <= header->committed)
        return 1;
    if (mprotect(block + header->committed, static_cast<std::size_t>(wanted - header->committed),
                 PROT_READ | PROT_WRITE) != 0)
        return 0;
    header->committed = static_cast<std::size_t>(wanted);
    return 1;
}

// The whole range for max_capacity at once, without memory behind it: the
// block grows in place and never has to be copied or remapped, which would
// break its huge pages up. The header takes a small page of its own just
// before the block.
unsigned char* reserve(std::uint64_t capacity, std::uint64_t max_capacity)
{
    long page_size = sysconf(_SC_PAGESIZE);
    if (page_size <= 0)
        return nullptr;
    const std::uint64_t page = static_cast<std::uint64_t>(page_size);
    const std::uint64_t span = round_up(max_capacity, HUGE_PAGE);
    const std::uint64_t length = page + HUGE_PAGE + span;
    if (length > SIZE_MAX)
        return nullptr;
    // Not MAP_NORESERVE: the kernel then checks each growth against the
    // memory there is, as it checks realloc, and a growth it refuses is a
    // message instead of a run ended by the out-of-memory killer.
    void* range = mmap(nullptr, static_cast<std::size_t>(length), PROT_NONE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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
    if (mprotect(head, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE) != 0) {
        munmap(head, static_cast<std::size_t>(page + span));
        return nullptr;
    }
    // Advice only: without it the block works the same, with small pages.
    madvise(block, static_cast<std::size_t>(span), MADV_HUGEPAGE);
    *header_of(block) = {head, static_cast<std::size_t>(page + span), 0, max_capacity};
    if (!commit(block, capacity)) {
        munmap(head, static_cast<std::size_t>(page + span));
        return nullptr;
    }
    return block;
}
#endif

} // namespace

unsigned char* allocate_image_block(std::uint64_t capacity, std::uint64_t max_capacity, int layout)
{
#ifdef IMAGE_BLOCK_RESERVED
    if (layout == IMAGE_BLOCK_BEST) {
        if (unsigned char* block = reserve(capacity, max_capacity))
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
        return commit(*block, capacity);
#endif
    return grow_heap(block, capacity);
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
