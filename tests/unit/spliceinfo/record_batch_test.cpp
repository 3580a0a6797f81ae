// The batch of waiting records: its sort by address gives the records in
// address order, each once with its line and length, through the copy or,
// for a part larger than the copy, in place; the batch is added when its
// records touch; lines far apart come back as they went in.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <vector>

#include "spliceinfo/record_batch.h"

namespace {

std::vector<pending_record> all_records(const record_batch* batch)
{
    std::vector<pending_record> records;
    for (std::size_t i = 0; i < batch->count; ++i)
        records.push_back(batch_record(batch, i));
    return records;
}

// Records at distinct addresses in a shuffled order, sorted: each comes
// back once, in address order, with its line and length.
void expect_sorted(const std::vector<std::uint64_t>& addresses)
{
    record_batch batch;
    init_record_batch(&batch);
    std::vector<pending_record> given;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        given.push_back({addresses[i], 7 + 3 * i, 1 + i % 255});
        ASSERT_EQ(batch_add(&batch, given.back()), 0);
    }
    sort_by_address(&batch);
    std::sort(given.begin(), given.end(),
              [](const pending_record& a, const pending_record& b) { return a.first < b.first; });
    const std::vector<pending_record> sorted = all_records(&batch);
    ASSERT_EQ(sorted.size(), given.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        ASSERT_EQ(sorted[i].first, given[i].first) << i;
        ASSERT_EQ(sorted[i].line, given[i].line) << i;
        ASSERT_EQ(sorted[i].length, given[i].length) << i;
    }
    sort_by_line(&batch);
    for (std::size_t i = 0; i < batch.count; ++i)
        ASSERT_EQ(batch_record(&batch, i).line, 7 + 3 * i) << i;
    free_record_batch(&batch);
}

// The addresses of `count` records `step` bytes apart from `base`, in a
// random order.
std::vector<std::uint64_t> shuffled(std::size_t count, std::uint64_t step, std::uint64_t base, unsigned seed)
{
    std::vector<std::uint64_t> addresses;
    for (std::size_t k = 0; k < count; ++k)
        addresses.push_back(base + step * k);
    std::mt19937 random(seed);
    std::shuffle(addresses.begin(), addresses.end(), random);
    return addresses;
}

TEST(record_batch, sorts_through_the_copy)
{
    // Addresses that differ in 10 bits: one pass of the copy, whose result
    // goes back into the batch; in 15 and 13 bits: two passes.
    expect_sorted({0x20, 0x00, 0x10});
    expect_sorted(shuffled(1000, 16, 0, 9));
    expect_sorted(shuffled(20000, 32, 0, 1));
    expect_sorted(shuffled(5000, 16, 0x10000000, 2));
}

TEST(record_batch, sorts_a_part_larger_than_the_copy_in_place)
{
    // 300000 records: the highest digit parts them in place, each part
    // then through the copy; the top of the address space too; and
    // addresses all in one part of the highest digit, so that it is
    // parted again.
    expect_sorted(shuffled(300000, 16, 0x10000000, 3));
    expect_sorted(shuffled(300000, 4096, 0x100, 4));
    std::vector<std::uint64_t> one_part = shuffled(100000, 1, 0x1000, 5);
    one_part.insert(one_part.begin() + 500, 0x80000000);
    expect_sorted(one_part);
}

TEST(record_batch, is_added_when_its_records_touch)
{
    // 4096 records out of order that touch are one run: added. 4096
    // records 32 bytes apart wait, at 8192 too, until the records between
    // them come.
    record_batch batch;
    init_record_batch(&batch);
    std::vector<std::uint64_t> touching = shuffled(4096, 16, 0, 6);
    for (std::size_t i = 0; i < touching.size(); ++i) {
        ASSERT_EQ(batch_add(&batch, {touching[i], 2 + i, 16}), 0);
        ASSERT_EQ(batch_ready(&batch), i + 1 == touching.size()) << i;
    }
    batch_clear(&batch);
    std::vector<std::uint64_t> apart = shuffled(8192, 32, 0, 7);
    for (std::size_t i = 0; i < apart.size(); ++i) {
        ASSERT_EQ(batch_add(&batch, {apart[i], 2 + i, 16}), 0);
        ASSERT_FALSE(batch_ready(&batch)) << i;
    }
    std::vector<std::uint64_t> between = shuffled(8192, 32, 16, 8);
    bool ready = false;
    for (std::size_t i = 0; i < between.size() && !ready; ++i) {
        ASSERT_EQ(batch_add(&batch, {between[i], 9000 + i, 16}), 0);
        ready = batch_ready(&batch);
    }
    EXPECT_TRUE(ready);
    EXPECT_EQ(batch.count, 16384u);
    free_record_batch(&batch);
}

TEST(record_batch, keeps_lines_far_apart)
{
    record_batch batch;
    init_record_batch(&batch);
    const std::uint64_t first = 0xFFFFFFF000000000;
    ASSERT_EQ(batch_add(&batch, {0xFFFFFFFF, first, 1}), 0);
    ASSERT_EQ(batch_add(&batch, {0, first + (std::uint64_t{1} << 56) - 1, 255}), 0);
    // A line 2^56 after the first: the batch must be added first.
    EXPECT_EQ(batch_add(&batch, {16, first + (std::uint64_t{1} << 56), 4}), EOVERFLOW);
    ASSERT_EQ(batch.count, 2u);
    EXPECT_EQ(batch_record(&batch, 0).first, 0xFFFFFFFFu);
    EXPECT_EQ(batch_record(&batch, 0).line, first);
    EXPECT_EQ(batch_record(&batch, 0).length, 1u);
    EXPECT_EQ(batch_record(&batch, 1).line, first + (std::uint64_t{1} << 56) - 1);
    EXPECT_EQ(batch_record(&batch, 1).length, 255u);
    EXPECT_EQ(batch.last_line, first + (std::uint64_t{1} << 56) - 1);
    batch_clear(&batch);
    ASSERT_EQ(batch_add(&batch, {16, first + (std::uint64_t{1} << 56), 4}), 0);
    EXPECT_EQ(batch_record(&batch, 0).line, first + (std::uint64_t{1} << 56));
    free_record_batch(&batch);
}

} // namespace
