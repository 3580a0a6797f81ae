// tableinfo's places in the text, taken as the reader reads: where the
// table breaks, found by the walk that follows the reader, and where each
// finding stands, held against a plain scan of the text, for every way the
// text can be cut short and laid out.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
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

const std::string HEADER = "\x02\n$A000000\n";

// examples/boot.hex's image: the lead word "BOOT", sections of 10, 7, 12
// and 3 bytes (the last two with tail words), the count word 0 and 4
// bytes after it.
std::string boot_bytes()
{
    const unsigned char image[] = {
        0x42, 0x4F, 0x4F, 0x54, 0x00, 0x00, 0x00, 0x0A, 0x20, 0x00, 0x00, 0x00, 0x10, 0x11, 0x12, 0x13,
        0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07, 0x20, 0x00, 0x01, 0x00,
        0xA1, 0xA2, 0xA3, 0xA4, 0xB1, 0xB2, 0xB3, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x20, 0x00, 0x02, 0x00,
        0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0x00, 0x00, 0x00, 0x03,
        0x20, 0x00, 0x03, 0x00, 0xE1, 0xE2, 0xE3, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

// The pairs of `bytes`, each followed by the next of `separators` in turn.
std::string laid_out(const std::string& bytes, const std::vector<std::string>& separators)
{
    static const char DIGITS[] = "0123456789ABCDEF";
    std::string text = HEADER;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        text += DIGITS[b >> 4];
        text += DIGITS[b & 15];
        text += separators[i % separators.size()];
    }
    return text + "\n\x03";
}

const std::vector<layout_case>& layout_cases()
{
    static const std::vector<layout_case> cases = {
        {"writer_layout", hex_layout(boot_bytes())},
        {"writer_layout_crlf", replace_all(hex_layout(boot_bytes()), "\n", "\r\n")},
        {"spacing_changes_at_every_pair", laid_out(boot_bytes(), {" ", "  ", "\t", "   ", " \t", "\n"})},
        {"blank_lines_between_pairs", laid_out(boot_bytes(), {"\n", "\n\n", "\n\n\n", "\r\n\r\n"})},
        {"mix_of_both", laid_out(boot_bytes(), {" ", "\n\n", "  ", "\r\n", "\t\n \n", " "})},
        {"packed_pairs", laid_out(boot_bytes(), {"", "", "", "\n", "", " ", "\n\n"})},
        {"strays_and_broken_pairs", laid_out(boot_bytes(), {" ", "x", " 5 ", "\n", "ab", "  G\n"})},
        {"long_header",
         std::string(200, 'x') + "\n$A000000\n" + laid_out(boot_bytes(), {" ", "\n"}).substr(HEADER.size())},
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

// The plain scan: the high digit of each pair the reader takes, and the
// line and column of every offset.
struct scan {
    std::vector<std::size_t> high_digits;
    std::vector<text_place> places;
};

scan scan_text(const std::string& text)
{
    scan s;
    std::size_t held = std::string::npos;
    for (std::size_t at = header_length(text); at < text.size(); ++at) {
        if (!digit(text[at]))
            held = std::string::npos;
        else if (held == std::string::npos)
            held = at;
        else {
            s.high_digits.push_back(held);
            held = std::string::npos;
        }
    }
    text_place place{1, 1};
    for (std::size_t at = 0; at <= text.size(); ++at) {
        s.places.push_back(place);
        ++place.column;
        if (at < text.size() && text[at] == '\n')
            place = text_place{place.line + 1, 1};
    }
    return s;
}

void record_end(void* context, const walk_end* end)
{
    *static_cast<std::uint32_t*>(context) = end->at;
}

void ignore_section(void*, const walk_section*)
{}

// Reads the text with tableinfo's observer, walks the image as tableinfo
// does, and holds the place of the break and of every finding against the
// scan. Returns a failure's description, empty when all hold.
std::string places_differ(const std::string& text)
{
    text_findings findings{};
    const hex_text_observer observer = findings_observer(&findings);
    hex_read_options options = HEX_READ_DEFAULT;
    options.observer = &observer;
    std::uint32_t count = 0;
    int status = -5;
    unsigned char* block = read_hex_image(stream_of(text), &count, &status, &options);
    if (block == nullptr)
        return "the read failed";
    std::uint32_t at = 0;
    const walk_observer walk{ignore_section, record_end, &at};
    const int walked = walk_section_table_observed(MODE_BIG, block, count, &walk);
    release_image_block(block);

    const scan s = scan_text(text);
    std::string failure;
    if (s.high_digits.size() != count)
        failure = "other bytes than the scan";
    const text_place want = count == 0   ? s.places[text.size()]
                            : at < count ? s.places[s.high_digits[at]]
                                         : s.places[s.high_digits.back() + 2];
    const text_place got = place_of_break(&findings.positions, at, count);
    if (failure.empty() && (got.line != want.line || got.column != want.column))
        failure = "the walk " + std::string(walked == STATUS_OK ? "ends" : "breaks") + " at byte " +
                  std::to_string(at) + ": " + std::to_string(got.line) + ":" + std::to_string(got.column) +
                  " where the text has " + std::to_string(want.line) + ":" + std::to_string(want.column);
    for (std::size_t k = 0; k < findings.count && failure.empty(); ++k) {
        const finding& f = findings.items[k];
        const text_place w = s.places[f.offset];
        const text_place l = s.places[f.last];
        if (f.where.line != w.line || f.where.column != w.column || f.last_where.line != l.line ||
            f.last_where.column != l.column)
            failure =
                "finding " + std::to_string(k) + " at offset " + std::to_string(f.offset) + " misplaced";
    }
    free_findings(&findings);
    return failure;
}

class text_positions_table : public ::testing::TestWithParam<layout_case> {};

// Every prefix of the text, so that the table breaks at every item and
// every byte of it, and the text ends at every character.
TEST_P(text_positions_table, break_and_findings_where_the_text_has_them)
{
    const std::string& text = GetParam().text;
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
        ASSERT_EQ(places_differ(text.substr(0, cut)), "")
            << "cut at " << cut << ": " << show_bytes(text.substr(0, cut));
}

INSTANTIATE_TABLE_TESTS(text_positions_table, layout_cases());

// A text of several read blocks, a table of one section of 200000 bytes
// over all of them, cut short around the end of the first block and at
// the end: the places across the blocks' ends.
TEST(text_positions, across_read_blocks)
{
    std::string image = std::string("BOOT") + std::string("\x00\x03\x0D\x43", 4) + "ABCD";
    for (std::size_t i = 0; i < 200003; ++i)
        image += static_cast<char>(i * 13 + 5);
    image += std::string(5, '\0');
    const std::string text = laid_out(image, {" ", "  ", "\n\n", "\t", " ", "\r\n"});
    ASSERT_GT(text.size(), 2 * std::size_t{262144});
    EXPECT_EQ(places_differ(text), "");
    for (std::size_t cut : {262140, 262143, 262144, 262145, 262150, 524288, 524289})
        EXPECT_EQ(places_differ(text.substr(0, cut)), "") << "cut at " << cut;
    for (std::size_t back = 0; back < 20; ++back)
        EXPECT_EQ(places_differ(text.substr(0, text.size() - back)), "") << back << " from the end";
}

} // namespace
