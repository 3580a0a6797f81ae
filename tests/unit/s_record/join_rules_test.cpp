// splicer's join rules, which splicer copies by and spliceinfo reads by:
// one table of line starts for the stop-line test, one of written runs for
// the line ends splicer adds, and the digits of a record against the one
// table of hex digits.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/hex_digits.h"
#include "s_record/join_rules.h"
#include "s_record/record_parse.h"
#include "tests/kit/table_tests.h"

namespace {

struct stop_case {
    const char* name;
    std::string start; // the characters of the line known
    bool more;         // more of the line may follow
    line_stop expected;
};

const stop_case STOP_CASES[] = {
    {"s7_record", "S70500000000FA", false, LINE_STOPS},
    {"s7_alone", "S7", false, LINE_STOPS},
    {"s7_then_more_unknown", "S7", true, LINE_STOPS},
    {"s7_not_a_record", "S7 not a record", false, LINE_STOPS},
    {"lower_case_s7", "s70500000000FA", false, LINE_GOES_ON},
    {"blank_before_s7", " S7", false, LINE_GOES_ON},
    {"s3_record", "S30900000000010203", false, LINE_GOES_ON},
    {"s8_and_s9", "S9030000FC", false, LINE_GOES_ON},
    {"lone_s_whole", "S", false, LINE_GOES_ON},
    {"lone_s_more_to_come", "S", true, LINE_STOP_UNKNOWN},
    {"empty_whole", "", false, LINE_GOES_ON},
    {"empty_more_to_come", "", true, LINE_STOP_UNKNOWN},
    {"other_first_character_more_to_come", "X", true, LINE_GOES_ON},
    {"s_then_s7", "SS7", false, LINE_GOES_ON},
};

class stop_table : public ::testing::TestWithParam<stop_case> {};

TEST_P(stop_table, stop_at_line)
{
    const stop_case& c = GetParam();
    EXPECT_EQ(stop_at_line(c.start.data(), c.start.size(), c.more), c.expected);
}

INSTANTIATE_TABLE_TESTS(stop_table, STOP_CASES);

TEST(join_rules, only_later_inputs_drop_their_first_line)
{
    EXPECT_FALSE(drops_first_line(0));
    EXPECT_TRUE(drops_first_line(1));
    EXPECT_TRUE(drops_first_line(7));
}

TEST(join_rules, dropped_line_ends_after_its_line_feed)
{
    EXPECT_EQ(dropped_line_end("S0\nS3", 5), 3u);
    EXPECT_EQ(dropped_line_end("S0\r\nS3", 6), 4u);
    EXPECT_EQ(dropped_line_end("S0 S7 no line end", 17), 17u);
    EXPECT_EQ(dropped_line_end("\n", 1), 1u);
    EXPECT_EQ(dropped_line_end("", 0), 0u);
}

// Runs written one after the other, then the line end splicer adds after
// them (none when the join is empty or ends in one) and the closing
// record's; whether a last CR goes into the line end added.
struct line_end_case {
    const char* name;
    std::vector<std::string> runs;
    const char* to_finish; // null: none
    const char* closing;
    bool cr_joins;
};

#ifdef _WIN32
// The text stream writes each LF as CR LF: splicer adds LF alone.
const line_end_case LINE_END_CASES[] = {
    {"nothing_written", {}, nullptr, "\n", false},
    {"lf_line", {"S0\n"}, nullptr, "\n", false},
    {"crlf_line_without_end", {"S0\r\n", "S3a"}, "\n", "\n", false},
};
#else
const line_end_case LINE_END_CASES[] = {
    {"nothing_written", {}, nullptr, "\n", true},
    {"lf_line", {"S0\n"}, nullptr, "\n", true},
    {"crlf_line", {"S0\r\n"}, nullptr, "\r\n", false},
    {"lf_line_without_end", {"S0\n", "S3a"}, "\n", "\n", true},
    {"crlf_line_without_end", {"S0\r\n", "S3a"}, "\r\n", "\r\n", false},
    // The last complete line counts, over every run before it.
    {"crlf_then_lf", {"S0\r\nS3a\r\n", "S3b\nS3c"}, "\n", "\n", true},
    {"lf_then_crlf", {"S0\n", "S3a\r\nS3b"}, "\r\n", "\r\n", false},
    // A CR and its LF written apart are one line end.
    {"cr_and_lf_apart", {"S3a\r", "\n"}, nullptr, "\r\n", false},
    // The LF added after a lone CR makes the line end CR LF.
    {"lone_cr_at_end", {"S0\n", "S3a\r"}, "\n", "\r\n", true},
    // A blank first line: the only line end yet written starts the join.
    {"blank_first_line", {"\n", "S3a"}, "\n", "\n", true},
};
#endif

class line_end_table : public ::testing::TestWithParam<line_end_case> {};

TEST_P(line_end_table, added_line_ends)
{
    const line_end_case& c = GetParam();
    join_line_end state = JOIN_START;
    for (const std::string& run : c.runs)
        note_written(&state, run.data(), run.size());
    const char* to_finish = line_end_to_finish(&state);
    if (c.to_finish == nullptr)
        EXPECT_EQ(to_finish, nullptr);
    else
        EXPECT_STREQ(to_finish, c.to_finish);
    EXPECT_EQ(last_cr_joins_added_line_end(&state), c.cr_joins);
    if (to_finish != nullptr)
        note_written(&state, to_finish, std::strlen(to_finish));
    EXPECT_STREQ(added_line_end(&state), c.closing);
    EXPECT_EQ(line_end_to_finish(&state), nullptr);
}

INSTANTIATE_TABLE_TESTS(line_end_table, LINE_END_CASES);

// A whole line noted at once leaves the state that its bytes leave.
TEST(join_rules, whole_line_noted_as_its_bytes)
{
    for (const char* line : {"S3a\r\n", "S3a\n", "\n", "\r\n"}) {
        for (const char* before : {"", "S0\r\n", "S0\n", "S3x"}) {
            join_line_end by_bytes = JOIN_START;
            note_written(&by_bytes, before, std::strlen(before));
            join_line_end by_line = by_bytes;
            note_written(&by_bytes, line, std::strlen(line));
            const std::size_t n = std::strlen(line);
            note_line_written(&by_line, n >= 2 && line[n - 2] == '\r');
            EXPECT_EQ(by_line.wrote_any, by_bytes.wrote_any) << line;
            EXPECT_EQ(by_line.last_byte, by_bytes.last_byte) << line;
            EXPECT_EQ(by_line.crlf, by_bytes.crlf) << before << line;
        }
    }
}

TEST(join_rules, closing_record_is_s7_with_start_address_0)
{
    srecord r;
    parse_record(CLOSING_RECORD, std::strlen(CLOSING_RECORD), std::strlen(CLOSING_RECORD), &r);
    EXPECT_EQ(r.fault, RECORD_OK);
    EXPECT_EQ(r.type, 7);
    EXPECT_EQ(r.address, 0u);
    EXPECT_EQ(r.stored_checksum, r.computed_checksum);
}

// A record's digits are read eight at a time in a word and the rest by
// pairs: each byte value in both places is a digit exactly when the one
// table says so, in either case, and the ASCII-hex format takes only the
// upper case from the same table.
TEST(hex_digits, record_digits_are_the_tables)
{
    std::string any_case;
    std::string upper;
    for (int c = 0; c < 256; ++c) {
        if (any_case_hex_digit_value(c) >= 0)
            any_case += static_cast<char>(c);
        if (is_hex_digit(c))
            upper += static_cast<char>(c);
        const std::string ch(1, static_cast<char>(c));
        for (const std::string& line : {"S1050000" + ch + ch + "00", "S1050000AABB" + ch + ch}) {
            srecord r;
            parse_record(line.data(), line.size(), line.size(), &r);
            EXPECT_EQ(r.fault == RECORD_NOT_HEX, any_case_hex_digit_value(c) < 0) << line;
        }
    }
    EXPECT_EQ(any_case, "0123456789ABCDEFabcdef");
    EXPECT_EQ(upper, "0123456789ABCDEF");
    EXPECT_EQ(any_case_hex_digit_value('b'), 11);
    EXPECT_EQ(any_case_hex_digit_value('B'), 11);
}

} // namespace
