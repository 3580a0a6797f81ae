// spliceinfo's join model: the table of kinds as the JSON schema states it,
// the join's start as a loader takes it, from inputs as the scan reads
// them, and the lines that read as Intel HEX records.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "common/block_size.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/join_model.h"
#include "spliceinfo/listing.h"
#include "tests/kit/files.h"
#include "tests/kit/json_value.h"
#include "tests/kit/table_tests.h"

namespace {

// The kinds of a class, in the enum's order.
std::vector<std::string> kinds_of(bool problems)
{
    std::vector<std::string> names;
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        if ((is_problem(static_cast<entry_kind>(kind)) == 1) == problems)
            names.push_back(kind_name(static_cast<entry_kind>(kind)));
    return names;
}

std::vector<std::string> schema_list(const json_value& schema, const char* definition)
{
    std::vector<std::string> names;
    for (const json_value& item : schema["$defs"][definition]["properties"]["kind"]["enum"].items)
        names.push_back(item.text);
    return names;
}

// The schema's lists of problems and notes are the table's, so that a kind
// added to one is added to the other.
TEST(entry_kinds, the_schema_lists_every_kind_in_its_class)
{
    bool exists = false;
    const std::string text = read_file(FWIMAGE_SOURCE_DIR "/spliceinfo/spliceinfo.schema.json", &exists);
    ASSERT_TRUE(exists) << "spliceinfo/spliceinfo.schema.json";
    json_value schema;
    std::string error;
    ASSERT_TRUE(parse_json(text, &schema, &error)) << error;
    EXPECT_EQ(schema_list(schema, "problem"), kinds_of(true));
    EXPECT_EQ(schema_list(schema, "note"), kinds_of(false));
    std::set<std::string> names;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const std::string name = kind_name(static_cast<entry_kind>(kind));
        EXPECT_FALSE(name.empty()) << kind;
        EXPECT_TRUE(names.insert(name).second) << name << " names two kinds";
    }
}

// The inputs of a join, one text each, and where the join starts: at
// `input` (from 0) and `line` for an input's S8 or S9, else (input -1) at
// splicer's closing S7.
struct start_row {
    std::string name;
    std::vector<std::string> inputs;
    int input;
    std::uint64_t line;
    int type;
    std::uint64_t address;
};

const char HDR[] = "S00600004844521B\n";
const char DATA[] = "S30900002000A1A2A3A44C\n";
const char S7[] = "S70500000000FA\n";
const char S7_START[] = "S70500002000DA\n";
const char S9[] = "S9031000EC\n";
const char S8[] = "S8041234565F\n";

const std::vector<start_row>& start_rows()
{
    static const std::vector<start_row> rows = {
        {"closing_s7", {std::string(HDR) + DATA + S7_START}, -1, 0, 7, 0},
        {"s9_at_the_end", {std::string(HDR) + DATA + S9}, 0, 3, 9, 0x1000},
        {"s8_of_s2_data", {std::string(HDR) + S8}, 0, 2, 8, 0x123456},
        {"s9_inside_the_join", {std::string(HDR) + DATA + S9, std::string(HDR) + DATA + S7}, 0, 3, 9, 0x1000},
        // The first of two, though data follows neither.
        {"first_of_two", {std::string(HDR) + S9 + S8}, 0, 2, 9, 0x1000},
        {"in_a_later_input", {std::string(HDR) + DATA + S7_START, std::string(HDR) + S8}, 1, 2, 8, 0x123456},
        // What splicer does not copy starts nothing: a later input's first
        // line, and the lines after an S7 line.
        {"dropped_first_line", {std::string(HDR) + S7, std::string(S9) + DATA + S7}, -1, 0, 7, 0},
        {"after_the_s7_line", {std::string(HDR) + DATA + S7 + S9}, -1, 0, 7, 0},
    };
    return rows;
}

class join_start_table : public ::testing::TestWithParam<start_row> {};

TEST_P(join_start_table, is_the_first_termination_record_of_the_joined_file)
{
    const start_row& row = GetParam();
    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    join_line_end state = JOIN_START;
    for (std::size_t i = 0; i < row.inputs.size(); ++i) {
        const int input = add_input(&model, i == 0 ? "a.srec" : "b.srec", static_cast<int>(i) + 1);
        // Files of this process's own, not tmpfile(): Wine's may collide.
        const std::string name = scratch_dir() + "/input";
        write_file(name, row.inputs[i]);
        std::FILE* in = std::fopen(name.c_str(), "rb");
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(scan_input(in, &model, input, i > 0, block, &state), 0);
        std::fclose(in);
        model.inputs[input].opened = model.inputs[input].read = true;
    }
    finish_join_model(&model);
    const join_start& start = model.start;
    EXPECT_EQ(start.from_input, row.input >= 0);
    if (start.from_input) {
        EXPECT_EQ(start.input, row.input);
        EXPECT_EQ(start.line, row.line);
        EXPECT_EQ(start.type, row.type);
        EXPECT_EQ(start.address, row.address);
    }
    // The document says the same: the start and the record it is from.
    const std::string name = scratch_dir() + "/report.json";
    std::FILE* out = std::fopen(name.c_str(), "w");
    ASSERT_NE(out, nullptr);
    write_json(out, &model);
    ASSERT_EQ(std::fclose(out), 0);
    bool exists = false;
    const std::string text = read_file(name, &exists);
    json_value document;
    std::string error;
    ASSERT_TRUE(parse_json(text, &document, &error)) << error;
    const json_value& join = document["join"];
    EXPECT_EQ(join["start_address"].whole(), row.input >= 0 ? row.address : 0) << text;
    const json_value& record = join["start_record"];
    if (row.input < 0) {
        EXPECT_EQ(record.kind, json_value::NUL) << text;
    } else {
        EXPECT_EQ(record["file"].text, row.input == 0 ? "a.srec" : "b.srec") << text;
        EXPECT_EQ(record["line"].whole(), row.line) << text;
        EXPECT_EQ(record["type"].text, "S" + std::to_string(row.type)) << text;
    }
    free_join_model(&model);
}

INSTANTIATE_TABLE_TESTS(join_start_table, start_rows());

struct intel_hex_row {
    std::string name;
    std::string line;
    bool intel_hex;
};

const std::vector<intel_hex_row>& intel_hex_rows()
{
    static const std::vector<intel_hex_row> rows = {
        {"data", ":0400000001020304F2", true},
        {"end_of_file", ":00000001FF", true},
        {"lower_case", ":020000040800f2", true},
        {"start_linear_address", ":0400000508000131BD", true},
        // The checksum is no part of the shape: a wrong one is still Intel HEX.
        {"wrong_checksum", ":0400000001020304F3", true},
        {"type_06", ":00000006FA", false},
        {"count_too_big", ":0500000001020304F2", false},
        {"no_checksum", ":0400000001020304", false},
        {"odd_digits", ":0400000001020304F2F", false},
        {"not_hex", ":04000000010203G4F2", false},
        {"too_short", ":000000FF", false},
        {"no_colon", "0400000001020304F2", false},
    };
    return rows;
}

class intel_hex_table : public ::testing::TestWithParam<intel_hex_row> {};

TEST_P(intel_hex_table, reads)
{
    const intel_hex_row& row = GetParam();
    EXPECT_EQ(reads_as_intel_hex(row.line.data(), row.line.size(), row.line.size()), row.intel_hex);
    // A line longer than held is no record of either kind.
    EXPECT_FALSE(reads_as_intel_hex(row.line.data(), row.line.size(), row.line.size() + 2));
}

INSTANTIATE_TABLE_TESTS(intel_hex_table, intel_hex_rows());

} // namespace
