// spliceinfo's record reader and its map of written addresses, on lines and
// records given as tables.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "s_record/record_parse.h"
#include "spliceinfo/address_map.h"
#include "tests/kit/table_tests.h"

namespace {

struct record_row {
    std::string name;
    std::string line;
    record_fault fault;
    int type;
    std::uint32_t address;
    std::size_t data_bytes;
    unsigned stored;
    unsigned computed;
    std::size_t column;
};

const std::vector<record_row>& record_rows()
{
    static const std::vector<record_row> rows = {
        {"s1", "S1071000010203046E", RECORD_OK, 1, 0x1000, 4, 0x6E, 0xDE, 0},
        {"s2_lower_case", "S2080a0b0c0102030494", RECORD_OK, 2, 0x0A0B0C, 4, 0x94, 0xCC, 0},
        {"s3", "S30900002000A1A2A3A44C", RECORD_OK, 3, 0x2000, 4, 0x4C, 0x4C, 0},
        {"s0_empty", "S0030000FC", RECORD_OK, 0, 0, 0, 0xFC, 0xFC, 0},
        {"s7", "S70500000000FA", RECORD_OK, 7, 0, 0, 0xFA, 0xFA, 0},
        {"s9_start", "S9031000EC", RECORD_OK, 9, 0x1000, 0, 0xEC, 0xEC, 0},
        {"no_s", "s9031000EC", RECORD_NO_TYPE, -1, 0, 0, 0, 0, 0},
        {"no_digit", "SX031000EC", RECORD_NO_TYPE, -1, 0, 0, 0, 0, 0},
        {"lone_s", "S", RECORD_NO_TYPE, -1, 0, 0, 0, 0, 0},
        {"s4", "S4031000EC", RECORD_NO_SUCH_TYPE, 4, 0, 0, 0, 0, 0},
        {"not_hex_high", "S1071000G10203046E", RECORD_NOT_HEX, 1, 0, 0, 0, 0, 9},
        {"not_hex_low", "S10710000G0203046E", RECORD_NOT_HEX, 1, 0, 0, 0, 0, 10},
        {"not_hex_last_of_odd", "S1071000010203046 ", RECORD_NOT_HEX, 1, 0, 0, 0, 0, 18},
        {"odd_digits", "S1071000010203046", RECORD_ODD_DIGITS, 1, 0, 0, 0, 0, 0},
        {"no_digits", "S1", RECORD_TOO_SHORT, 1, 0, 0, 0, 0, 0},
        {"count_only", "S103", RECORD_TOO_SHORT, 1, 0, 0, 0, 0, 0},
        {"address_cut", "S3030000FC", RECORD_TOO_SHORT, 3, 0, 0, 0, 0, 0},
        {"count_too_large", "S1081000010203046E", RECORD_COUNT_MISMATCH, 1, 0, 0, 0, 0, 0},
        {"count_too_small", "S1061000010203046E", RECORD_COUNT_MISMATCH, 1, 0, 0, 0, 0, 0},
    };
    return rows;
}

class record_parse_table : public ::testing::TestWithParam<record_row> {};

TEST_P(record_parse_table, reads)
{
    const record_row& row = GetParam();
    srecord r;
    parse_record(row.line.data(), row.line.size(), row.line.size(), &r);
    EXPECT_EQ(r.fault, row.fault);
    EXPECT_EQ(r.type, row.type);
    if (row.fault == RECORD_OK) {
        EXPECT_EQ(r.address, row.address);
        EXPECT_EQ(r.data_bytes, row.data_bytes);
        EXPECT_EQ(r.stored_checksum, row.stored);
        EXPECT_EQ(r.computed_checksum, row.computed);
    }
    if (row.fault == RECORD_NOT_HEX) {
        EXPECT_EQ(r.column, row.column);
    }
}

INSTANTIATE_TABLE_TESTS(record_parse_table, record_rows());

// A line longer than the characters held is judged by those and its length.
TEST(record_parse, a_line_longer_than_held_is_no_record)
{
    std::string line = "S3FF" + std::string(2000, '0');
    srecord r;
    parse_record(line.data(), 1024, line.size(), &r);
    EXPECT_EQ(r.fault, RECORD_COUNT_MISMATCH);
    EXPECT_EQ(r.following_bytes, 1000u);
    line[100] = 'x';
    parse_record(line.data(), 1024, line.size(), &r);
    EXPECT_EQ(r.fault, RECORD_NOT_HEX);
    EXPECT_EQ(r.column, 101u);
}

// Every byte value in every digit column of records of several lengths
// (the digits are read sixteen or eight at a time, the rest one pair at a
// time, the address apart): a hex
// digit of either case keeps the record, with the checksum of the bytes the
// line now holds; any other byte is reported at its column.
TEST(record_parse, every_character_in_every_column)
{
    const std::string lines[] = {
        "S2051234567FDF",
        "S1071000010203046E",
        "S30900002000A1A2A3A44C",
        "S3250800000000112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF" + std::string("E2"),
    };
    for (const std::string& line : lines) {
        for (std::size_t at = 2; at < line.size(); ++at) {
            for (int c = 0; c < 256; ++c) {
                std::string text = line;
                text[at] = static_cast<char>(c);
                srecord r;
                parse_record(text.data(), text.size(), text.size(), &r);
                const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
                if (!digit) {
                    ASSERT_EQ(r.fault, RECORD_NOT_HEX) << text;
                    ASSERT_EQ(r.column, at + 1) << text;
                    continue;
                }
                unsigned bytes[300];
                const std::size_t count = (text.size() - 2) / 2;
                for (std::size_t i = 0; i < count; ++i)
                    bytes[i] = static_cast<unsigned>(std::stoul(text.substr(2 + 2 * i, 2), nullptr, 16));
                if (at < 4) {
                    // The byte count changed: no longer the bytes after it.
                    ASSERT_EQ(r.fault, bytes[0] == count - 1 ? RECORD_OK : RECORD_COUNT_MISMATCH) << text;
                    continue;
                }
                unsigned sum = 0;
                for (std::size_t i = 0; i + 1 < count; ++i)
                    sum += bytes[i];
                ASSERT_EQ(r.fault, RECORD_OK) << text;
                ASSERT_EQ(r.stored_checksum, bytes[count - 1]) << text;
                ASSERT_EQ(r.computed_checksum, ~sum & 0xFFu) << text;
                const std::size_t address_bytes = r.type == 1 ? 2 : r.type == 2 ? 3 : 4;
                std::uint32_t address = 0;
                for (std::size_t i = 1; i <= address_bytes; ++i)
                    address = address << 8 | bytes[i];
                ASSERT_EQ(r.address, address) << text;
            }
        }
    }
}

// A line held whole, far longer than a record: its sum is no record's, and
// a bad character is found however far in.
TEST(record_parse, a_long_line_held_whole)
{
    std::string line = "S3FF" + std::string(4000, 'f');
    srecord r;
    parse_record(line.data(), line.size(), line.size(), &r);
    EXPECT_EQ(r.fault, RECORD_COUNT_MISMATCH);
    EXPECT_EQ(r.following_bytes, 2000u);
    line[3001] = '\x80';
    parse_record(line.data(), line.size(), line.size(), &r);
    EXPECT_EQ(r.fault, RECORD_NOT_HEX);
    EXPECT_EQ(r.column, 3002u);
}

// Records added one after another, and what the map says after them.
struct added {
    std::uint64_t first;
    std::uint64_t length;
    int input;
    std::uint64_t line;
};

struct map_row {
    std::string name;
    std::vector<added> records;
    std::vector<address_range> ranges;
    // Every overlap found, in order.
    std::vector<overlap_part> overlaps;
};

const std::vector<map_row>& map_rows()
{
    static const std::vector<map_row> rows = {
        {"in_order_one_range",
         {{0x100, 16, 0, 2}, {0x110, 16, 0, 3}, {0x120, 5, 0, 4}},
         {{0x100, 0x124}},
         {}},
        {"touching_inputs_merge", {{0x100, 16, 0, 2}, {0x110, 16, 1, 2}}, {{0x100, 0x11F}}, {}},
        {"gap_two_ranges", {{0x100, 16, 0, 2}, {0x120, 16, 0, 3}}, {{0x100, 0x10F}, {0x120, 0x12F}}, {}},
        {"backwards", {{0x120, 16, 0, 2}, {0x110, 16, 0, 3}, {0x100, 16, 0, 4}}, {{0x100, 0x12F}}, {}},
        // The line of each earlier record is known exactly in a regular run,
        // a shorter first record included.
        {"overlap_lines_of_a_regular_run",
         {{0x104, 12, 0, 2}, {0x110, 16, 0, 3}, {0x120, 16, 0, 4}, {0x130, 16, 0, 5}, {0x11C, 8, 1, 2}},
         {{0x104, 0x13F}},
         {{0x11C, 0x123, 0, 3, 4}}},
        {"overlap_first_record",
         {{0x100, 16, 0, 2}, {0x110, 16, 0, 3}, {0x100, 4, 1, 7}},
         {{0x100, 0x11F}},
         {{0x100, 0x103, 0, 2, 2}}},
        // Lines that do not follow each other: the run's whole span is named.
        {"overlap_in_an_irregular_run",
         {{0x100, 16, 0, 2}, {0x110, 16, 0, 5}, {0x120, 16, 0, 6}, {0x118, 4, 1, 2}},
         {{0x100, 0x12F}},
         {{0x118, 0x11B, 0, 2, 6}}},
        // Only the part not written before is added: the rest of the
        // record still counts as written.
        {"partly_new", {{0x100, 8, 0, 2}, {0x104, 8, 1, 2}}, {{0x100, 0x10B}}, {{0x104, 0x107, 0, 2, 2}}},
        {"over_two_stretches",
         {{0x100, 4, 0, 2}, {0x108, 4, 0, 3}, {0x100, 12, 1, 2}},
         {{0x100, 0x10B}},
         {{0x100, 0x103, 0, 2, 2}, {0x108, 0x10B, 0, 3, 3}}},
        {"top_of_32_bits", {{0xFFFFFFF0, 16, 0, 2}}, {{0xFFFFFFF0, 0xFFFFFFFF}}, {}},
    };
    return rows;
}

// Adds a record and keeps its overlaps, in order, after those found before.
void add(address_ranges* map, const added& a, std::vector<overlap_part>* overlaps)
{
    overlap_part found[OVERLAPS_MAX];
    std::size_t count = 0;
    ASSERT_EQ(add_record(map, a.first, a.length, a.input, a.line, found, &count), 0);
    overlaps->insert(overlaps->end(), found, found + count);
}

template <class From>
std::vector<address_range> all_ranges(const From* from,
                                      int (*next)(const From*, range_cursor*, address_range*))
{
    std::vector<address_range> ranges;
    range_cursor cursor{};
    address_range r;
    while (next(from, &cursor, &r))
        ranges.push_back(r);
    return ranges;
}

class address_map_table : public ::testing::TestWithParam<map_row> {};

TEST_P(address_map_table, adds)
{
    const map_row& row = GetParam();
    address_ranges map;
    init_address_ranges(&map);
    std::vector<overlap_part> overlaps;
    for (const added& a : row.records)
        add(&map, a, &overlaps);
    std::vector<address_range> ranges = all_ranges(&map, next_merged_range);
    ASSERT_EQ(ranges.size(), row.ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(ranges[i].first, row.ranges[i].first) << i;
        EXPECT_EQ(ranges[i].last, row.ranges[i].last) << i;
    }
    ASSERT_EQ(overlaps.size(), row.overlaps.size());
    for (std::size_t i = 0; i < overlaps.size(); ++i) {
        EXPECT_EQ(overlaps[i].first, row.overlaps[i].first) << i;
        EXPECT_EQ(overlaps[i].last, row.overlaps[i].last) << i;
        EXPECT_EQ(overlaps[i].earlier_input, row.overlaps[i].earlier_input) << i;
        EXPECT_EQ(overlaps[i].earlier_first_line, row.overlaps[i].earlier_first_line) << i;
        EXPECT_EQ(overlaps[i].earlier_last_line, row.overlaps[i].earlier_last_line) << i;
    }
    free_address_ranges(&map);
}

INSTANTIATE_TABLE_TESTS(address_map_table, map_rows());

// A file written in order is one entry, however many records it has.
TEST(address_map, records_in_order_are_one_stretch)
{
    address_ranges map;
    init_address_ranges(&map);
    std::vector<overlap_part> overlaps;
    for (std::uint64_t i = 0; i < 100000; ++i)
        add(&map, {0x08000000 + 32 * i, 32, 0, 2 + i}, &overlaps);
    EXPECT_EQ(map.stretches.count, 1u);
    add(&map, {0x08000000 + 32 * 77777 + 3, 2, 1, 9}, &overlaps);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].earlier_first_line, 2u + 77777);
    EXPECT_EQ(overlaps[0].earlier_last_line, 2u + 77777);
    free_address_ranges(&map);
}

// Records at falling addresses, or in any order, that fill one range are
// one stretch in the end: the map grows with the ranges, not the records.
TEST(address_map, records_in_any_order_end_as_one_stretch)
{
    for (std::uint64_t step : {std::uint64_t{99991}, std::uint64_t{1}}) {
        address_ranges map;
        init_address_ranges(&map);
        std::vector<overlap_part> overlaps;
        constexpr std::uint64_t N = 100000;
        for (std::uint64_t i = 0; i < N; ++i) {
            const std::uint64_t k = N - 1 - i * step % N;
            add(&map, {0x1000 + 16 * k, 16, 0, 2 + i}, &overlaps);
            if (step == 1) {
                ASSERT_EQ(map.stretches.count, 1u) << i;
            }
        }
        EXPECT_TRUE(overlaps.empty());
        EXPECT_EQ(map.stretches.count, 1u);
        // The span of the lines is what is known of them.
        add(&map, {0x1000 + 16 * 500, 4, 1, 2}, &overlaps);
        ASSERT_EQ(overlaps.size(), 1u);
        EXPECT_EQ(overlaps[0].earlier_first_line, 2u);
        EXPECT_EQ(overlaps[0].earlier_last_line, N + 1);
        free_address_ranges(&map);
    }
}

TEST(range_set, merges_touching_ranges_in_any_order)
{
    range_set set;
    init_range_set(&set);
    for (const auto& [first, length] : {std::pair<std::uint64_t, std::uint64_t>{0x20, 0x10},
                                        {0x00, 0x10},
                                        {0x10, 0x10},
                                        {0x40, 0x10},
                                        {0x48, 0x04}})
        ASSERT_EQ(add_range(&set, first, length), 0);
    std::vector<address_range> ranges = all_ranges(&set, next_range);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, 0x00u);
    EXPECT_EQ(ranges[0].last, 0x2Fu);
    EXPECT_EQ(ranges[1].first, 0x40u);
    EXPECT_EQ(ranges[1].last, 0x4Fu);
    free_range_set(&set);
}

// Many ranges in any order: each is found again in address order, and
// filling the gaps between them, in another order, leaves one range.
struct order_row {
    std::string name;
    std::uint64_t (*place)(std::uint64_t i, std::uint64_t n); // the i-th range added
};

const std::vector<order_row>& order_rows()
{
    static const std::vector<order_row> rows = {
        {"rising", [](std::uint64_t i, std::uint64_t) { return i; }},
        {"falling", [](std::uint64_t i, std::uint64_t n) { return n - 1 - i; }},
        {"scattered", [](std::uint64_t i, std::uint64_t n) { return i * 7919 % n; }},
    };
    return rows;
}

class many_ranges : public ::testing::TestWithParam<order_row> {};

TEST_P(many_ranges, any_order)
{
    constexpr std::uint64_t N = 50000; // a prime apart from 7919
    address_ranges map;
    init_address_ranges(&map);
    range_set set;
    init_range_set(&set);
    std::vector<overlap_part> overlaps;
    for (std::uint64_t i = 0; i < N; ++i) {
        const std::uint64_t k = GetParam().place(i, N);
        add(&map, {32 * k, 4, 0, 2 + k}, &overlaps);
        ASSERT_EQ(add_range(&set, 32 * k, 4), 0);
    }
    const std::vector<address_range> apart = all_ranges(&map, next_merged_range);
    ASSERT_EQ(apart.size(), N);
    for (std::uint64_t k = 0; k < N; ++k)
        ASSERT_TRUE(apart[k].first == 32 * k && apart[k].last == 32 * k + 3) << k;
    EXPECT_EQ(all_ranges(&set, next_range).size(), N);
    for (std::uint64_t i = 0; i < N; ++i) {
        const std::uint64_t k = (i * 7919 + 3) % N;
        add(&map, {32 * k + 4, 28, 1, 2 + k}, &overlaps);
        ASSERT_EQ(add_range(&set, 32 * k + 4, 28), 0);
    }
    EXPECT_TRUE(overlaps.empty());
    for (const auto& ranges : {all_ranges(&map, next_merged_range), all_ranges(&set, next_range)}) {
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].first, 0u);
        EXPECT_EQ(ranges[0].last, 32 * N - 1);
    }
    EXPECT_EQ(set.ranges.count, 1u);
    EXPECT_EQ(written_bytes(&map), 32 * N);
    free_address_ranges(&map);
    free_range_set(&set);
}

INSTANTIATE_TABLE_TESTS(many_ranges, order_rows());

} // namespace
