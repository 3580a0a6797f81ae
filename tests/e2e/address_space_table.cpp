// Every limit of the address space, one table for the programs: from the
// lowest limit at which the program starts (it reports a wrong command line)
// to the lowest at which its command succeeds, each run ends in success or in
// one of the program's messages, never by a signal, and changes no file but
// the named output. The outcomes are printed with their counts.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/address_space_scan.h"
#include "tests/e2e/by_kind.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/spliceinfo_files.h"
#include "tests/e2e/splicer_files.h"
#include "tests/e2e/tableinfo_files.h"
#include "tests/e2e/tailswap_files.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"

namespace {

struct scan_row {
    std::string name;
    std::vector<e2e_file> given; // the files in the scan's directory
    limit_scan scan;
};

// A page apart, up to two inputs joined, the first larger than a read block;
// the output holds the start of the joined text or all of it (or, if it
// could not be opened, its old content).
std::vector<scan_row> splicer_rows()
{
    using namespace splicer_files;
    const std::string BIG = big_file();
    return {
        {.name = "splicer",
         .given = {{"big.s", BIG}, {"b.s", B}},
         .scan = {.argv0 = "splicer",
                  .args = {"big.s", "b.s", "out.s"},
                  .output = "out.s",
                  .converted = BIG.substr(0, BIG.size() - A_END.size()) + B_DATA + CLOSE,
                  .usage = with_program_name(USAGE, "splicer"),
                  .messages = {"could not open file out.s to write\n", "could not open input file big.s\n",
                               "could not open input file b.s\n", "could not write file out.s\n"},
                  .messages_on_stderr = false,
                  .partial_output = true,
                  .step = 4 * 1024}}};
}

// 16 KiB apart, up to an image converted (the usage is the report of a
// command line without an option); the named output is left as it was,
// empty, or whole. 600000 bytes: more than the image block's first 512000.
// 3000000 bytes: past the 2 MiB of the block's first range, which it leaves
// by a remap that may fail (a memory error, never a run on without it), and
// read at every limit above the lowest that reads it, where the doubling
// cannot be had and the block grows by a chunk.
std::vector<scan_row> tailswap_rows()
{
    using namespace tailswap_files;
    std::vector<scan_row> rows;
    for (std::size_t size : {600000, 3000000}) {
        scan_row row{.name = size > 2 * 1024 * 1024 ? "tailswap_past_2_MiB" : "tailswap",
                     .given = {{"in.hex", hex_layout(big_image_bytes(false, size))}, {"other.txt", "keep"}},
                     .scan = {.argv0 = "tailswap",
                              .args = {"-le", "in.hex", "out.hex"},
                              .output = "out.hex",
                              .converted = hex_layout(big_image_bytes(true, size)),
                              .usage = with_program_name(NO_MODE, "tailswap"),
                              .messages = {},
                              .messages_on_stderr = true,
                              .partial_output = false,
                              .step = 16 * 1024,
                              .converts_above = size > 2 * 1024 * 1024 ? 2ull * 1024 * 1024 : 0}};
        for (const std::string& m : {OPEN_IN, OPEN_OUT, INITIAL_ALLOC, GROW_ALLOC, READ_IN, WRITE_OUT})
            row.scan.messages.push_back(with_program_name(m, "tailswap"));
        rows.push_back(row);
    }
    return rows;
}

// 16 KiB apart, up to an image of two blocks listed (the usage is the
// refusal of an unknown option): the whole listing, or the input not read.
std::vector<scan_row> tableinfo_rows()
{
    using namespace tableinfo_files;
    return {
        {.name = "tableinfo",
         .given = {{"big.hex", hex_layout(std::string(600000, '\0'))}},
         .scan = {.argv0 = "tableinfo",
                  .args = {"big.hex"},
                  .output = "",
                  .converted =
                      zero_lead("600000 bytes") +
                      "end: count word 0 at byte 4, 599992 bytes after it; 0 sections, 0 tail words\n",
                  .usage = "tableinfo: unknown option '-x'\nUsage: tableinfo [-q | --json] [--] [input...]\n",
                  .messages = {"tableinfo: big.hex: Cannot allocate memory\n"},
                  .messages_on_stderr = true,
                  .partial_output = false,
                  .step = 16 * 1024,
                  .failed_outputs = {"big.hex: not read\n"},
                  .start_args = {"-x"},
                  .failure_status = 2}}};
}

// 16 KiB apart, up to a join of a small input and one of 20000 ranges listed
// (the usage is the refusal of an unknown option): the whole listing, or a
// message with no verdict.
std::vector<scan_row> spliceinfo_rows()
{
    using namespace spliceinfo_files;
    std::string ranged = HDR;
    std::vector<std::string> rows;
    for (unsigned i = 0; i < 20000; ++i) {
        ranged += rec(3, 0x10000 + i * 32, "01020304");
        char row[64];
        std::snprintf(row, sizeof row, "%08X-%08X          4 bytes", 0x10000 + i * 32, 0x10000 + i * 32 + 3);
        rows.push_back(row);
    }
    ranged += S7;
    std::vector<std::string> join = {R2000_4};
    join.insert(join.end(), rows.begin(), rows.end());
    return {{.name = "spliceinfo",
             .given = {{"a.srec", HDR + E2000 + S7}, {"b.srec", ranged}},
             .scan = {.argv0 = "spliceinfo",
                      .args = {"a.srec", "b.srec"},
                      .output = "",
                      .converted = listing({small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                                            later(small("b.srec", "20002", "20000 S3", rows, "20002"))},
                                           join, "80004", "20001", {}, {}),
                      .usage = "spliceinfo: unknown option '-x'\n" + with_program_name(USAGE, "spliceinfo"),
                      .messages = {"spliceinfo: a.srec" + NO_MEMORY, "spliceinfo: b.srec" + NO_MEMORY},
                      .messages_on_stderr = true,
                      .partial_output = false,
                      .step = 16 * 1024,
                      .failed_outputs = {"a.srec: not read\n", "b.srec: not read\n"},
                      .start_args = {"-x"},
                      .failure_status = 2}}};
}

class address_space : public ::testing::TestWithParam<scan_row> {};

TEST_P(address_space, every_limit_ends_in_success_or_a_message)
{
    std::string reason = limit_skip_reason(program_under_test());
    if (!reason.empty())
        GTEST_SKIP() << reason;
    std::string dir = make_temp_dir();
    for (const e2e_file& f : GetParam().given)
        write_file(dir + "/" + f.name, f.content);
    std::printf("%s", scan_limits(program_under_test(), dir, GetParam().scan).c_str());
    remove_tree(dir);
}

INSTANTIATE_TABLE_TESTS(address_space, rows_of_this_program<scan_row>({
                                           {"splicer", splicer_rows},
                                           {"tailswap", tailswap_rows},
                                           {"tableinfo", tableinfo_rows},
                                           {"spliceinfo", spliceinfo_rows},
                                       }));

} // namespace
