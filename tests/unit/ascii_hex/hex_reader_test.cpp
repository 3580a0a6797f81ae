// The ASCII-hex reader on temporary streams: header skips, the pair state
// machine, growth of the block and its limits, read errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/image_types.h"
#include "tests/kit/block_edges.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"
#include "tests/unit/ascii_hex/code_paths.h"

namespace {

using bytes = std::vector<unsigned char>;

struct read_outcome {
    int status;
    bytes data;
    bool has_block;
};

read_outcome read_text(const std::string& text, std::uint64_t max_capacity = IMAGE_CAPACITY_MAX,
                       int vector_path = VECTOR_PATH_AVX2, int layout = IMAGE_BLOCK_BEST)
{
    std::uint32_t count = 12345;
    int status = -5;
    const hex_read_options options = {max_capacity, vector_path, layout, nullptr};
    unsigned char* block = read_hex_image(stream_of(text), &count, &status, &options);
    read_outcome outcome{status, {}, block != nullptr};
    if (block != nullptr)
        outcome.data.assign(block, block + count);
    release_image_block(block);
    return outcome;
}

// The same on one vector path.
read_outcome read_on(const std::string& text, const vector_path_row& way)
{
    return read_text(text, IMAGE_CAPACITY_MAX, way.path);
}

const std::string HEADER = "\x02\n$A000000\n";

// What an observed read heard, checked against the text: the same bytes
// as the plain read; every byte told in a run of pairs, at the offset of
// its two digits; every character after the header that is neither a digit
// nor a space told as a line feed or a skipped character, at its offset;
// every digit that no byte took told as dropped; the header skips and the
// end where they are. Returns a failure's description, empty when all hold.
struct observed_read {
    std::vector<hex_text_report> reports;
    std::vector<std::string> header_texts;
    bytes image; // the bytes a run of pairs shows of the image, as it was told
};

void hear(void* context, const hex_text_report* report)
{
    observed_read* heard = static_cast<observed_read*>(context);
    heard->reports.push_back(*report);
    if (report->event == HEX_TEXT_HEADER)
        heard->header_texts.emplace_back(reinterpret_cast<const char*>(report->text), report->length);
    if (report->event == HEX_TEXT_PAIRS && report->image != nullptr)
        heard->image.insert(heard->image.end(), report->image + report->byte,
                            report->image + report->byte + report->count);
}

std::string observed_differences(const std::string& text)
{
    read_outcome plain = read_text(text);
    observed_read heard;
    const hex_text_observer observer{hear, &heard};
    hex_read_options options = HEX_READ_DEFAULT;
    options.observer = &observer;
    std::uint32_t count = 0;
    int status = -5;
    unsigned char* block = read_hex_image(stream_of(text), &count, &status, &options);
    if (block == nullptr)
        return "the observed read failed";
    bytes data(block, block + count);
    release_image_block(block);
    if (data != plain.data)
        return "other bytes than the plain read";
    if (heard.image != data)
        return "other bytes in the reports' image than read";

    std::vector<int> told(text.size(), 0); // 1 a byte's digit, 2 told otherwise
    std::uint32_t next_byte = 0;
    std::size_t header_end = 0;
    int headers = 0;
    bool ended = false;
    std::uint64_t told_up_to = 0; // past the last character told
    for (const hex_text_report& r : heard.reports) {
        if (ended)
            return "a report after the end";
        // In the order of the text: each report after the ones before.
        if (r.event != HEX_TEXT_END) {
            if (r.offset < told_up_to)
                return "offset " + std::to_string(r.offset) + " told after a later one";
            told_up_to = r.event == HEX_TEXT_HEADER  ? r.offset + r.length
                         : r.event == HEX_TEXT_PAIRS ? r.offset + std::uint64_t{r.count - 1} * r.stride + 2
                                                     : r.offset + 1;
        }
        switch (r.event) {
        case HEX_TEXT_HEADER:
            if (headers++ != 0 ? r.offset != header_end : r.offset != 0)
                return "a header skip out of place";
            header_end = r.offset + r.length;
            if (text.compare(r.offset, r.length, heard.header_texts[headers - 1]) != 0 ||
                r.line_end != (r.length != 0 && text[header_end - 1] == '\n'))
                return "a header skip's text";
            break;
        case HEX_TEXT_PAIRS:
            if (r.byte != next_byte || r.count == 0 || (r.count > 1 && r.stride < 2))
                return "a run of pairs out of order";
            for (std::uint32_t k = 0; k < r.count; ++k) {
                std::uint64_t at = r.offset + std::uint64_t{k} * r.stride;
                if (at + 1 >= text.size() || !is_hex_digit(text[at]) || !is_hex_digit(text[at + 1]) ||
                    (hex_digit_value(text[at]) << 4 | hex_digit_value(text[at + 1])) != data[r.byte + k])
                    return "byte " + std::to_string(r.byte + k) + " told at offset " + std::to_string(at);
                told[at] = told[at + 1] = 1;
            }
            next_byte += r.count;
            break;
        case HEX_TEXT_LINE_END:
        case HEX_TEXT_SKIPPED:
        case HEX_TEXT_DROPPED: {
            if (r.offset >= text.size() || told[r.offset] != 0)
                return "a character told twice or out of the text";
            const char c = text[r.offset];
            if (r.event == HEX_TEXT_LINE_END  ? c != '\n'
                : r.event == HEX_TEXT_SKIPPED ? (c == '\n' || c == ' ' || is_hex_digit(c) ||
                                                 r.character != static_cast<unsigned char>(c))
                                              : (!is_hex_digit(c) || r.character != c))
                return "offset " + std::to_string(r.offset) + " told as another kind";
            told[r.offset] = 2;
            break;
        }
        default:
            if (r.offset != text.size() || r.byte != count)
                return "the end out of place";
            ended = true;
        }
    }
    if (headers != 2 || !ended || next_byte != count)
        return "headers, end or bytes missing";
    for (std::size_t at = header_end; at < text.size(); ++at)
        if (told[at] == 0 && text[at] != ' ')
            return "offset " + std::to_string(at) + " not told";
    return "";
}

struct decode_case {
    const char* name;
    std::string text;
    bytes expected;
};

const std::vector<decode_case>& decode_cases()
{
    static const std::vector<decode_case> cases = {
        {"empty_input", "", {}},
        {"header_only", HEADER, {}},
        {"written_layout", HEADER + "12 AB \n\x03", {0x12, 0xAB}},
        {"odd_digit_dropped_at_end", HEADER + "12 34 5", {0x12, 0x34}},
        {"separator_inside_pair", HEADER + "1 23", {0x23}},
        {"broken_pair_between", HEADER + "12 3 45", {0x12, 0x45}},
        {"pairs_without_separators", HEADER + "0102AB", {0x01, 0x02, 0xAB}},
        {"odd_run", HEADER + "123", {0x12}},
        {"lower_case_is_no_digit", HEADER + "ab", {}},
        {"lower_case_breaks_pair", HEADER + "1f", {}},
        {"nul_and_ff_are_skipped",
         HEADER + std::string("1\0002 34\xFF"
                              "56",
                              9),
         {0x34, 0x56}},
        {"pairs_after_etx_count",
         HEADER + "12 \n\x03"
                  "34",
         {0x12, 0x34}},
        {"crlf_lines", "\x02\r\n$A000000\r\nFE DC \r\n\x03", {0xFE, 0xDC}},
        {"no_header_loses_two_lines", "11\n22\n33\n", {0x33}},
        {"first_line_of_129", std::string(129, 'x') + "\n$A000000\n77", {0x77}},
        // 130 characters: the first skip takes them, the second the line
        // end, and the real address line is decoded as data.
        {"first_line_of_130", std::string(130, 'x') + "\n$A000000\n77", {0xA0, 0x00, 0x00, 0x77}},
        {"first_line_of_200", std::string(200, 'x') + "\n$A000000\n77", {0xA0, 0x00, 0x00, 0x77}},
        {"first_line_of_300",
         std::string(260, 'x') + "1234567890123456789012345678901234567890\n",
         {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90,
          0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90}},
        {"missing_second_line", "\x02", {}},
        // 50 characters: the 6th and 11th pairs have a third digit, so the
        // rest of the run sits one, then two characters late; a group of 16
        // read with loads that follow the shift would look whole.
        {"third_digits_shift_a_vector_group",
         HEADER + "10 11 12 13 14 ABC 16 17 18 19 DEF 21 22 23 24 25 ",
         {0x10, 0x11, 0x12, 0x13, 0x14, 0xAB, 0x16, 0x17, 0x18, 0x19, 0xDE, 0x21, 0x22, 0x23, 0x24, 0x25}},
    };
    return cases;
}

class decode_table : public ::testing::TestWithParam<decode_case> {};

TEST_P(decode_table, decodes)
{
    const decode_case& c = GetParam();
    for (const vector_path_row& way : vector_paths_here()) {
        read_outcome r = read_on(c.text, way);
        EXPECT_EQ(r.status, STATUS_OK) << way.name;
        ASSERT_TRUE(r.has_block) << way.name;
        EXPECT_EQ(r.data, c.expected) << way.name;
    }
    EXPECT_EQ(observed_differences(c.text), "");
}

// The kit's model of the format, which the fuzz harness holds the reader
// against, gives the same bytes for every row.
TEST_P(decode_table, model_decodes_the_same)
{
    const decode_case& c = GetParam();
    EXPECT_EQ(model_decode(reinterpret_cast<const unsigned char*>(c.text.data()), c.text.size()), c.expected);
}

INSTANTIATE_TABLE_TESTS(decode_table, decode_cases());

// The header and n bytes in the written shape, byte i being i * 7 + 3,
// without the written text's last two characters (a line end and the ETX).
std::string pairs(std::size_t n)
{
    std::string image(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        image[i] = static_cast<char>(i * 7 + 3);
    std::string text = hex_layout(image);
    return text.substr(0, text.size() - 2);
}

TEST(reader_growth, keeps_every_byte_across_several_growths)
{
    const std::size_t n = 3 * std::size_t{IMAGE_CHUNK} + 17;
    for (const block_layout_row& layout : block_layouts()) {
        read_outcome r = read_text(pairs(n), IMAGE_CAPACITY_MAX, VECTOR_PATH_AVX2, layout.layout);
        ASSERT_EQ(r.status, STATUS_OK) << layout.name;
        ASSERT_EQ(r.data.size(), n) << layout.name;
        for (std::size_t i = 0; i < n; i += 4099)
            ASSERT_EQ(r.data[i], static_cast<unsigned char>(i * 7 + 3)) << layout.name << " " << i;
        EXPECT_EQ(r.data[n - 1], static_cast<unsigned char>((n - 1) * 7 + 3)) << layout.name;
    }
}

// The ceiling stands for the 32-bit byte count: an image that fills the
// block at its ceiling is read, one byte more fails as a growth, never
// wrapped; the last growth takes what is left up to a ceiling that is no
// multiple of the chunk. Under 3 or 3.5 chunks, 2 chunks cannot double and
// the block takes what is left; under 5, it goes from 4 to 5.
TEST(reader_growth, an_image_as_large_as_the_ceiling_is_read)
{
    const std::uint64_t chunk = IMAGE_CHUNK;
    for (const block_layout_row& layout : block_layouts()) {
        for (std::uint64_t ceiling : {chunk, 2 * chunk, 3 * chunk, 3 * chunk + chunk / 2, 5 * chunk}) {
            SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(ceiling));
            const std::size_t most = static_cast<std::size_t>(ceiling);
            read_outcome full = read_text(pairs(most), ceiling, VECTOR_PATH_AVX2, layout.layout);
            EXPECT_EQ(full.status, STATUS_OK);
            ASSERT_EQ(full.data.size(), most);
            EXPECT_EQ(full.data[most - 1], static_cast<unsigned char>((most - 1) * 7 + 3));
            read_outcome more = read_text(pairs(most + 1), ceiling, VECTOR_PATH_AVX2, layout.layout);
            EXPECT_EQ(more.status, ERR_GROW_ALLOC);
            EXPECT_FALSE(more.has_block);
            // The observed read the same.
            for (std::size_t n : {most, most + 1}) {
                observed_read heard;
                const hex_text_observer observer{hear, &heard};
                const hex_read_options options = {ceiling, VECTOR_PATH_AVX2, layout.layout, &observer};
                std::uint32_t count = 0;
                int status = -5;
                unsigned char* block = read_hex_image(stream_of(pairs(n)), &count, &status, &options);
                EXPECT_EQ(status, n == most ? STATUS_OK : ERR_GROW_ALLOC) << n;
                EXPECT_EQ(block != nullptr ? count : 0u, n == most ? most : 0u) << n;
                release_image_block(block);
            }
            // A lone digit or other text after the last byte is no byte.
            read_outcome digit = read_text(pairs(most) + " 5 x\n", ceiling, VECTOR_PATH_AVX2, layout.layout);
            EXPECT_EQ(digit.status, STATUS_OK);
            EXPECT_EQ(digit.data.size(), most);
        }
    }
}

TEST(reader_growth, no_room_for_the_first_block)
{
    for (const block_layout_row& layout : block_layouts()) {
        read_outcome r = read_text(HEADER, IMAGE_CHUNK - 1, VECTOR_PATH_AVX2, layout.layout);
        EXPECT_EQ(r.status, ERR_INITIAL_ALLOC) << layout.name;
        EXPECT_FALSE(r.has_block) << layout.name;
    }
}

// A block grow that fails in the middle of a run without separators, where
// the pairs are decoded one by one.
TEST(reader_growth, growth_fails_on_pairs_without_separators)
{
    auto run_of_pairs = [](std::size_t n) {
        std::string text = HEADER;
        for (std::size_t i = 0; i < n; ++i)
            text += "5A";
        return text;
    };
    for (const block_layout_row& layout : block_layouts()) {
        SCOPED_TRACE(layout.name);
        read_outcome fits =
            read_text(run_of_pairs(IMAGE_CHUNK), IMAGE_CHUNK, VECTOR_PATH_AVX2, layout.layout);
        EXPECT_EQ(fits.status, STATUS_OK);
        EXPECT_EQ(fits.data, bytes(IMAGE_CHUNK, 0x5A));
        read_outcome full =
            read_text(run_of_pairs(IMAGE_CHUNK + 1), IMAGE_CHUNK, VECTOR_PATH_AVX2, layout.layout);
        EXPECT_EQ(full.status, ERR_GROW_ALLOC);
        EXPECT_FALSE(full.has_block);
        read_outcome more =
            read_text(run_of_pairs(IMAGE_CHUNK + 40), IMAGE_CHUNK, VECTOR_PATH_AVX2, layout.layout);
        EXPECT_EQ(more.status, ERR_GROW_ALLOC);
        EXPECT_FALSE(more.has_block);
    }
}

// The pair state machine one character at a time, for the data after the
// two header lines.
bytes state_machine(const std::string& data)
{
    bytes result;
    int held = -1;
    for (unsigned char c : data) {
        if (!is_hex_digit(c))
            held = -1;
        else if (held < 0)
            held = hex_digit_value(c);
        else {
            result.push_back(static_cast<unsigned char>(held * 16 + hex_digit_value(c)));
            held = -1;
        }
    }
    return result;
}

// Long runs of the written shape are decoded many pairs at a time; one
// character of another kind, at any place in such a run, must give what
// the state machine gives. 60 pairs are a group of 32, one of 16 and
// scalar groups of 8 and 4, so every path meets the edges of each.
TEST(reader_runs, one_odd_character_anywhere_in_a_run)
{
    std::string run = pairs(60).substr(HEADER.size());
    // The characters just outside the digit ranges too: / : @ G ` g, and
    // lower-case digits.
    for (const vector_path_row& way : vector_paths_here()) {
        for (char odd : {'a', 'f', '7', ' ', '\n', '/', ':', '@', 'G', '`', 'g', '\xFF', '\0'}) {
            for (std::size_t at = 0; at < run.size(); ++at) {
                std::string data = run;
                data[at] = odd;
                read_outcome r = read_on(HEADER + data, way);
                ASSERT_EQ(r.status, STATUS_OK);
                ASSERT_EQ(r.data, state_machine(data))
                    << way.name << ": character " << int(odd) << " at " << at;
                // The observed read takes the fastest path; once a case.
                if (way.path == VECTOR_PATH_SCALAR) {
                    ASSERT_EQ(observed_differences(HEADER + data), "")
                        << "character " << int(odd) << " at " << at;
                }
            }
        }
    }
}

#ifdef __linux__
// /proc/self/mem opens but fails to read at offset 0 with an I/O error.
TEST(reader_errors, read_error_is_not_end_of_data)
{
    std::FILE* f = std::fopen("/proc/self/mem", "r");
    ASSERT_NE(f, nullptr);
    std::uint32_t count = 0;
    int status = -5;
    EXPECT_EQ(read_hex_image(f, &count, &status, nullptr), nullptr);
    EXPECT_EQ(status, ERR_READ_INPUT);
}
#endif

TEST(hex_digits, only_upper_case)
{
    std::string accepted;
    for (int c = 0; c < 256; ++c)
        if (is_hex_digit(c))
            accepted += static_cast<char>(c);
    EXPECT_EQ(accepted, "0123456789ABCDEF");
    EXPECT_TRUE(is_hex_digit('A' + 256)); // only the low 8 bits count
    EXPECT_EQ(hex_digit_value('7'), 7);
    EXPECT_EQ(hex_digit_value('F'), 15);
}

} // namespace

namespace {

// The reader takes its input in blocks of IO_BLOCK_SIZE bytes from the
// stream's first byte on, header included; the cases below sit at the edges
// of the first and the second block, which must be far larger than the
// header and a pair.

// The header, then pairs in the written shape placed so that the pair "A5"
// starts at offset `pair_at`, then spaces: `length` characters in all,
// which may cut that pair.
std::string text_with_pair_at(std::size_t pair_at, std::size_t length)
{
    std::string text = HEADER + std::string((pair_at - HEADER.size()) % 3, ' ');
    text += pairs((pair_at - text.size()) / 3).substr(HEADER.size());
    text += "A5";
    text.resize(length, ' ');
    return text;
}

TEST(reader_block_edges, pair_one_block_long_and_a_byte_either_side)
{
    for (std::size_t edge : {IO_BLOCK_SIZE, 2 * IO_BLOCK_SIZE}) {
        // {where the pair starts, the input's length}: ending just before
        // the edge, at it, cut by it, split by it, starting at it, alone in
        // the next block.
        const std::vector<std::pair<std::size_t, std::size_t>> placements = {
            {edge - 3, edge - 1}, {edge - 2, edge}, {edge - 1, edge},    {edge - 1, edge + 1},
            {edge, edge + 1},     {edge, edge + 2}, {edge - 2, edge + 1}};
        for (const auto& [pair_at, length] : placements) {
            std::string text = text_with_pair_at(pair_at, length);
            ASSERT_EQ(text.size(), length);
            bytes expected = state_machine(text.substr(HEADER.size()));
            EXPECT_EQ(expected.back() == 0xA5, pair_at + 2 <= length);
            for (const vector_path_row& way : vector_paths_here()) {
                read_outcome r = read_on(text, way);
                ASSERT_EQ(r.status, STATUS_OK);
                EXPECT_EQ(r.data, expected)
                    << way.name << ": pair at " << pair_at << ", " << length << " characters";
            }
            EXPECT_EQ(observed_differences(text), "")
                << "pair at " << pair_at << ", " << length << " characters";
        }
    }
}

// Digits without separators across the edge: the held high digit carries
// over into the next block.
TEST(reader_block_edges, run_without_separators_across_the_edge)
{
    for (std::size_t edge : {IO_BLOCK_SIZE, 2 * IO_BLOCK_SIZE}) {
        for (std::size_t length : {edge - 1, edge, edge + 1, edge + 2}) {
            std::string text = HEADER;
            for (std::size_t i = text.size(); i < length; ++i)
                text += "0123456789ABCDEF"[i * 7 % 16];
            for (const vector_path_row& way : vector_paths_here()) {
                read_outcome r = read_on(text, way);
                ASSERT_EQ(r.status, STATUS_OK);
                EXPECT_EQ(r.data, state_machine(text.substr(HEADER.size())))
                    << way.name << ": " << length << " characters";
            }
            EXPECT_EQ(observed_differences(text), "") << length << " characters";
        }
    }
}

// Groups of triples are decoded sixteen or thirty-two at a time where the
// processor can: every digit value stands once in every lane, high and low,
// on every path.
TEST(reader_runs, every_digit_in_every_lane)
{
    const char digits[] = "0123456789ABCDEF";
    std::string text = HEADER;
    bytes expected;
    for (int r = 0; r < 16; ++r) {
        for (int k = 0; k < 16; ++k) {
            int high = (k + r) % 16;
            int low = (k + 3 * r + 5) % 16;
            text += digits[high];
            text += digits[low];
            text += ' ';
            expected.push_back(static_cast<unsigned char>(high << 4 | low));
        }
    }
    for (const vector_path_row& way : vector_paths_here()) {
        read_outcome r = read_on(text, way);
        ASSERT_EQ(r.status, STATUS_OK);
        EXPECT_EQ(r.data, expected) << way.name;
    }
}

// A digit where a separator belongs breaks the run there, whichever lane of
// a vector decoder that separator falls in: for each digit and each code
// path, each of the first 32 triples' separators in turn (both halves of
// the AVX2 vectors). The other digits of the run are never that digit, so
// that no digit lane sends the group to the scalar decoder before the
// separator's lane is tested.
TEST(reader_runs, digit_in_every_separator_lane)
{
    const std::string digits = "0123456789ABCDEF";
    for (char odd : digits) {
        std::string others = digits;
        others.erase(others.find(odd), 1);
        std::string run;
        for (std::size_t k = 0; k < 40; ++k) {
            run += others[k % others.size()];
            run += others[(k * 7 + 3) % others.size()];
            run += ' ';
        }
        for (const vector_path_row& way : vector_paths_here()) {
            for (std::size_t triple = 0; triple < 32; ++triple) {
                std::string data = run;
                data[3 * triple + 2] = odd;
                read_outcome r = read_on(HEADER + data, way);
                ASSERT_EQ(r.status, STATUS_OK);
                ASSERT_EQ(r.data, state_machine(data))
                    << way.name << ": " << odd << " after triple " << triple;
            }
        }
    }
}

// A lone digit, or a run of three, put anywhere in a run of the written
// shape.
TEST(reader_runs, lone_digit_or_odd_run_anywhere_in_a_run)
{
    std::string run = pairs(40).substr(HEADER.size());
    for (const vector_path_row& way : vector_paths_here()) {
        for (const char* extra : {"7", "7 ", " 7", "C"}) {
            for (std::size_t at = 0; at <= run.size(); ++at) {
                std::string data = run.substr(0, at) + extra + run.substr(at);
                read_outcome r = read_on(HEADER + data, way);
                ASSERT_EQ(r.status, STATUS_OK);
                ASSERT_EQ(r.data, state_machine(data)) << way.name << ": \"" << extra << "\" at " << at;
                // The observed read takes the fastest path; once a case.
                if (way.path == VECTOR_PATH_SCALAR) {
                    ASSERT_EQ(observed_differences(HEADER + data), "") << "\"" << extra << "\" at " << at;
                }
            }
        }
    }
}

} // namespace
