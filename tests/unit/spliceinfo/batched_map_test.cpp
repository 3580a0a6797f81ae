// The scan adds data records to the address map in batches, in address
// order: the map, the inputs' ranges and the overlaps it reports must be
// those of the records added one by one in line order, whatever the order
// of the records, across batches and with other entries between them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/block_size.h"
#include "spliceinfo/input_scan.h"
#include "tests/kit/files.h"

namespace {

struct record {
    std::uint64_t first;
    std::uint64_t length;
    bool bad_checksum;
};

std::string s3_line(const record& r)
{
    std::vector<unsigned> bytes = {static_cast<unsigned>(r.length + 5)};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<unsigned>(r.first >> shift & 0xFF));
    for (std::uint64_t i = 0; i < r.length; ++i)
        bytes.push_back(static_cast<unsigned>(i & 0xFF));
    unsigned sum = 0;
    for (unsigned b : bytes)
        sum += b;
    bytes.push_back((~sum + (r.bad_checksum ? 1 : 0)) & 0xFF);
    std::string line = "S3";
    char hex[3];
    for (unsigned b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line + "\n";
}

std::string file_of(const std::vector<record>& records)
{
    std::string text = "S0030000FC\n";
    for (const record& r : records)
        text += s3_line(r);
    return text + "S70500000000FA\n";
}

// The first input: records scattered at random over one area, then runs of
// records line after line at rising addresses (regular, with a shorter
// first or last record, or a longer one that breaks the rule), some of
// them continued later or filling gaps, a run at falling addresses, a few
// records over earlier ones and one with a wrong checksum among them.
std::vector<record> first_input()
{
    std::mt19937 random(20261225);
    std::vector<record> records;
    std::vector<std::uint64_t> places(4000);
    for (std::size_t k = 0; k < places.size(); ++k)
        places[k] = k;
    std::shuffle(places.begin(), places.end(), random);
    for (std::size_t k = 0; k < places.size(); ++k) {
        records.push_back({0x100000 + 16 * places[k], 16, false});
        if (k % 997 == 500)
            records.push_back({0x100000 + 16 * places[k / 2] + 3, 2, false});
    }
    std::vector<std::uint64_t> bases(300);
    for (std::size_t k = 0; k < bases.size(); ++k)
        bases[k] = 0x200000 + 0x100 * k;
    std::shuffle(bases.begin(), bases.end(), random);
    for (std::size_t k = 0; k < bases.size(); ++k) {
        std::uint64_t at = bases[k];
        for (int i = 0; i < 8; ++i) {
            std::uint64_t length = 16;
            if (i == 0 && k % 3 == 0)
                length = 12;
            if (i == 7 && k % 5 == 0)
                length = 8;
            if (i == 5 && k % 7 == 0)
                length = 20;
            records.push_back({at, length, k == 150 && i == 3});
            at += length;
        }
        // Some runs go on later, up to the next run's start.
        if (k % 4 == 1)
            records.push_back({bases[k - 1] + 0x80, 0x80, false});
    }
    for (std::uint64_t i = 0; i < 50; ++i)
        records.push_back({0x400000 - 16 * i, 16, false});
    return records;
}

// The second input: short records over the first's, none touching another.
std::vector<record> second_input(const std::vector<record>& first)
{
    std::mt19937 random(7);
    std::vector<record> probes;
    for (std::size_t k = 0; k < first.size() && probes.size() < 45; k += first.size() / 45)
        if (first[k].length >= 12)
            probes.push_back({first[k].first + 5, 1 + k % 3, false});
    std::shuffle(probes.begin(), probes.end(), random);
    return probes;
}

struct found_overlap {
    int input;
    std::uint64_t line;
    overlap_part part;
};

void expect_same_stretches(const address_ranges* a, const address_ranges* b)
{
    const ordered_tree<stretch>* x = &a->stretches;
    const ordered_tree<stretch>* y = &b->stretches;
    ASSERT_EQ(x->count, y->count);
    std::uint32_t i = tree_lowest(x);
    std::uint32_t j = tree_lowest(y);
    for (; i != NO_NODE && j != NO_NODE; i = tree_after(x, i), j = tree_after(y, j)) {
        const stretch& s = x->nodes[i];
        const stretch& t = y->nodes[j];
        ASSERT_EQ(s.key, t.key);
        EXPECT_EQ(s.end, t.end) << std::hex << s.key;
        EXPECT_EQ(s.input, t.input) << std::hex << s.key;
        EXPECT_EQ(s.lines, t.lines) << std::hex << s.key;
        EXPECT_EQ(s.min_line, t.min_line) << std::hex << s.key;
        EXPECT_EQ(s.max_line, t.max_line) << std::hex << s.key;
        ASSERT_EQ(s.regular, t.regular) << std::hex << s.key;
        if (s.regular) {
            EXPECT_EQ(s.first_line, t.first_line) << std::hex << s.key;
            EXPECT_EQ(s.head_end, t.head_end) << std::hex << s.key;
            EXPECT_EQ(s.length, t.length) << std::hex << s.key;
            EXPECT_EQ(s.closed, t.closed) << std::hex << s.key;
        }
    }
    EXPECT_EQ(i, NO_NODE);
    EXPECT_EQ(j, NO_NODE);
}

TEST(batched_map, is_the_map_of_the_records_one_by_one)
{
    const std::vector<record> inputs[2] = {first_input(), second_input(first_input())};

    // The records one by one, in line order; a later input's first line,
    // its header, is dropped, so its records stand on the same lines.
    address_ranges expected;
    init_address_ranges(&expected);
    range_set expected_ranges[2];
    std::vector<found_overlap> expected_overlaps;
    for (int input = 0; input < 2; ++input) {
        init_range_set(&expected_ranges[input]);
        std::uint64_t line = 2;
        for (const record& r : inputs[input]) {
            overlap_part parts[OVERLAPS_MAX];
            std::size_t count = 0;
            ASSERT_EQ(add_range(&expected_ranges[input], r.first, r.length), 0);
            ASSERT_EQ(add_record(&expected, r.first, r.length, input, line, parts, &count), 0);
            for (std::size_t k = 0; k < count; ++k)
                expected_overlaps.push_back({input, line, parts[k]});
            ++line;
        }
    }

    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    join_line_end state = JOIN_START;
    for (int input = 0; input < 2; ++input) {
        ASSERT_EQ(add_input(&model, input == 0 ? "a.srec" : "b.srec", input + 1), input);
        std::FILE* in = stream_of(file_of(inputs[input]));
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(scan_input(in, &model, input, input > 0, block, &state), 0);
        std::fclose(in);
    }

    expect_same_stretches(&model.addresses, &expected);
    for (int input = 0; input < 2; ++input) {
        range_cursor a{};
        range_cursor b{};
        address_range ra;
        address_range rb;
        int more;
        while ((more = next_range(&model.inputs[input].ranges, &a, &ra)) != 0) {
            ASSERT_EQ(next_range(&expected_ranges[input], &b, &rb), 1);
            EXPECT_EQ(ra.first, rb.first);
            EXPECT_EQ(ra.last, rb.last);
        }
        EXPECT_EQ(next_range(&expected_ranges[input], &b, &rb), 0);
    }

    // Every entry in line order; the overlaps as they were found.
    std::size_t next = 0;
    int last_input = 0;
    std::uint64_t last_line = 0;
    bool checksum = false;
    for (std::size_t i = 0; i < model.entry_count; ++i) {
        const entry& e = model.entries[i];
        if (e.input != last_input)
            last_line = 0;
        EXPECT_GE(e.line, last_line) << i;
        last_input = e.input;
        last_line = e.line;
        checksum = checksum || e.kind == KIND_CHECKSUM;
        if (e.kind != KIND_OVERLAP)
            continue;
        ASSERT_LT(next, expected_overlaps.size());
        const found_overlap& o = expected_overlaps[next++];
        EXPECT_EQ(e.input, o.input) << i;
        EXPECT_EQ(e.line, o.line) << i;
        EXPECT_EQ(e.fields.overlap.first, o.part.first) << i;
        EXPECT_EQ(e.fields.overlap.last, o.part.last) << i;
        EXPECT_EQ(e.fields.overlap.earlier_first_line, o.part.earlier_first_line) << i;
        EXPECT_EQ(e.fields.overlap.earlier_last_line, o.part.earlier_last_line) << i;
        EXPECT_EQ(e.fields.overlap.earlier_input, o.part.earlier_input) << i;
    }
    EXPECT_EQ(next, expected_overlaps.size());
    EXPECT_TRUE(checksum);
    EXPECT_GT(expected_overlaps.size(), 40u);

    free_join_model(&model);
    free_address_ranges(&expected);
    free_range_set(&expected_ranges[0]);
    free_range_set(&expected_ranges[1]);
}

// A record that fills the gap between two stretches of its input, right
// after the record below it, joins both: the lines of the three are named
// as one span.
TEST(batched_map, a_record_that_closes_a_gap_joins_both_sides)
{
    address_ranges map;
    init_address_ranges(&map);
    overlap_part parts[OVERLAPS_MAX];
    std::size_t count = 0;
    ASSERT_EQ(add_record(&map, 0x20, 16, 0, 2, parts, &count), 0);
    ASSERT_EQ(add_record(&map, 0x00, 16, 0, 3, parts, &count), 0);
    ASSERT_EQ(add_record(&map, 0x10, 16, 0, 4, parts, &count), 0);
    EXPECT_EQ(map.stretches.count, 1u);
    ASSERT_EQ(add_record(&map, 0x18, 1, 1, 2, parts, &count), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(parts[0].earlier_first_line, 2u);
    EXPECT_EQ(parts[0].earlier_last_line, 4u);
    // The same at falling addresses.
    ASSERT_EQ(add_record(&map, 0x100, 16, 2, 2, parts, &count), 0);
    ASSERT_EQ(add_record(&map, 0x130, 16, 2, 3, parts, &count), 0);
    ASSERT_EQ(add_record(&map, 0x120, 16, 2, 4, parts, &count), 0);
    ASSERT_EQ(add_record(&map, 0x110, 16, 2, 5, parts, &count), 0);
    EXPECT_EQ(map.stretches.count, 2u);
    free_address_ranges(&map);
}

} // namespace
