// The image buffer's block: its contents across growth, its ceiling, and on
// Linux the huge-page range that it grows in.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "ascii_hex/image_block.h"
#include "ascii_hex/image_types.h"
#include "tests/unit/ascii_hex/code_paths.h"

namespace {

// Fills bytes [from, to) of the block with a pattern of their offsets.
void fill(unsigned char* block, std::uint64_t from, std::uint64_t to)
{
    for (std::uint64_t i = from; i < to; ++i)
        block[i] = static_cast<unsigned char>(i * 31 + (i >> 12));
}

// The first and the last byte of every 4 KiB, and the last byte.
bool holds_pattern(const unsigned char* block, std::uint64_t to)
{
    for (std::uint64_t i = 0; i < to; i += 4095)
        if (block[i] != static_cast<unsigned char>(i * 31 + (i >> 12)))
            return false;
    return block[to - 1] == static_cast<unsigned char>((to - 1) * 31 + ((to - 1) >> 12));
}

TEST(image_block, keeps_its_contents_as_it_grows)
{
    for (const block_layout_row& layout : block_layouts()) {
        SCOPED_TRACE(layout.name);
        std::uint64_t capacity = IMAGE_CHUNK;
        unsigned char* block = allocate_image_block(capacity, IMAGE_CAPACITY_MAX, layout.layout);
        ASSERT_NE(block, nullptr);
        fill(block, 0, capacity);
        // Doubling, then steps of one chunk, as the reader grows it.
        for (std::uint64_t next : {2, 4, 8, 9, 10, 16, 17}) {
            ASSERT_EQ(grow_image_block(&block, next * IMAGE_CHUNK), 1) << next;
            fill(block, capacity, next * IMAGE_CHUNK);
            capacity = next * IMAGE_CHUNK;
            ASSERT_TRUE(holds_pattern(block, capacity)) << next;
        }
        release_image_block(block);
    }
}

// The ceiling the block was made for stands; a refused growth leaves the
// block whole and usable.
TEST(image_block, growth_past_its_ceiling_is_refused)
{
    for (const block_layout_row& layout : block_layouts()) {
        SCOPED_TRACE(layout.name);
        const std::uint64_t ceiling = 3 * std::uint64_t{IMAGE_CHUNK};
        unsigned char* block = allocate_image_block(IMAGE_CHUNK, ceiling, layout.layout);
        ASSERT_NE(block, nullptr);
        fill(block, 0, IMAGE_CHUNK);
        unsigned char* before = block;
        EXPECT_EQ(grow_image_block(&block, ceiling + IMAGE_CHUNK), 0);
        EXPECT_EQ(block, before);
        EXPECT_TRUE(holds_pattern(block, IMAGE_CHUNK));
        ASSERT_EQ(grow_image_block(&block, ceiling), 1);
        fill(block, IMAGE_CHUNK, ceiling);
        EXPECT_TRUE(holds_pattern(block, ceiling));
        release_image_block(block);
    }
}

TEST(image_block, heap_layout_on_request)
{
    unsigned char* block = allocate_image_block(IMAGE_CHUNK, IMAGE_CAPACITY_MAX, IMAGE_BLOCK_HEAP);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(image_block_layout(block), IMAGE_BLOCK_HEAP);
    release_image_block(block);
    release_image_block(nullptr);
}

// The growth at the byte count's limit: the doubling from 8192 chunks
// (4,194,304,000 bytes) and the chunk's step from 8388 chunks
// (4,294,656,000) both end at 4,294,967,295, where nothing grows; an
// image of that many bytes then fills the block.
TEST(image_growth, last_growth_takes_what_is_left_up_to_the_limit)
{
    const std::uint64_t chunk = IMAGE_CHUNK;
    const std::uint64_t limit = 4294967295u;
    ASSERT_EQ(IMAGE_CAPACITY_MAX, limit);
    struct step {
        std::uint64_t capacity, doubled, one_chunk;
    };
    const step steps[] = {
        {chunk, 2 * chunk, 2 * chunk},
        {3 * chunk, 6 * chunk, 4 * chunk},
        {4096 * chunk, 8192 * chunk, 4097 * chunk},
        {8192 * chunk, limit, 8193 * chunk},
        {8388 * chunk, limit, limit},
        {limit - 1, limit, limit},
        {limit, limit, limit},
    };
    for (const step& s : steps) {
        const image_growth next = next_image_capacity(s.capacity, limit);
        EXPECT_EQ(next.doubled, s.doubled) << s.capacity;
        EXPECT_EQ(next.one_chunk, s.one_chunk) << s.capacity;
    }
    // Under a ceiling that is no multiple of the chunk, and above one.
    EXPECT_EQ(next_image_capacity(2 * chunk, 3 * chunk + 7).doubled, 3 * chunk + 7);
    EXPECT_EQ(next_image_capacity(3 * chunk, 3 * chunk + 7).one_chunk, 3 * chunk + 7);
    EXPECT_EQ(next_image_capacity(4 * chunk, 3 * chunk).doubled, 4 * chunk);
}

#ifdef __linux__
// On Linux the block starts on a huge page whatever its capacity, grows in
// place through the next doubling, and keeps its contents when it moves on to
// a larger range, past the size from which its range takes small pages
// (256 MiB) and up to its ceiling; none of it is written but what is filled
// here. A ceiling of 800 chunks (some 400 MB) shows all of it within 800 MB
// of address space.
TEST(image_block, huge_page_block_stays_aligned_as_it_grows)
{
    const std::uint64_t chunk = IMAGE_CHUNK;
    const std::uint64_t ceiling = 800 * chunk + chunk / 2;
    unsigned char* block = allocate_image_block(chunk, ceiling, IMAGE_BLOCK_BEST);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(image_block_layout(block), IMAGE_BLOCK_BEST);
    fill(block, 0, chunk);
    unsigned char* start = block;
    for (std::uint64_t capacity : {2 * chunk}) {
        ASSERT_EQ(grow_image_block(&block, capacity), 1) << capacity;
        EXPECT_EQ(block, start) << capacity;
    }
    for (std::uint64_t capacity : {8 * chunk, 9 * chunk, 64 * chunk, 300 * chunk, ceiling}) {
        ASSERT_EQ(grow_image_block(&block, capacity), 1) << capacity;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (2 * 1024 * 1024), 0u) << capacity;
        EXPECT_EQ(image_block_layout(block), IMAGE_BLOCK_BEST);
        block[capacity - 1] = 0x5A; // the last byte is there to write
        EXPECT_EQ(block[capacity - 1], 0x5A);
        EXPECT_TRUE(holds_pattern(block, chunk)) << capacity;
    }
    release_image_block(block);
}

// The bytes of address space this process has mapped, from /proc/self/maps
// (under qemu-user, the program's own mappings); 0 when it cannot be read.
std::uint64_t mapped_bytes()
{
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (maps == nullptr)
        return 0;
    std::uint64_t total = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned long long first = 0, end = 0;
        if (std::sscanf(line, "%llx-%llx", &first, &end) == 2)
            total += end - first;
    }
    std::fclose(maps);
    return total;
}

// A block's range is reserved larger than it needs, to start it on a huge
// page; the ends it does not need are given back at once, and the rest when
// it is released, as it grows and moves too. Were up to 2 MiB kept before
// each range, an image that fits a tight address-space limit would not.
TEST(image_block, released_blocks_give_back_their_address_space)
{
    auto rounds = [] {
        for (int round = 0; round < 8; ++round) {
            unsigned char* block = allocate_image_block(IMAGE_CHUNK, IMAGE_CAPACITY_MAX, IMAGE_BLOCK_BEST);
            if (block == nullptr)
                return false;
            const bool grown = grow_image_block(&block, 9 * std::uint64_t{IMAGE_CHUNK}) == 1;
            release_image_block(block);
            if (!grown)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(rounds()); // the first, for what the process maps once
    const std::uint64_t before = mapped_bytes();
    ASSERT_NE(before, 0u);
    ASSERT_TRUE(rounds());
    EXPECT_LE(mapped_bytes(), before + 64 * 1024);
}
#else
// Without huge pages to ask for, the best layout is the heap.
TEST(image_block, heap_where_there_are_no_huge_pages)
{
    unsigned char* block = allocate_image_block(IMAGE_CHUNK, IMAGE_CAPACITY_MAX, IMAGE_BLOCK_BEST);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(image_block_layout(block), IMAGE_BLOCK_HEAP);
    release_image_block(block);
}
#endif

} // namespace
