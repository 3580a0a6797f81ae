// Failed writes, one table for the programs: the program's n-th write(2)
// fails with ENOSPC and every later one would succeed, as on a disk that
// fills up and is then given room again. The run must stop at the failure,
// say so, and write nothing after it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/by_kind.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/spliceinfo_files.h"
#include "tests/e2e/splicer_files.h"
#include "tests/e2e/tableinfo_files.h"
#include "tests/e2e/tailswap_files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"

namespace {

// One failed write of the output, the second, and later ones that would
// succeed: the run stops there, so the output holds the start of the join.
std::vector<e2e_case> splicer_rows()
{
    using namespace splicer_files;
    const std::string BIG = big_file();
    return {
        {.name = "second_write",
         .args = {"big.s", "b.s", "out.s"},
         .given = {{"big.s", BIG}, {"b.s", B}},
         .status = 255,
         .out = "could not write file out.s\n",
         .expect = {{"big.s", BIG}, {"b.s", B}},
         .prefix = {{"out.s", BIG.substr(0, BIG.size() - A_END.size()) + B_DATA + CLOSE}},
         .failing_write = 2},
    };
}

// One failed write of the output, the first or the second, and later ones
// that would succeed: the run stops there, so the output holds the start of
// the image and nothing after it.
std::vector<e2e_case> tailswap_rows()
{
    using namespace tailswap_files;
    const std::string BIG = hex_layout(big_image_bytes(false));
    const std::string BIG_SWAPPED = hex_layout(big_image_bytes(true));
    return {
        {.name = "first_write_named_output",
         .args = {"-le", "big.hex", "out.hex"},
         .given = {{"big.hex", BIG}},
         .status = 255,
         .err = WRITE_OUT,
         .expect = {{"big.hex", BIG}},
         .prefix = {{"out.hex", BIG_SWAPPED}},
         .failing_write = 1},
        {.name = "second_write_named_output",
         .args = {"-le", "big.hex", "out.hex"},
         .given = {{"big.hex", BIG}},
         .status = 255,
         .err = WRITE_OUT,
         .expect = {{"big.hex", BIG}},
         .prefix = {{"out.hex", BIG_SWAPPED}},
         .failing_write = 2},
        {.name = "second_write_standard_output",
         .args = {"-le", "big.hex"},
         .given = {{"big.hex", BIG}},
         .status = 255,
         .err = WRITE_OUT,
         .prefix = {{"-", BIG_SWAPPED}},
         .failing_write = 2},
    };
}

// One failed write of standard output, the second, and later ones that
// would succeed: the listing stops there, no later input is listed and
// nothing more is written, not even the end of the JSON; the message gives
// the failure's own reason.
std::vector<e2e_case> tableinfo_rows()
{
    using namespace tableinfo_files;
    const std::string image = many_sections_image();
    const std::string listing = many_sections_listing();
    return {
        {.name = "second_write",
         .args = {"many.hex", "boot.hex"},
         .given = {{"many.hex", image}, {"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", "many.hex:\n" + listing + "\nboot.hex:\n" + BOOT_LISTING}},
         .failing_write = 2},
        {.name = "second_write_json",
         .args = {"--json", "many.hex"},
         .given = {{"many.hex", image}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", many_sections_json()}},
         .failing_write = 2},
        {.name = "first_write_json",
         .args = {"--json", "many.hex"},
         .given = {{"many.hex", image}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", many_sections_json()}},
         .failing_write = 1},
    };
}

// One failed write of standard output, and later ones that would succeed:
// nothing more is written after it, so standard output holds the start of
// the listing, and the message gives the failure's own reason.
std::vector<e2e_case> spliceinfo_rows()
{
    using namespace spliceinfo_files;
    const std::string records = spread_records();
    const std::string whole = spread_listing();
    return {
        {.name = "first_write",
         .args = {"spread.srec"},
         .given = {{"spread.srec", records}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", whole}},
         .failing_write = 1},
        {.name = "second_write",
         .args = {"spread.srec"},
         .given = {{"spread.srec", records}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", whole}},
         .failing_write = 2},
        {.name = "second_write_json",
         .args = {"--json", "spread.srec"},
         .given = {{"spread.srec", records}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .prefix = {{"-", spread_json()}},
         .failing_write = 2},
    };
}

class failed_write : public ::testing::TestWithParam<e2e_case> {};

TEST_P(failed_write, run)
{
    run_case(program_under_test(), GetParam(), e2e_program);
}

INSTANTIATE_TABLE_TESTS(failed_write, rows_of_this_program<e2e_case>({
                                          {"splicer", splicer_rows},
                                          {"tailswap", tailswap_rows},
                                          {"tableinfo", tableinfo_rows},
                                          {"spliceinfo", spliceinfo_rows},
                                      }));

} // namespace
