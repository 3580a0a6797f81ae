// Two files on two file systems with the same inode number are two files:
// one table for the programs that refuse an output that is one of their
// inputs. (tableinfo and spliceinfo write no file, and compare none.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/by_kind.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/splicer_files.h"
#include "tests/e2e/tailswap_files.h"
#include "tests/e2e/two_file_systems.h"
#include "tests/kit/table_tests.h"

namespace {

// The input given as `input` goes to a/, the output is b/`output`, and
// after the run b/`output` is copied to `result` (see on_two_file_systems).
struct two_file_systems_row {
    std::string name;
    std::string input;
    std::string output;
    std::string result;
    e2e_case run;
};

std::vector<two_file_systems_row> splicer_rows()
{
    using namespace splicer_files;
    return {{"splicer",
             "a.s",
             "out.s",
             "result.s",
             {.name = "tmpfs",
              .args = {"a/a.s", "b/out.s"},
              .given = {{"a.s", A}},
              .expect = {{"result.s", A_HEAD + A_DATA + CLOSE}},
              .setup = make_mount_points}}};
}

std::vector<two_file_systems_row> tailswap_rows()
{
    using namespace tailswap_files;
    return {{"tailswap",
             "in.hex",
             "out.hex",
             "result.hex",
             {.name = "tmpfs",
              .args = {"-le", "a/in.hex", "b/out.hex"},
              .given = {{"in.hex", IMAGE}},
              .status = 0,
              .expect = {{"result.hex", SWAPPED}},
              .setup = make_mount_points}}};
}

class file_identity : public ::testing::TestWithParam<two_file_systems_row> {};

TEST_P(file_identity, same_inode_on_two_file_systems_is_not_the_same_file)
{
    const two_file_systems_row& row = GetParam();
    std::string reason = two_file_systems_skip_reason(program_under_test());
    if (!reason.empty())
        GTEST_SKIP() << reason;
    run_case(on_two_file_systems(program_under_test(), row.input, row.output, row.result), row.run,
             e2e_program);
}

INSTANTIATE_TABLE_TESTS(file_identity, rows_of_this_program<two_file_systems_row>({
                                           {"splicer", splicer_rows},
                                           {"tailswap", tailswap_rows},
                                       }));
// The listers have no row.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(file_identity);

} // namespace
