// tableinfo's account of where each byte and line of the text stands, fed
// by the reader's observer, held against a plain scan of the text.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "tableinfo/text_findings.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

namespace {

struct layout_case {
    const char* name;
    std::string text;
};

std::string bytes_of(std::size_t n)
{
    std::string b;
    for (std::size_t i = 0; i < n; ++i)
        b += static_cast<char>(i * 37 + 11);
    return b;
}

const std::string HEADER = "\x02\n$A000000\n";

const std::vector<layout_case>& layout_cases()
{
    static const std::vector<layout_case> cases = {
        {"writer_layout", hex_layout(bytes_of(200))},
        {"writer_layout_crlf", replace_all(hex_layout(bytes_of(200)), "\n", "\r\n")},
        {"one_full_line", hex_layout(bytes_of(24))},
        {"packed_pairs", HEADER + "00112233445566778899AABBCCDDEEFF\n0011\n\n2233" + "\n\x03"},
        {"uneven_blanks", HEADER + " 00  11 22\t33\n\n   44 55  66\r\n77 88 99 AA BB CC\n\x03"},
        {"broken_pairs_and_strays", HEADER + "0 11 2 33G44 ab 55 6\n77x88 9\n\x03"
                                             "AA BB"},
        {"long_header", std::string(200, 'x') + "\n$A000000\n11 22 33 44\n55 66\n"},
        {"lines_of_16_then_24", HEADER +
                                    [] {
                                        std::string t;
                                        for (int line = 0; line < 6; ++line) {
                                            int n = line < 3 ? 16 : 24;
                                            for (int k = 0; k < n; ++k)
                                                t += k + 1 == n ? "5A\n" : "5A ";
                                        }
                                        return t;
                                    }() +
                                    "\x03"},
    };
    return cases;
}

// The characters the two header skips take: at most 130 each, up to and
// including a line feed.
std::size_t header_length(const std::string& text)
{
    std::size_t at = 0;
    for (int skip = 0; skip < 2; ++skip) {
        std::size_t taken = 0;
        while (at < text.size() && taken < 130) {
            ++taken;
            if (text[at++] == '\n')
                break;
        }
    }
    return at;
}

bool digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Reads the text with tableinfo's observer into *findings; returns the
// byte count, or -1 when the read fails.
long long read_observed(const std::string& text, text_findings* findings)
{
    *findings = text_findings{};
    const hex_text_observer observer = findings_observer(findings);
    hex_read_options options = HEX_READ_DEFAULT;
    options.observer = &observer;
    std::uint32_t count = 0;
    int status = -5;
    unsigned char* block = read_hex_image(stream_of(text), &count, &status, &options);
    if (block == nullptr)
        return -1;
    release_image_block(block);
    return count;
}

class text_positions_table : public ::testing::TestWithParam<layout_case> {};

TEST_P(text_positions_table, every_byte_and_line_where_the_text_has_it)
{
    const std::string& text = GetParam().text;
    text_findings findings;
    const long long read = read_observed(text, &findings);
    ASSERT_GE(read, 0);
    const std::uint32_t count = static_cast<std::uint32_t>(read);

    // The high digit of each pair the reader takes, by the state machine.
    std::vector<std::size_t> high_digits;
    std::size_t held = std::string::npos;
    for (std::size_t at = header_length(text); at < text.size(); ++at) {
        if (!digit(text[at]))
            held = std::string::npos;
        else if (held == std::string::npos)
            held = at;
        else {
            high_digits.push_back(held);
            held = std::string::npos;
        }
    }
    ASSERT_EQ(high_digits.size(), count);
    std::vector<std::uint64_t> lines(text.size() + 1), columns(text.size() + 1);
    std::uint64_t line = 1, column = 1;
    for (std::size_t at = 0; at <= text.size(); ++at) {
        lines[at] = line;
        columns[at] = column++;
        if (at < text.size() && text[at] == '\n') {
            ++line;
            column = 1;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_EQ(offset_of_byte(&findings.positions, i), high_digits[i]) << "byte " << i;
        text_place place = place_of_byte(&findings.positions, i, count);
        ASSERT_EQ(place.line, lines[high_digits[i]]) << "byte " << i;
        ASSERT_EQ(place.column, columns[high_digits[i]]) << "byte " << i;
    }
    // Past the data: just after the last pair.
    text_place end = place_of_byte(&findings.positions, count + 3, count);
    EXPECT_EQ(end.line, lines[high_digits.back() + 2]);
    EXPECT_EQ(end.column, columns[high_digits.back() + 2]);
    for (std::size_t at = 0; at <= text.size(); ++at) {
        text_place place = place_of_offset(&findings.positions, at);
        ASSERT_EQ(place.line, lines[at]) << "offset " << at;
        ASSERT_EQ(place.column, columns[at]) << "offset " << at;
    }
    free_findings(&findings);
}

INSTANTIATE_TABLE_TESTS(text_positions_table, layout_cases());

// The writer's layout needs one run of pairs and one of line feeds whatever
// its length, with LF and with CR LF line ends.
TEST(text_positions, writer_layout_in_one_run)
{
    for (const std::string& text :
         {hex_layout(bytes_of(5000)), replace_all(hex_layout(bytes_of(5000)), "\n", "\r\n")}) {
        text_findings findings;
        ASSERT_GE(read_observed(text, &findings), 0);
        EXPECT_LE(findings.positions.pair_runs, 2u);
        EXPECT_LE(findings.positions.feed_runs, 3u);
        EXPECT_EQ(findings.count, 0u);
        free_findings(&findings);
    }
}

} // namespace
