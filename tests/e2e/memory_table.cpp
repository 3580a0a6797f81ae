// Memory failures, provoked for real by a limit of the address space, one
// table for the programs: each program's limits are set relative to a base,
// the lowest limit, to 64 KiB, under which a small run of it (its probe)
// works, since what a run needs depends on the build.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ascii_hex/image_types.h"
#include "tests/e2e/address_space_scan.h"
#include "tests/e2e/by_kind.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/spliceinfo_files.h"
#include "tests/e2e/splicer_files.h"
#include "tests/e2e/tableinfo_files.h"
#include "tests/e2e/tailswap_files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"

namespace {

// splicer reads into a block of static storage and keeps no more than a
// line's end between blocks: an input far larger than a block joins under
// the limit that a small one needs.
e2e_case splicer_probe()
{
    using namespace splicer_files;
    return {.args = {"a.s", "out.s"}, .given = {{"a.s", A}}, .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}}};
}

std::vector<memory_case> splicer_rows()
{
    using namespace splicer_files;
    constexpr long long KIB = 1024;
    const std::string big = big_file();
    return {
        {.name = "big_input_in_the_space_of_a_small_one",
         .above_base = 64 * KIB,
         .run = {.args = {"big.s", "b.s", "out.s"},
                 .given = {{"big.s", big}, {"b.s", B}},
                 .expect = {{"out.s", big.substr(0, big.size() - A_END.size()) + B_DATA + CLOSE}}}},
    };
}

// The image block alone, 512000 bytes, is far more than the margins below,
// so 384 KiB less than the base leaves no room for the block and 256 KiB
// more no room to grow it.
e2e_case tailswap_probe()
{
    using namespace tailswap_files;
    return {
        .args = {"-le", "in.hex", "out.hex"}, .given = {{"in.hex", IMAGE}}, .expect = {{"out.hex", SWAPPED}}};
}

std::vector<memory_case> tailswap_rows()
{
    using namespace tailswap_files;
    const std::string BIG = hex_layout(big_image_bytes(false));
    // Images that fill 2.5 and 3.5 chunks: the block grows from 2 chunks to 3,
    // and from 3 to 4.
    const std::string THREE_CHUNKS = hex_layout(big_image_bytes(false, std::size_t{IMAGE_CHUNK} * 5 / 2));
    const std::string THREE_CHUNKS_SWAPPED =
        hex_layout(big_image_bytes(true, std::size_t{IMAGE_CHUNK} * 5 / 2));
    const std::string FOUR_CHUNKS = hex_layout(big_image_bytes(false, std::size_t{IMAGE_CHUNK} * 7 / 2));
    // One chunk exactly, which fills the first block: as written, and with
    // no separator after any pair, so that the last one fills the block.
    const std::string ONE_CHUNK = hex_layout(big_image_bytes(false, IMAGE_CHUNK));
    const std::string ONE_CHUNK_SWAPPED = hex_layout(big_image_bytes(true, IMAGE_CHUNK));
    std::string one_chunk_run = "\x02\n$A000000\n";
    for (unsigned char c : big_image_bytes(false, IMAGE_CHUNK)) {
        const char* digits = "0123456789ABCDEF";
        one_chunk_run += digits[c >> 4];
        one_chunk_run += digits[c & 15];
    }
    constexpr long long KIB = 1024;
    constexpr long long CHUNK = IMAGE_CHUNK;
    // A bystander file shows that a failure touches no file but the output.
    return {
        {.name = "initial_alloc_named_files",
         .above_base = -384 * KIB,
         .run = {.args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", IMAGE}, {"out.hex", "old"}, {"other.txt", "keep"}},
                 .status = 255,
                 .err = INITIAL_ALLOC,
                 .expect = {{"in.hex", IMAGE}, {"out.hex", ""}, {"other.txt", "keep"}}}},
        {.name = "initial_alloc_standard_streams",
         .above_base = -384 * KIB,
         .run = {.args = {"-be"}, .input = IMAGE, .status = 255, .err = INITIAL_ALLOC}},
        {.name = "grow_alloc_named_files",
         .above_base = 256 * KIB,
         .run = {.args = {"-le", "big.hex", "out.hex"},
                 .given = {{"big.hex", BIG}, {"out.hex", "old"}, {"other.txt", "keep"}},
                 .status = 255,
                 .err = GROW_ALLOC,
                 .expect = {{"big.hex", BIG}, {"out.hex", ""}, {"other.txt", "keep"}}}},
        {.name = "grow_alloc_pipe_to_standard_output",
         .above_base = 256 * KIB,
         .run = {.args = {"-be"}, .input = BIG, .status = 255, .err = GROW_ALLOC, .stdin_pipe = true}},
        // The block that the image fills cannot grow, and needs not: no
        // byte comes after the last.
        {.name = "image_that_fills_the_block_needs_no_growth",
         .above_base = 256 * KIB,
         .run = {.args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", ONE_CHUNK}},
                 .expect = {{"out.hex", ONE_CHUNK_SWAPPED}}}},
        {.name = "image_that_fills_the_block_with_its_last_pair",
         .above_base = 256 * KIB,
         .run = {.args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", one_chunk_run}},
                 .expect = {{"out.hex", ONE_CHUNK_SWAPPED}}}},
        // Room for 2.5 chunks more than the base: the block cannot double
        // from 2 chunks to 4, and grows by one chunk to 3 instead; from 3,
        // neither 6 nor 4 chunks can be had.
        {.name = "grow_by_one_chunk_when_doubling_fails",
         .above_base = 5 * CHUNK / 2,
         .run = {.args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", THREE_CHUNKS}},
                 .status = 0,
                 .expect = {{"out.hex", THREE_CHUNKS_SWAPPED}}}},
        {.name = "grow_alloc_after_one_chunk_fails",
         .above_base = 5 * CHUNK / 2,
         .run = {.args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", FOUR_CHUNKS}, {"out.hex", "old"}},
                 .status = 255,
                 .err = GROW_ALLOC,
                 .expect = {{"in.hex", FOUR_CHUNKS}, {"out.hex", ""}}}},
    };
}

// Listing boot.hex is the probe: 384 KiB less leaves no room for the first
// image block of 512000 bytes, 256 KiB more no room to grow it. 600000 bytes
// need two blocks.
e2e_case tableinfo_probe()
{
    using namespace tableinfo_files;
    return {.args = {"boot.hex"}, .given = {{"boot.hex", BOOT}}, .out = BOOT_LISTING};
}

std::vector<memory_case> tableinfo_rows()
{
    using namespace tableinfo_files;
    const std::string BIG = HEAD + [] {
        std::string pairs;
        for (int i = 0; i < 600000; ++i)
            pairs += i % 24 == 23 ? "00\n" : "00 ";
        return pairs;
    }() + ETX;
    const std::string NO_MEMORY = ": Cannot allocate memory\n";
    constexpr long long KIB = 1024;
    return {
        {.name = "initial_alloc_every_file",
         .above_base = -384 * KIB,
         .run = {.args = {"boot.hex", "missing.hex", "boot.hex"},
                 .given = {{"boot.hex", BOOT}},
                 .status = 2,
                 .out = "boot.hex: not read\n\nmissing.hex: not read\n\nboot.hex: not read\n",
                 .err =
                     "%P: boot.hex" + NO_MEMORY + "%P: missing.hex" + NO_FILE + "%P: boot.hex" + NO_MEMORY}},
        {.name = "grow_alloc_then_next_file",
         .above_base = 256 * KIB,
         .run = {.args = {"big.hex", "boot.hex"},
                 .given = {{"big.hex", BIG}, {"boot.hex", BOOT}},
                 .status = 2,
                 .out = "big.hex: not read\n\nboot.hex:\n" + BOOT_LISTING,
                 .err = "%P: big.hex" + NO_MEMORY}},
        {.name = "grow_alloc_standard_input_pipe",
         .above_base = 256 * KIB,
         .run = {.args = {},
                 .input = BIG,
                 .status = 2,
                 .out = "standard input: not read\n",
                 .err = "%P: standard input" + NO_MEMORY,
                 .stdin_pipe = true}},
    };
}

// A small join is the probe. 200000 records of 4 bytes 32 bytes apart are
// 200000 ranges, whose picture needs far more than 1 MiB; the same records
// side by side are one range, and need no more than the small join, however
// large the file.
e2e_case spliceinfo_probe()
{
    using namespace spliceinfo_files;
    return {.args = {"a.srec"},
            .given = {{"a.srec", HDR + E2000 + S7}},
            .out =
                listing({small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3")}, {R2000_4}, "4", "1", {}, {})};
}

std::string records_of_four(unsigned stride)
{
    using namespace spliceinfo_files;
    std::string text = HDR;
    for (unsigned i = 0; i < 200000; ++i)
        text += rec(3, i * stride, "01020304");
    return text + S7;
}

std::vector<memory_case> spliceinfo_rows()
{
    using namespace spliceinfo_files;
    const std::string MANY_RANGES = records_of_four(32);
    const std::string ONE_RANGE = records_of_four(4);
    const std::string ONE_RANGE_ROW = "00000000-000C34FF     800000 bytes";
    // 40 inputs of three records out of order, each sorted on its own: what
    // one input's sort takes is given back before the next.
    std::vector<std::string> names;
    std::vector<e2e_file> unordered;
    std::vector<shown_input> shown;
    std::vector<std::string> join;
    for (unsigned i = 0; i < 40; ++i) {
        const unsigned at = 0x100 * i;
        names.push_back("u" + std::to_string(i) + ".srec");
        unordered.push_back({names.back(), HDR + rec(3, at + 0x20, std::string(32, '1')) +
                                               rec(3, at, std::string(32, '2')) +
                                               rec(3, at + 0x10, std::string(32, '3')) + S7});
        char row[48];
        std::snprintf(row, sizeof row, "%08X-%08X         48 bytes", at, at + 0x2F);
        join.push_back(row);
        shown_input in = small(names.back(), "5", i == 0 ? "1 S0, 3 S3" : "3 S3", {row}, "5");
        shown.push_back(i == 0 ? in : later(in));
    }
    constexpr long long MIB = 1024 * 1024;
    // The work stops at the input that memory ran out on: what was read of
    // the join is not whole, so no verdict is printed.
    return {
        {.name = "many_ranges",
         .above_base = MIB,
         .run = {.args = {"many.srec"},
                 .given = {{"many.srec", MANY_RANGES}},
                 .status = 2,
                 .out = "many.srec: not read\n",
                 .err = "%P: many.srec" + NO_MEMORY}},
        {.name = "many_ranges_json_among_others",
         .above_base = MIB,
         .run = {.args = {"--json", "a.srec", "missing.srec", "many.srec", "a.srec"},
                 .given = {{"a.srec", HDR + E2000 + S7}, {"many.srec", MANY_RANGES}},
                 .status = 2,
                 .out = "{\n  \"schema_version\": 2,\n  \"inputs\": [],\n  \"join\": null,\n"
                        "  \"problems\": [],\n  \"notes\": [],\n"
                        "  \"error\": {\"file\": \"many.srec\", \"text\": \"Cannot allocate memory\"}\n}\n",
                 .err = "%P: missing.srec: No such file or directory\n%P: many.srec" + NO_MEMORY}},
        {.name = "many_ranges_standard_input_pipe",
         .above_base = MIB,
         .run = {.args = {},
                 .input = MANY_RANGES,
                 .status = 2,
                 .out = "standard input: not read\n",
                 .err = "%P: standard input" + NO_MEMORY,
                 .stdin_pipe = true}},
        {.name = "inputs_out_of_order_one_after_another",
         .above_base = MIB,
         .run = {.args = names,
                 .given = unordered,
                 .status = 0,
                 .out = listing(shown, join, "1920", "120", {}, {})}},
        {.name = "one_range_of_the_same_size",
         .above_base = MIB,
         .run = {.args = {"one.srec"},
                 .given = {{"one.srec", ONE_RANGE}},
                 .status = 0,
                 .out = listing({small("one.srec", "200002", "1 S0, 200000 S3", {ONE_RANGE_ROW}, "200002")},
                                {ONE_RANGE_ROW}, "800000", "200000", {}, {})}},
    };
}

struct program_probe {
    std::string program;
    e2e_case (*probe)();
};

const std::vector<program_probe> PROBES = {
    {"splicer", splicer_probe},
    {"tailswap", tailswap_probe},
    {"tableinfo", tableinfo_probe},
    {"spliceinfo", spliceinfo_probe},
};

bool probe_works(unsigned long long limit)
{
    for (const program_probe& p : PROBES) {
        if (p.program == e2e_program) {
            e2e_case probe = p.probe();
            probe.address_space_limit = limit;
            return case_holds(program_under_test(), probe, e2e_program);
        }
    }
    return false;
}

class memory : public ::testing::TestWithParam<memory_case> {};

TEST_P(memory, run)
{
    run_memory_case(program_under_test(), GetParam(), probe_works, e2e_program);
}

INSTANTIATE_TABLE_TESTS(memory, rows_of_this_program<memory_case>({
                                    {"splicer", splicer_rows},
                                    {"tailswap", tailswap_rows},
                                    {"tableinfo", tableinfo_rows},
                                    {"spliceinfo", spliceinfo_rows},
                                }));

} // namespace
