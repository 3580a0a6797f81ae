// tailswap run as a user runs it: a table of command lines, files, standard
// input, and the exact output bytes, messages and exit statuses.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ascii_hex/image_types.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_main.h"
#include "tests/e2e/tailswap_files.h"
#include "tests/kit/block_edges.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

const char* const e2e_program = "tailswap";

namespace {

using namespace tailswap_files;

// The same image as another tool might write it: CR LF, no spaces, no ETX.
const std::string LOOSE = "\x02\r\n$A000000\r\n000000000000000"
                          "6AABBCCDD\r\n0102030405060000 00000000\r\n";
// A section of 4 bytes with its payload word ending the data.
const std::string PAST_END = "\x02\n$A000000\n00 00 00 00 00 00 00 04 AA BB CC DD 01 02 03 04 \n\x03";
const std::string EMPTY_IMAGE = "\x02\n$A000000\n\n\x03";
// The written image as a Windows text stream puts it in a file.
const std::string SWAPPED_WIN = with_crlf(SWAPPED);

// A Ctrl-Z byte ends the input of a Windows text stream. Here it stands
// inside the payload, so there the data ends before the section does.
const std::string CTRL_Z_IN_PAYLOAD = "\x02\n$A000000\n"
                                      "00 00 00 00 00 00 00 06 AA BB CC DD 01 02\x1A"
                                      "03 04 05 06 00 00 00 00 00 00\n"
                                      "\n\x03";
// And here after the terminating count word, before two more bytes.
const std::string CTRL_Z_AFTER_TABLE = IMAGE + "\x1A 12 34\n";
const std::string SWAPPED_AND_AFTER_Z =
    "\x02\n$A000000\n"
    "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 00 00 06 05 00 00 00 00\n"
    "12 34 \n\x03";
// A first line of 129 characters before its line end: with LF (or CR LF
// read as LF) the skip of 130 takes it whole. A CR that is a character
// makes it 131, and the real address line becomes data ($A000000 gives
// A0 00 00), so the lead word is A0000000 and the count word 0.
const std::string LONG_HEAD = std::string(129, 'x');
const std::string AFTER_HEAD = "$A000000\n"
                               "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 05 06 00 00 00 00 00 00\n"
                               "\n\x03";
const std::string ADDRESS_AS_DATA =
    "\x02\n$A000000\n"
    "A0 00 00 00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 05 06 00 00 00\n"
    "00 00 00 \n\x03";

const std::string BIG = hex_layout(big_image_bytes(false));

// What --help prints.
const std::string USAGE = "Usage: %P -be|-le [input [output]]\n";
const std::string HELP = "Walk the section table of an ASCII-hex boot image and write the image back,\n"
                         "with -le each section's tail word reversed. Without an input, standard input\n"
                         "is read; without an output, standard output is written.\n"
                         "  -be        the table checked, the same bytes written\n"
                         "  -le        each section's tail word reversed\n"
                         "  --help     this text, when it is the only word\n"
                         "  --version  the version, when it is the only word\n"
                         "Exit status: 0 done, 255 (-1) the work could not be done.\n";
const std::string BIG_SWAPPED = hex_layout(big_image_bytes(true));

// A setup that fails fails the case.
void hard_link(const std::string& dir)
{
    EXPECT_EQ(link((dir + "/img.hex").c_str(), (dir + "/link.hex").c_str()), 0) << "link img.hex link.hex";
}
void symbolic_link(const std::string& dir)
{
    EXPECT_EQ(symlink("img.hex", (dir + "/sym.hex").c_str()), 0) << "symlink img.hex sym.hex";
}

const std::vector<e2e_case>& cases()
{
    static const std::vector<e2e_case> table = with_windows_output(
        {
            // Conversions.
            {.name = "le_file_to_file",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}, {"in.hex", IMAGE}}},
            {.name = "be_file_to_file_same_bytes",
             .args = {"-be", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", IMAGE}}},
            {.name = "be_stdin_to_stdout", .args = {"-be"}, .input = IMAGE, .status = 0, .out = IMAGE},
            {.name = "le_stdin_pipe_to_stdout",
             .args = {"-le"},
             .input = IMAGE,
             .status = 0,
             .out = SWAPPED,
             .stdin_pipe = true},
            {.name = "le_file_to_stdout",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .out = SWAPPED},
            {.name = "loose_input_written_in_fixed_layout",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", LOOSE}},
             .status = 0,
             .out = SWAPPED},
            // Whatever the address line, the written one is "$A000000"
            // (tableinfo reports the difference).
            {.name = "other_address_line_written_fixed",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", replace_all(LOOSE, "$A000000", "$A100000,")}},
             .status = 0,
             .out = SWAPPED},
            {.name = "option_after_names",
             .args = {"in.hex", "out.hex", "-le"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}}},
            {.name = "option_between_names",
             .args = {"in.hex", "-le", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}}},
            {.name = "existing_output_is_replaced",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}, {"out.hex", std::string(5000, 'z')}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}}},
            {.name = "big_image_grows_the_block",
             .args = {"-le", "big.hex", "out.hex"},
             .given = {{"big.hex", BIG}},
             .status = 0,
             .expect = {{"out.hex", BIG_SWAPPED}, {"big.hex", BIG}}},
            {.name = "big_image_through_pipes",
             .args = {"-be"},
             .input = BIG,
             .status = 0,
             .out = BIG,
             .stdin_pipe = true},
            {.name = "empty_image_round_trip",
             .args = {"-be"},
             .input = "\x02\n$A000000\n00000000 00000000",
             .status = 0,
             .out = "\x02\n$A000000\n00 00 00 00 00 00 00 00 \n\x03",
             .out_win = "\x02\r\n$A000000\r\n00 00 00 00 00 00 00 00 \r\n\x03"},
            // Words: only the first option word is an option; anything else,
            // hyphen or not, is a file name.
            {.name = "second_option_word_is_a_name",
             .args = {"-be", "-le", "out.hex"},
             .given = {{"-le", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", IMAGE}}},
            {.name = "second_option_word_missing_file",
             .args = {"-be", "-le"},
             .status = 255,
             .err = OPEN_IN},
            {.name = "lone_hyphen_is_a_name",
             .args = {"-", "-le"},
             .given = {{"-", IMAGE}},
             .status = 0,
             .out = SWAPPED},
            {.name = "wrong_case_is_a_name", .args = {"-LE"}, .status = 255, .err = NO_MODE},
            // "--help" and "--version" mean themselves only as the one word;
            // beside others they are names, as any word is.
            {.name = "help", .args = {"--help"}, .status = 0, .out = USAGE + HELP},
            {.name = "help_after_the_option_is_a_name",
             .args = {"-le", "--help"},
             .status = 255,
             .err = OPEN_IN},
            {.name = "help_before_the_option_is_a_name",
             .args = {"--help", "-le"},
             .given = {{"--help", IMAGE}},
             .status = 0,
             .out = SWAPPED},
            {.name = "version_beside_a_name", .args = {"--version", "in.hex"}, .status = 255, .err = NO_MODE},
            {.name = "help_to_a_full_disk",
             .args = {"--help"},
             .status = 255,
             .err = WRITE_OUT,
             .stdout_to = "/dev/full"},
            {.name = "version_to_closed_standard_output",
             .args = {"--version"},
             .status = 255,
             .err = WRITE_OUT,
             .closed = "1"},
            // Command-line failures, in the order of their tests.
            {.name = "no_arguments", .args = {}, .input = IMAGE, .status = 255, .err = NO_MODE},
            {.name = "names_without_option_keep_output",
             .args = {"in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}, {"out.hex", "keep"}},
             .status = 255,
             .err = NO_MODE,
             .expect = {{"out.hex", "keep"}}},
            {.name = "three_names", .args = {"a", "b", "c"}, .status = 255, .err = TOO_MANY},
            {.name = "three_names_then_option",
             .args = {"a", "b", "c", "-le"},
             .status = 255,
             .err = TOO_MANY},
            {.name = "option_then_three_names",
             .args = {"-le", "in.hex", "out.hex", "c"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = TOO_MANY,
             .absent = {"out.hex"}},
            {.name = "missing_input_leaves_output_alone",
             .args = {"-le", "missing.hex", "out.hex"},
             .given = {{"out.hex", "keep"}},
             .status = 255,
             .err = OPEN_IN,
             .expect = {{"out.hex", "keep"}}},
            {.name = "missing_input_creates_no_output",
             .args = {"-le", "missing.hex", "out.hex"},
             .status = 255,
             .err = OPEN_IN,
             .absent = {"out.hex"}},
            {.name = "directory_input",
             .args = {"-le", "adir", "out.hex"},
             .status = 255,
             .err = OPEN_IN,
             .absent = {"out.hex"},
             .setup = make_dir},
            {.name = "output_in_missing_directory",
             .args = {"-le", "in.hex", "nodir/out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"in.hex", IMAGE}}},
            {.name = "directory_output",
             .args = {"-le", "in.hex", "adir"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"in.hex", IMAGE}},
             .setup = make_dir},
            // The input named again as output, by another name of the same file.
            {.name = "same_file_through_dot_slash",
             .args = {"-le", "img.hex", "./img.hex"},
             .given = {{"img.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"img.hex", IMAGE}}},
            {.name = "same_file_through_hard_link",
             .args = {"-le", "img.hex", "link.hex"},
             .given = {{"img.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"img.hex", IMAGE}, {"link.hex", IMAGE}},
             .setup = hard_link},
            {.name = "same_file_through_symbolic_link",
             .args = {"-le", "sym.hex", "img.hex"},
             .given = {{"img.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"img.hex", IMAGE}},
             .setup = symbolic_link},
            {.name = "same_name_twice",
             .args = {"-le", "img.hex", "img.hex"},
             .given = {{"img.hex", IMAGE}},
             .status = 255,
             .err = OPEN_OUT,
             .expect = {{"img.hex", IMAGE}}},
            // A device keeps nothing that writing could destroy: the run goes
            // on, and fails only on the empty image it reads.
            {.name = "null_device_as_input_and_output",
             .args = {"-le", "/dev/null", "/dev/null"},
             .status = 255,
             .err = END_32},
            // Failures after the command line leave a named output empty and
            // write nothing to standard output.
            {.name = "empty_image_fails_walk",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", EMPTY_IMAGE}},
             .status = 255,
             .err = END_32,
             .expect = {{"out.hex", ""}}},
            {.name = "empty_input_to_stdout", .args = {"-be"}, .input = "", .status = 255, .err = END_32},
            {.name = "past_end_is_unspecified",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", PAST_END}},
             .status = 255,
             .err = UNSPECIFIED,
             .expect = {{"out.hex", ""}}},
            {.name = "past_end_to_stdout",
             .args = {"-be"},
             .input = PAST_END,
             .status = 255,
             .err = UNSPECIFIED},
            // Under Wine the Unix path is reached through drive Z:, and the read
            // fails there just the same.
            {.name = "read_error",
             .args = {"-le", "/proc/self/mem", "out.hex"},
             .status = 255,
             .err = READ_IN,
             .expect = {{"out.hex", ""}}},
            {.name = "write_error_named_output",
             .args = {"-le", "in.hex", "/dev/full"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = WRITE_OUT,
             .expect = {{"in.hex", IMAGE}}},
            // Text far beyond one write block: the failure comes from a write
            // in the middle, not from the close.
            {.name = "write_error_in_mid_image",
             .args = {"-le", "big.hex", "/dev/full"},
             .given = {{"big.hex", BIG}},
             .status = 255,
             .err = WRITE_OUT,
             .expect = {{"big.hex", BIG}}},
            {.name = "write_error_standard_output_in_mid_image",
             .args = {"-be"},
             .input = BIG,
             .status = 255,
             .err = WRITE_OUT,
             .stdout_to = "/dev/full"},
            {.name = "read_error_to_standard_output",
             .args = {"-be", "/proc/self/mem"},
             .status = 255,
             .err = READ_IN},
            {.name = "write_error_standard_output",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = WRITE_OUT,
             .stdout_to = "/dev/full"},
            // The output's close fails (as NFS or FUSE report a write they
            // could not make): a failed write, for a named output and for
            // standard output alike; the text had reached the file.
            {.name = "failed_close_named_output",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = WRITE_OUT,
             .expect = {{"out.hex", SWAPPED}},
             .failing_close = "out.hex"},
            {.name = "failed_close_standard_output",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", IMAGE}, {"out.hex", ""}},
             .status = 255,
             .err = WRITE_OUT,
             .expect = {{"out.hex", SWAPPED}},
             .stdout_to = "out.hex",
             .failing_close = "out.hex"},
            // The writer's block is its only allocation of that size: when it
            // cannot be had, the memory message, and the output stays empty.
            {.name = "writer_block_not_had",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = INITIAL_ALLOC,
             .expect = {{"out.hex", ""}},
             .failing_malloc = IO_BLOCK_SIZE},
            {.name = "writer_block_not_had_standard_output",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = INITIAL_ALLOC,
             .failing_malloc = IO_BLOCK_SIZE},
            // An x86-64 processor without SSSE3 takes the plain code: the same
            // bytes, no illegal instruction.
            {.name = "processor_without_ssse3",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .expect = {{"out.hex", SWAPPED}},
             .without_ssse3 = true},
            // Standard descriptors closed at the start: no file the program
            // opens takes their number, so no message reaches the output, and a
            // closed stream that is used fails as it did.
            {.name = "closed_stdout_and_stderr_failed_walk",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", PAST_END}},
             .status = 255,
             .expect = {{"out.hex", ""}},
             .closed = "12"},
            {.name = "closed_stdin_and_stderr_failed_walk",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", PAST_END}},
             .status = 255,
             .expect = {{"out.hex", ""}},
             .closed = "02"},
            {.name = "closed_all_three_conversion",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}},
             .closed = "012"},
            {.name = "closed_stdout_is_a_failed_write",
             .args = {"-le", "in.hex"},
             .given = {{"in.hex", IMAGE}},
             .status = 255,
             .err = WRITE_OUT,
             .closed = "1"},
            {.name = "closed_stdin_is_a_failed_read",
             .args = {"-le"},
             .status = 255,
             .err = READ_IN,
             .closed = "0"},
            // The program name stands in messages exactly as invoked: on Windows
            // as typed at the prompt, without ".exe" when it was typed without.
            {.name = "program_name_with_path",
             .args = {},
             .status = 255,
             .err = "/opt/tools/bin/tailswap: Parse error: no endian mode specified\n",
             .argv0 = "/opt/tools/bin/tailswap",
             .err_win = "%P: Parse error: no endian mode specified\r\n",
             .argv0_win = "%D\\tailswap"},
            {.name = "program_name_as_typed",
             .args = {},
             .status = 255,
             .err = "TailSwap: Parse error: no endian mode specified\n",
             .argv0 = "TailSwap",
             .err_win = "TailSwap: Parse error: no endian mode specified\r\n",
             .argv0_win = "TailSwap"},
            // Text streams: CR LF, a lone CR and Ctrl-Z, where the platforms differ.
            {.name = "ctrl_z_in_payload_file",
             .args = {"-le", "in.hex", "out.hex"},
             .given = {{"in.hex", CTRL_Z_IN_PAYLOAD}},
             .status = 0,
             .expect = {{"out.hex", SWAPPED}},
             .status_win = 255,
             .err_win = with_crlf(UNSPECIFIED),
             .expect_win = {{{"out.hex", ""}}}},
            {.name = "ctrl_z_after_table_pipe",
             .args = {"-le"},
             .input = CTRL_Z_AFTER_TABLE,
             .status = 0,
             .out = SWAPPED_AND_AFTER_Z,
             .stdin_pipe = true,
             .out_win = SWAPPED_WIN},
            {.name = "ctrl_z_after_table_stdin_file",
             .args = {"-le"},
             .input = CTRL_Z_AFTER_TABLE,
             .status = 0,
             .out = SWAPPED_AND_AFTER_Z,
             .out_win = SWAPPED_WIN},
            {.name = "crlf_header_line_end_counts_once",
             .args = {"-le"},
             .input = "\x02" + LONG_HEAD.substr(1) + "\r\n" + AFTER_HEAD,
             .status = 0,
             .out = ADDRESS_AS_DATA,
             .out_win = SWAPPED_WIN},
            {.name = "lone_cr_in_header_counts",
             .args = {"-le"},
             .input = "\x02" + LONG_HEAD.substr(2) + "\ry\n" + AFTER_HEAD,
             .status = 0,
             .out = ADDRESS_AS_DATA},
            // Limits of the run. Both I/O blocks live off the stack: a stack of
            // 64 KiB is enough for an image far larger than one block, through
            // files and through pipes.
            {.name = "small_stack_named_files",
             .args = {"-le", "big.hex", "out.hex"},
             .given = {{"big.hex", BIG}},
             .status = 0,
             .expect = {{"out.hex", BIG_SWAPPED}, {"big.hex", BIG}},
             .stack_limit = 64 * 1024},
            {.name = "small_stack_pipes",
             .args = {"-le"},
             .input = BIG,
             .status = 0,
             .out = BIG_SWAPPED,
             .stdin_pipe = true,
             .stack_limit = 64 * 1024},
            // A write past the file-size limit (ulimit -f) is a failed write,
            // reported as one, not an end by SIGXFSZ; the output holds exactly
            // what fitted.
            {.name = "file_size_limit_named_output",
             .args = {"-le", "big.hex", "out.hex"},
             .given = {{"big.hex", BIG}},
             .status = 255,
             .err = WRITE_OUT,
             .expect = {{"out.hex", BIG_SWAPPED.substr(0, 64 * 1024)}, {"big.hex", BIG}},
             .file_size_limit = 64 * 1024},
            {.name = "file_size_limit_standard_output",
             .args = {"-le"},
             .input = BIG,
             .status = 255,
             .out = BIG_SWAPPED.substr(0, 64 * 1024),
             .err = WRITE_OUT,
             .file_size_limit = 64 * 1024},
        },
        "out.hex");
    return table;
}

class tailswap_e2e : public ::testing::TestWithParam<e2e_case> {};

TEST_P(tailswap_e2e, run)
{
    run_case(program_under_test(), GetParam(), "tailswap");
}

INSTANTIATE_TABLE_TESTS(tailswap_e2e, cases());

TEST(tailswap_command_line, version)
{
    std::string dir = make_temp_dir();
    run_result r =
        run_program(program_under_test(), dir, {"--version"}, "", run_options{"tailswap", false, ""});
    remove_tree(dir);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::string prefix = "tailswap (fwimage-tools) ";
    EXPECT_EQ(r.out.substr(0, prefix.size()), prefix) << r.out;
    EXPECT_NE(r.out.find_first_of("0123456789", prefix.size()), std::string::npos) << r.out;
}

// The program's output ends at the first write block's edge, and one pair
// either side of it.

TEST(tailswap_block_edges, text_ending_at_the_write_block_edge_is_whole)
{
    for (std::size_t n : {WRITE_EDGE_BYTES - 1, WRITE_EDGE_BYTES, WRITE_EDGE_BYTES + 1}) {
        SCOPED_TRACE("an image of " + std::to_string(n) + " bytes");
        const std::string image = hex_layout(big_image_bytes(false, n));
        const std::string swapped = hex_layout(big_image_bytes(true, n));
        const std::vector<e2e_case> edge_cases = with_windows_output(
            {
                {.name = "stdout", .args = {"-le"}, .input = image, .status = 0, .out = swapped},
                {.name = "file",
                 .args = {"-le", "in.hex", "out.hex"},
                 .given = {{"in.hex", image}},
                 .status = 0,
                 .expect = {{"out.hex", swapped}}},
            },
            "out.hex");
        for (const e2e_case& c : edge_cases) {
            SCOPED_TRACE(c.name);
            run_case(program_under_test(), c, "tailswap");
        }
    }
}

} // namespace
