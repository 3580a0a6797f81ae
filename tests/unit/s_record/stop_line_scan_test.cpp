// splicer's scan for the line ends after which a line may begin with "S7":
// the fast way against the one that goes line by line, with each pattern at
// every place in blocks of every length around the fast way's 32-byte steps.

#include <gtest/gtest.h>

#include <string>

#include "s_record/stop_line_scan.h"
#include "tests/kit/table_tests.h"

namespace {

struct scan_case {
    const char* name;
    std::string pattern;
};

const scan_case SCAN_CASES[] = {
    {"s7_line", "\nS7"},         {"s_then_end", "\nS"}, {"line_end", "\n"},
    {"other_7", "\nX7"},         {"s8_line", "\nS8"},   {"s7_inside", "AS7"},
    {"two_line_ends", "\n\nS7"}, {"crlf_s7", "\r\nS7"}, {"s3_line", "\nS3"},
};

class scan_table : public ::testing::TestWithParam<scan_case> {};

TEST_P(scan_table, same_as_line_by_line)
{
    const std::string& pattern = GetParam().pattern;
    for (std::size_t length = 0; length <= 100; ++length) {
        for (std::size_t at = 0; at + pattern.size() <= length; ++at) {
            // S3 lines of hex digits around the pattern, as in a real file.
            std::string block;
            for (std::size_t i = 0; i < length; ++i)
                block += i % 19 == 18 ? '\n' : i % 19 == 0 ? 'S' : "0123456789ABCDEF"[i * 7 % 16];
            block.replace(at, pattern.size(), pattern);
            for (std::size_t from = 0; from <= length; ++from)
                ASSERT_EQ(next_s7_candidate(block.data(), from, length),
                          next_s7_candidate_by_lines(block.data(), from, length))
                    << "length " << length << ", pattern at " << at << ", from " << from;
        }
    }
}

INSTANTIATE_TABLE_TESTS(scan_table, SCAN_CASES);

// What a candidate is, on both ways: a line end followed, inside the
// block, by "S7", by "S" at its end, or by its end.
TEST(line_scan, candidates)
{
    struct expected_case {
        std::string block;
        std::size_t expected;
    };
    const expected_case cases[] = {
        {"", 0},
        {"S7\n", 2},
        {"A\nS7", 1},
        {"A\nS", 1},
        {"A\n", 1},
        {"A\nS3\nS7", 4},
        {"A\nS3\nB", 6},
        {"S7", 2},
        {std::string(40, 'A') + "\nS7", 40},
        {std::string(40, '\n').replace(10, 3, "\nS7") + "0", 10},
    };
    for (const expected_case& c : cases) {
        EXPECT_EQ(next_s7_candidate(c.block.data(), 0, c.block.size()), c.expected) << c.block;
        EXPECT_EQ(next_s7_candidate_by_lines(c.block.data(), 0, c.block.size()), c.expected) << c.block;
    }
}

} // namespace
