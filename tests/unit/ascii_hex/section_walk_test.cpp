// The section-table walk on small buffers: every boundary of its primitives
// and the result of the whole walk in both modes.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "tests/kit/table_model.h"
#include "tests/kit/table_tests.h"

namespace {

using bytes = std::vector<unsigned char>;

// One row: an input buffer and what the walk makes of it. The status holds for both modes; the
// bytes can change only in little-endian mode, so a row that gives no little expects its own image
// back. The four TEST_P bodies of walk_table put each row through the plain walk in either mode,
// the kit's model and the observed walk.
struct walk_case {
    const char* name;
    bytes image;
    int status;
    std::optional<bytes> little{}; // the buffer after the walk in MODE_LITTLE; unchanged when not given
};

// Section builders keep the table readable.
bytes word(unsigned v)
{
    // Most significant byte first, whatever the host's own order: word(6) gives 00 00 00 06.
    return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
            static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}
// Joins the parts with nothing between them, so a part's offset is the sum of the sizes before it:
// after LEAD, a count word and COMPANION the payload starts at 12.
bytes cat(std::initializer_list<bytes> parts)
{
    bytes all;
    for (const bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
// LEAD and END hold the same four zero bytes and differ by place: the word at offset 0 stands
// before the table, while a zero in a count word's place ends it.
const bytes LEAD = {0, 0, 0, 0};
const bytes END = {0, 0, 0, 0};
// Four different bytes, so that a companion word reversed by mistake shows in the comparison; it
// must stay as it is in both modes.
const bytes COMPANION = {0xAA, 0xBB, 0xCC, 0xDD};

// A section of count n takes a count word, a companion word, n / 4 whole words and, when n % 4 is
// not zero, one full tail word. Only the tail word is reversed, its padding included: in
// worked_example the count 6 leaves a tail of 2, and 5 6 0 0 becomes 0 0 6 5.
const std::vector<walk_case>& walk_cases()
{
    // The short rows turn on two bounds. A count or companion word may end exactly where the data
    // ends, but a payload step must end before that. With count 1 the tail starts at 12: in 13
    // bytes, 12 + 1 is not below 13, hence ERR_PAST_END; in 14 bytes the step passes, the cursor
    // goes on to 16 and the next count word fails with ERR_END_OF_DATA_32.
    static const std::vector<walk_case> cases = {
        {"worked_example", cat({LEAD, word(6), COMPANION, {1, 2, 3, 4}, {5, 6, 0, 0}, END}), STATUS_OK,
         cat({LEAD, word(6), COMPANION, {1, 2, 3, 4}, {0, 0, 6, 5}, END})},
        {"empty", {}, ERR_END_OF_DATA_32},
        {"three_bytes", {1, 2, 3}, ERR_END_OF_DATA_32},
        {"lead_word_only", LEAD, ERR_END_OF_DATA_32},
        {"no_sections", cat({LEAD, END}), STATUS_OK},
        {"bytes_after_table_stay", cat({LEAD, END, {0, 0, 0, 1, 9}}), STATUS_OK},
        {"multiple_of_four_has_no_tail", cat({LEAD, word(8), COMPANION, {1, 2, 3, 4, 5, 6, 7, 8}, END}),
         STATUS_OK},
        {"count_1", cat({LEAD, word(1), COMPANION, {0x11, 0x22, 0x33, 0x44}, END}), STATUS_OK,
         cat({LEAD, word(1), COMPANION, {0x44, 0x33, 0x22, 0x11}, END})},
        {"count_2", cat({LEAD, word(2), COMPANION, {0x11, 0x22, 0x33, 0x44}, END}), STATUS_OK,
         cat({LEAD, word(2), COMPANION, {0x44, 0x33, 0x22, 0x11}, END})},
        {"count_3", cat({LEAD, word(3), COMPANION, {0x11, 0x22, 0x33, 0x44}, END}), STATUS_OK,
         cat({LEAD, word(3), COMPANION, {0x44, 0x33, 0x22, 0x11}, END})},
        // The payload looks like a count word of 1 but is never read as one.
        {"several_sections",
         cat({LEAD,
              word(5),
              COMPANION,
              word(1),
              {1, 2, 3, 4},
              word(7),
              COMPANION,
              {9, 9, 9, 9},
              {5, 6, 7, 8},
              END}),
         STATUS_OK,
         cat({LEAD,
              word(5),
              COMPANION,
              word(1),
              {4, 3, 2, 1},
              word(7),
              COMPANION,
              {9, 9, 9, 9},
              {8, 7, 6, 5},
              END})},
        {"count_word_ends_data", cat({LEAD, word(4)}), ERR_END_OF_DATA_32},
        {"ends_after_companion_payload", cat({LEAD, word(4), COMPANION}), ERR_PAST_END},
        {"ends_after_companion_tail", cat({LEAD, word(3), COMPANION}), ERR_PAST_END},
        // skip_payload is strict: a payload word ending the data fails.
        {"ends_after_whole_words", cat({LEAD, word(8), COMPANION, {1, 2, 3, 4, 5, 6, 7, 8}}), ERR_PAST_END},
        {"ends_after_whole_words_before_tail", cat({LEAD, word(9), COMPANION, {1, 2, 3, 4, 5, 6, 7, 8}}),
         ERR_PAST_END},
        {"count_4_one_byte_after", cat({LEAD, word(4), COMPANION, {1, 2, 3, 4}, {0}}), ERR_END_OF_DATA_32},
        {"count_5_one_byte_after_whole_word", cat({LEAD, word(5), COMPANION, {1, 2, 3, 4}, {7}}),
         ERR_PAST_END},
        // A tail word cut short by the end of the data never changes.
        {"count_1_tail_of_1", cat({LEAD, word(1), COMPANION, {1}}), ERR_PAST_END},
        {"count_1_tail_of_2", cat({LEAD, word(1), COMPANION, {1, 2}}), ERR_END_OF_DATA_32},
        {"count_1_tail_of_3", cat({LEAD, word(1), COMPANION, {1, 2, 3}}), ERR_END_OF_DATA_32},
        {"count_2_tail_of_2", cat({LEAD, word(2), COMPANION, {1, 2}}), ERR_PAST_END},
        {"count_2_tail_of_3", cat({LEAD, word(2), COMPANION, {1, 2, 3}}), ERR_END_OF_DATA_32},
        {"count_3_tail_of_3", cat({LEAD, word(3), COMPANION, {1, 2, 3}}), ERR_PAST_END},
        // A whole tail word at the end of the data is reversed, then the
        // missing count word fails.
        {"ends_right_after_tail", cat({LEAD, word(2), COMPANION, {1, 2, 3, 4}}), ERR_END_OF_DATA_32,
         cat({LEAD, word(2), COMPANION, {4, 3, 2, 1}})},
        {"ends_two_bytes_after_tail", cat({LEAD, word(2), COMPANION, {1, 2, 3, 4}, {0, 0}}),
         ERR_END_OF_DATA_32, cat({LEAD, word(2), COMPANION, {4, 3, 2, 1}, {0, 0}})},
        {"huge_count", cat({LEAD, word(0xFFFFFFFF), COMPANION, {1, 2, 3, 4, 5, 6, 7, 8, 9}}), ERR_PAST_END},
        {"reversed_before_later_failure", cat({LEAD, word(1), COMPANION, {1, 2, 3, 4}, word(3), COMPANION}),
         ERR_PAST_END, cat({LEAD, word(1), COMPANION, {4, 3, 2, 1}, word(3), COMPANION})},
    };
    return cases;
}

class walk_table : public ::testing::TestWithParam<walk_case> {};

// The bytes are compared on failing rows too: a tail word reversed before the failure stays
// reversed, nothing is rolled back.
TEST_P(walk_table, little_endian_result_and_bytes)
{
    const walk_case& c = GetParam();
    bytes image = c.image;
    image.push_back(0xEE); // a guard byte past the byte count must never change
    // The count leaves the guard byte out. Counted in, it would shift the boundaries:
    // ends_after_whole_words would have 21 bytes, its payload would end at 20 and pass, and the
    // row would fail with ERR_END_OF_DATA_32 instead.
    int status = walk_section_table(MODE_LITTLE, image.data(), static_cast<std::uint32_t>(c.image.size()));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(bytes(image.begin(), image.end() - 1), c.little.value_or(c.image));
    EXPECT_EQ(image.back(), 0xEE);
}

// The bounds are the same in both modes, but big-endian mode reverses nothing, so rows that give a
// little must come back as their image too.
TEST_P(walk_table, big_endian_same_status_and_no_change)
{
    const walk_case& c = GetParam();
    bytes image = c.image;
    image.push_back(0xEE);
    int status = walk_section_table(MODE_BIG, image.data(), static_cast<std::uint32_t>(c.image.size()));
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(bytes(image.begin(), image.end() - 1), c.image);
    EXPECT_EQ(image.back(), 0xEE);
}

// The kit's model of the table, which the fuzz harnesses hold the walk
// against, gives every row's status and bytes.
TEST_P(walk_table, model_gives_the_same_result)
{
    const walk_case& c = GetParam();
    // The model gets the row's own bytes, without a guard byte; for the empty row data() may be
    // null, with a count of 0.
    const std::uint32_t count = static_cast<std::uint32_t>(c.image.size());
    EXPECT_EQ(model_section_table(c.image.data(), count).status, c.status);
    EXPECT_EQ(model_walk_result(c.image.data(), count, MODE_LITTLE), c.little.value_or(c.image));
    EXPECT_EQ(model_walk_result(c.image.data(), count, MODE_BIG), c.image);
}

// The observed walk is the same walk: its result and bytes in both modes
// equal walk_section_table's on every case, and its last report carries
// that result.
void collect_section(void* context, const walk_section* r)
{
    char text[160];
    std::snprintf(text, sizeof text, "section %u at %u count %u companion %08X words %u tail %u",
                  static_cast<unsigned>(r->number), static_cast<unsigned>(r->offset),
                  static_cast<unsigned>(r->count), static_cast<unsigned>(r->companion),
                  static_cast<unsigned>(r->whole_words), static_cast<unsigned>(r->tail_length));
    std::string shown = text;
    // Only a section with a tail shows where its tail word starts and how many bytes of that word
    // lie in the data; a count of 8 just ends in "tail 0".
    if (r->tail_length != 0)
        shown += " at " + std::to_string(r->tail_offset) + " in data " + std::to_string(r->tail_in_data);
    static_cast<std::vector<std::string>*>(context)->push_back(shown);
}

void collect_end(void* context, const walk_end* r)
{
    char text[160];
    std::snprintf(text, sizeof text, "stop %d item %d at %u size %u section %u", r->status, r->item,
                  static_cast<unsigned>(r->at), static_cast<unsigned>(r->size),
                  static_cast<unsigned>(r->section));
    static_cast<std::vector<std::string>*>(context)->push_back(text);
}

// The observer holds a plain pointer to the vector, which must outlive the walk.
walk_observer collector(std::vector<std::string>* reports)
{
    return {collect_section, collect_end, reports};
}

TEST_P(walk_table, observed_walk_is_the_same_walk)
{
    const walk_case& c = GetParam();
    const std::uint32_t count = static_cast<std::uint32_t>(c.image.size());
    for (int mode : {MODE_BIG, MODE_LITTLE}) {
        // Each mode starts from a fresh copy and an empty list, so neither run sees what the other
        // left.
        bytes image = c.image;
        image.push_back(0xEE);
        std::vector<std::string> reports;
        const walk_observer observer = collector(&reports);
        int status = walk_section_table_observed(mode, image.data(), count, &observer);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(bytes(image.begin(), image.end() - 1),
                  mode == MODE_BIG ? c.image : c.little.value_or(c.image));
        EXPECT_EQ(image.back(), 0xEE);
        // Calling back() on an empty vector is undefined, so the test ends here if nothing was
        // reported.
        ASSERT_FALSE(reports.empty());
        // Compares only "stop " and the digits of the status, nine characters for 1006;
        // walk_reports checks the rest of the line.
        EXPECT_EQ(reports.back().substr(0, 5 + std::to_string(c.status).size()),
                  "stop " + std::to_string(c.status));
    }
}

INSTANTIATE_TABLE_TESTS(walk_table, walk_cases());

struct report_case {
    const char* name;
    bytes image;
    std::vector<std::string> reports; // in order, the last one the stop
};

// What the observer hears at every place where the walk can stop.
const std::vector<report_case>& report_cases()
{
    // In valid_two_sections the first payload starts at 12 and its tail word at 16, so section 2
    // starts at 20. Its two whole words run from 28 to 36, where the zero count word stops the
    // walk. In payload_short the size 4294967292 is the count 0xFFFFFFFF less its tail of 3.
    static const std::vector<report_case> cases = {
        {"valid_two_sections",
         cat({LEAD,
              word(6),
              COMPANION,
              {1, 2, 3, 4},
              {5, 6, 0, 0},
              word(8),
              {1, 2, 3, 4},
              bytes(8, 7),
              END,
              {9}}),
         {"section 1 at 4 count 6 companion AABBCCDD words 1 tail 2 at 16 in data 4",
          "section 2 at 20 count 8 companion 01020304 words 2 tail 0",
          "stop 0 item 1 at 36 size 4 section 3"}},
        {"no_sections", cat({LEAD, END}), {"stop 0 item 1 at 4 size 4 section 1"}},
        {"lead_word_missing", {1, 2, 3}, {"stop 1006 item 0 at 0 size 4 section 0"}},
        {"count_word_missing", cat({LEAD, {0, 0}}), {"stop 1006 item 1 at 4 size 4 section 1"}},
        {"companion_word_missing",
         cat({LEAD, word(4), {1, 2, 3}}),
         {"stop 1006 item 2 at 8 size 4 section 1"}},
        // The payload is told from its start, with the bytes of its whole words.
        {"payload_ends_the_data",
         cat({LEAD, word(9), COMPANION, bytes(8, 1)}),
         {"stop 1008 item 3 at 12 size 8 section 1"}},
        {"payload_short",
         cat({LEAD, word(0xFFFFFFFF), COMPANION, bytes(9, 1)}),
         {"stop 1008 item 3 at 12 size 4294967292 section 1"}},
        {"tail_word_short",
         cat({LEAD, word(3), COMPANION, {1, 2, 3}}),
         {"stop 1008 item 4 at 12 size 4 section 1"}},
        // A cut-short tail word passes; the next count word starts past the data.
        {"tail_word_cut_short",
         cat({LEAD, word(1), COMPANION, {1, 2}}),
         {"section 1 at 4 count 1 companion AABBCCDD words 0 tail 1 at 12 in data 2",
          "stop 1006 item 1 at 16 size 4 section 2"}},
        {"count_word_after_a_section_missing",
         cat({LEAD, word(4), COMPANION, {1, 2, 3, 4}, {0}}),
         {"section 1 at 4 count 4 companion AABBCCDD words 1 tail 0",
          "stop 1006 item 1 at 16 size 4 section 2"}},
    };
    return cases;
}

class walk_reports : public ::testing::TestWithParam<report_case> {};

TEST_P(walk_reports, sections_then_where_and_why_it_stopped)
{
    const report_case& c = GetParam();
    bytes image = c.image;
    std::vector<std::string> reports;
    const walk_observer observer = collector(&reports);
    walk_section_table_observed(MODE_BIG, image.data(), static_cast<std::uint32_t>(image.size()), &observer);
    // Whole lists are compared, so a missing, extra or misplaced report fails; the status is
    // checked through the stop line.
    EXPECT_EQ(reports, c.reports);
}

INSTANTIATE_TABLE_TESTS(walk_reports, report_cases());

// The primitives' own boundaries, where the walk alone cannot reach them.
TEST(primitives, read_word32_needs_four_bytes_and_keeps_cursor_on_failure)
{
    // The fifth byte lies past the count of 4 that is passed, so the read at cursor 1, which would
    // end at 5, must be refused by the count.
    const unsigned char image[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    std::uint32_t cursor = 0;
    // Starts at a value that is not STATUS_OK, so the check after the first call shows that the
    // status was written.
    int status = -5;
    EXPECT_EQ(read_word32(image, 4, &cursor, &status), 0x12345678u);
    EXPECT_EQ(status, STATUS_OK);
    EXPECT_EQ(cursor, 4u);
    cursor = 1;
    EXPECT_EQ(read_word32(image, 4, &cursor, &status), 0u);
    EXPECT_EQ(status, ERR_END_OF_DATA_32);
    EXPECT_EQ(cursor, 1u);
    // In 32 bits this cursor plus 4 is 2, which would pass for a read inside the four bytes.
    cursor = 0xFFFFFFFE; // no wrap of cursor + 4
    EXPECT_EQ(read_word32(image, 4, &cursor, &status), 0u);
    EXPECT_EQ(status, ERR_END_OF_DATA_32);
}

TEST(primitives, skip_payload_steps_at_most_four_and_is_strict)
{
    const unsigned char image[8] = {};
    std::uint32_t cursor = 0;
    int status = -5;
    skip_payload(image, 8, &cursor, 2, &status);
    EXPECT_EQ(status, STATUS_OK);
    EXPECT_EQ(cursor, 2u);
    // A request of 100 moves the cursor by 4, from 2 to 6, so a longer payload takes repeated
    // calls, each with its own bound check. The refused call after it leaves the cursor at 6.
    skip_payload(image, 8, &cursor, 100, &status);
    EXPECT_EQ(status, STATUS_OK);
    EXPECT_EQ(cursor, 6u);
    skip_payload(image, 8, &cursor, 2, &status); // would end exactly at the end
    EXPECT_EQ(status, ERR_PAST_END);
    EXPECT_EQ(cursor, 6u);
}

TEST(primitives, swap_tail_word_passes_a_cut_short_word_unchanged)
{
    unsigned char image[] = {1, 2, 3};
    std::uint32_t cursor = 0;
    int status = -5;
    // The tail of 2 passes the strict bound, as 0 + 2 is below 3, but the word needs four bytes
    // and has three. It stays unreversed while the cursor still moves a full word, so the next
    // read has to check the cursor against the count first.
    swap_tail_word(image, 3, &cursor, MODE_LITTLE, 2, &status);
    EXPECT_EQ(status, STATUS_OK);
    EXPECT_EQ(cursor, 4u); // beyond the byte count
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(image[2], 3);
}

} // namespace
