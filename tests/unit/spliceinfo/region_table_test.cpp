// The regions of --region: the word read at its edges, and where a record's
// bytes fall outside them, with the nearest region.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "spliceinfo/region_table.h"
#include "tests/kit/table_tests.h"

namespace {

// The expected reading of one region word. When `wrong` is set, `first` and `size` are only
// fillers and are not compared. `size` needs 64 bits, because a region over the whole space has
// 2^32 bytes.
struct word_row {
    std::string name;
    std::string word;
    const char* wrong; // null when it is a region
    std::uint64_t first;
    std::uint64_t size;
};

const std::vector<word_row>& word_rows()
{
    // The rows at the top of the space come in pairs: FFFFFFFF:1 ends on the last 32-bit address,
    // while FFFFFFFF:2 would need address 0x100000000. Likewise 4096M is exactly 2^32 bytes and
    // fits from 0, and 4097M does not.
    static const std::vector<word_row> rows = {
        {"hex_start_with_0x_and_k", "boot=0x08000000:16K", nullptr, 0x08000000, 16384},
        {"hex_start_without_0x_and_m", "flash=8004000:1M", nullptr, 0x08004000, 1 << 20},
        {"hex_size", "ram=20000000:0x5000", nullptr, 0x20000000, 0x5000},
        {"lower_case_digits", "r=abcdef00:256", nullptr, 0xABCDEF00, 256},
        {"up_to_the_top", "top=FFFFFFFF:1", nullptr, 0xFFFFFFFF, 1},
        {"the_whole_space", "all=0:4096M", nullptr, 0, std::uint64_t{1} << 32},
        {"name_of_16", "a.b-c_d012345678=0:1", nullptr, 0, 1},
        {"name_of_17", "a.b-c_d01234567890=0:1", REGION_BAD_NAME, 0, 0},
        {"no_name", "=0:1", REGION_BAD_NAME, 0, 0},
        {"blank_in_name", "my flash=0:1", REGION_BAD_NAME, 0, 0},
        {"no_start", "a=:1", REGION_BAD_START, 0, 0},
        {"start_of_9_digits", "a=000000000:1", REGION_BAD_START, 0, 0},
        {"no_colon", "a=100", REGION_BAD_START, 0, 0},
        {"no_size", "a=100:", REGION_BAD_SIZE, 0, 0},
        {"size_0", "a=100:0", REGION_BAD_SIZE, 0, 0},
        {"size_unit_g", "a=100:1G", REGION_BAD_SIZE, 0, 0},
        {"size_after_unit", "a=100:1KB", REGION_BAD_SIZE, 0, 0},
        {"past_the_top", "a=FFFFFFFF:2", REGION_PAST_TOP, 0, 0},
        {"size_past_the_space", "a=0:4097M", REGION_PAST_TOP, 0, 0},
        {"size_of_many_digits", "a=0:99999999999999999999999", REGION_PAST_TOP, 0, 0},
    };
    return rows;
}

class region_word : public ::testing::TestWithParam<word_row> {};

TEST_P(region_word, reads)
{
    const word_row& row = GetParam();
    memory_region r;
    const char* wrong = parse_region(row.word.c_str(), &r);
    // Null on either side becomes the words "a region", so texts are compared, not pointers, and a
    // failure shows which side took the word for a region.
    EXPECT_STREQ(wrong != nullptr ? wrong : "a region", row.wrong != nullptr ? row.wrong : "a region");
    // `r` starts uninitialised, so it is read only for words expected to parse.
    if (row.wrong == nullptr) {
        EXPECT_EQ(r.first, row.first);
        EXPECT_EQ(r.size, row.size);
        EXPECT_EQ(std::string(region_name(r).text), row.word.substr(0, row.word.find('=')));
    }
}

INSTANTIATE_TABLE_TESTS(region_word, word_rows());

// Regions 1000-1FFF, 3000-3FFF and 4000-40FF (touching), given out of order.
region_table three_regions()
{
    region_table table{};
    const char* const words[] = {"c=4000:256", "a=1000:4K", "b=3000:4K"};
    for (const char* word : words) {
        memory_region r;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function
        // returns a table.
        EXPECT_EQ(parse_region(word, &r), nullptr);
        EXPECT_EQ(add_region(&table, r), 0);
    }
    // Settled once, after the last region is added and before any lookup. The expected 0 also
    // holds that touching regions are accepted.
    EXPECT_EQ(settle_regions(&table, "test"), 0);
    return table;
}

struct outside_row {
    std::string name;
    std::uint64_t first;
    std::uint64_t length;
    bool outside;
    // Both ends are inclusive: 0x0FF8 to 0x0FFF is 8 bytes.
    std::uint64_t outside_first, outside_last, bytes;
    // The first letter of the region's name, so that a row does not depend on where the region
    // stands in the table.
    char nearest;
};

const std::vector<outside_row>& outside_rows()
{
    // The gap row covers 0x1FFF to 0x3000: one byte in a, 0x1000 outside, one in b. The outside
    // part lies equally near both, and the lower region is expected.
    static const std::vector<outside_row> rows = {
        {"inside", 0x1000, 16, false, 0, 0, 0, 0},
        {"across_touching_regions", 0x3FF0, 32, false, 0, 0, 0, 0},
        {"below_every_region", 0x0F00, 16, true, 0x0F00, 0x0F0F, 16, 'a'},
        {"across_the_start", 0x0FF8, 16, true, 0x0FF8, 0x0FFF, 8, 'a'},
        {"across_the_end", 0x1FF8, 16, true, 0x2000, 0x2007, 8, 'a'},
        // 2000-2FFF lies between a and b: the nearer one is named.
        {"nearer_the_one_above", 0x2F00, 16, true, 0x2F00, 0x2F0F, 16, 'b'},
        {"over_a_gap_between_regions", 0x1FFF, 0x1002, true, 0x2000, 0x2FFF, 0x1000, 'a'},
        {"above_every_region", 0x8000, 4, true, 0x8000, 0x8003, 4, 'c'},
        {"past_the_touching_ones", 0x40F0, 32, true, 0x4100, 0x410F, 16, 'c'},
    };
    return rows;
}

class region_outside : public ::testing::TestWithParam<outside_row> {};

TEST_P(region_outside, finds)
{
    const outside_row& row = GetParam();
    region_table table = three_regions();
    outside_part part{};
    ASSERT_EQ(find_outside(&table, row.first, row.length, &part), row.outside);
    // For a record wholly inside, the row holds no part to compare.
    if (!row.outside)
        return;
    EXPECT_EQ(part.first, row.outside_first);
    EXPECT_EQ(part.last, row.outside_last);
    EXPECT_EQ(part.bytes, row.bytes);
    EXPECT_EQ(table.regions[part.nearest].name[0], row.nearest);
}

INSTANTIATE_TABLE_TESTS(region_outside, outside_rows());

// After a record inside one region, the next outside it is still found.
TEST(region_outside, after_a_hit)
{
    // One table serves both lookups, unlike the rows above, which each build their own. The second
    // record runs from 0x2FF8 to 0x3007, so only its first 8 bytes lie outside b.
    region_table table = three_regions();
    outside_part part{};
    EXPECT_FALSE(find_outside(&table, 0x3000, 16, &part));
    EXPECT_TRUE(find_outside(&table, 0x2FF8, 16, &part));
    EXPECT_EQ(part.last, 0x2FFFu);
}

} // namespace
