// splicer run as a user runs it: a table of command lines and files, and the
// exact bytes of the joined file, the messages and the exit statuses; lines
// placed across the edges of the blocks the program reads; and files that
// GNU objcopy wrote, joined and then checked by an independent S-record
// reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_main.h"
#include "tests/e2e/splicer_files.h"
#include "tests/kit/block_edges.h"
#include "tests/kit/files.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

using namespace std::string_literals;

const char* const e2e_program = "splicer";

namespace {

using namespace splicer_files;

const std::string BIG = big_file();
// BIG joined with A.
const std::string JOINED_BIG = BIG.substr(0, BIG.size() - A_END.size()) + A_DATA + CLOSE;

// A line of 300 characters whose characters 132 and 133 are "S7".
const std::string S7_INSIDE = "S3" + std::string(129, 'B') + "S7" + std::string(167, 'C') + "\n";

// A setup that fails fails the case.
void hard_link(const std::string& dir)
{
    EXPECT_EQ(link((dir + "/a.s").c_str(), (dir + "/link.s").c_str()), 0) << "link a.s link.s";
}
void symbolic_link(const std::string& dir)
{
    EXPECT_EQ(symlink("a.s", (dir + "/sym.s").c_str()), 0) << "symlink a.s sym.s";
}

// On Windows the joined file is written through a text stream from lines
// read through text streams: unless a case says otherwise, "out.s" is
// expected with every line end, LF or CR LF in the input, as CR LF.
const std::string OUTPUT = "out.s";

const std::vector<e2e_case>& cases()
{
    static const std::vector<e2e_case> table = with_windows_output(
        {
            // Too few names: the usage, nothing created or changed.
            {.name = "no_names", .args = {}, .status = 255, .out = USAGE},
            {.name = "one_name_is_not_created",
             .args = {"out.s"},
             .status = 255,
             .out = USAGE,
             .absent = {"out.s"}},
            {.name = "one_name_is_not_emptied",
             .args = {"a.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = USAGE,
             .expect = {{"a.s", A}}},
            {.name = "program_name_as_invoked",
             .args = {},
             .status = 255,
             .out = "Merge multiple S Record files into one\n"
                    "usage: /opt/tools/bin/splicer inpfile[1] ... infile[n] outfile\n",
             .argv0 = "/opt/tools/bin/splicer",
             .out_win = "Merge multiple S Record files into one\r\n"
                        "usage: %P inpfile[1] ... infile[n] outfile\r\n",
             .argv0_win = "%D\\splicer"},

            // Options: -o names the output, every other name is an input; a
            // word that begins with '-' and is no option is refused with the
            // usage before anything is opened; "--" ends the options.
            {.name = "dash_o_names_the_output",
             .args = {"-o", "flash.s37", "boot.s37", "app.s37"},
             .given = {{"boot.s37", A}, {"app.s37", B}},
             .expect = {{"flash.s37", A_HEAD + A_DATA + B_DATA + CLOSE}, {"boot.s37", A}, {"app.s37", B}},
             .expect_win = {{{"flash.s37", as_windows_text(A_HEAD + A_DATA + B_DATA + CLOSE)},
                             {"boot.s37", A},
                             {"app.s37", B}}}},
            {.name = "dash_o_after_the_inputs",
             .args = {"a.s", "b.s", "-o", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + CLOSE}, {"a.s", A}, {"b.s", B}}},
            {.name = "dash_o_with_one_input",
             .args = {"-o", "out.s", "a.s"},
             .given = {{"a.s", A}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}, {"a.s", A}}},
            {.name = "dash_o_without_inputs",
             .args = {"-o", "out.s"},
             .status = 255,
             .out = USAGE,
             .absent = {"out.s"}},
            {.name = "dash_o_without_name",
             .args = {"a.s", "b.s", "-o"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "option -o needs the output file name\n" + USAGE,
             .expect = {{"a.s", A}, {"b.s", B}}},
            {.name = "dash_o_twice",
             .args = {"-o", "x.s", "-o", "y.s", "a.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "option -o given twice\n" + USAGE,
             .absent = {"x.s", "y.s"}},
            {.name = "unknown_option_leaves_last_name_as_it_was",
             .args = {"-x", "a", "b"},
             .given = {{"a", A}, {"b", B}},
             .status = 255,
             .out = "unknown option -x\n" + USAGE,
             .expect = {{"a", A}, {"b", B}}},
            {.name = "unknown_option_after_the_names",
             .args = {"a.s", "b.s", "--json"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "unknown option --json\n" + USAGE,
             .absent = {"--json"}},
            // "-" is no name for a standard stream here, and is refused too.
            {.name = "lone_dash_refused",
             .args = {"a.s", "-"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "unknown option -\n" + USAGE,
             .absent = {"-"}},
            {.name = "double_dash_joins_a_file_named_dash_x",
             .args = {"--", "-x", "out.s"},
             .given = {{"-x", A}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}, {"-x", A}}},
            {.name = "double_dash_output_named_dash_o",
             .args = {"a.s", "--", "-o"},
             .given = {{"a.s", A}},
             .expect = {{"-o", A_HEAD + A_DATA + CLOSE}},
             .expect_win = {{{"-o", as_windows_text(A_HEAD + A_DATA + CLOSE)}}}},
            {.name = "help", .args = {"--help"}, .out = HELP},
            {.name = "help_among_names_writes_nothing",
             .args = {"a.s", "--help", "out.s"},
             .given = {{"a.s", A}},
             .out = HELP,
             .absent = {"out.s"}},
            {.name = "help_to_a_full_disk",
             .args = {"--help"},
             .status = 255,
             .err = "%P: standard output: No space left on device\n",
             .stdout_to = "/dev/full"},
            {.name = "version_to_a_full_disk",
             .args = {"--version"},
             .status = 255,
             .err = "%P: standard output: No space left on device\n",
             .stdout_to = "/dev/full"},

            // --check: the join reaches the output only when spliceinfo finds
            // no problem in it, through a file beside the output that is
            // renamed over it; the problems on standard error, exit 1.
            {.name = "check_s19_pair_stopped_by_s9",
             .args = {"--check", "boot.s19", "app.s19", "flash.s19"},
             .given = {{"boot.s19", BOOT_S19}, {"app.s19", APP_S19}, {"flash.s19", "old join\n"}},
             .status = 1,
             .err = BOOT_S19_TERMINATION,
             .expect = {{"flash.s19", "old join\n"}},
             .no_other_files = true},
            {.name = "check_problem_output_not_made",
             .args = {"--check", "-o", "out.s", "boot.s19", "app.s19"},
             .given = {{"boot.s19", BOOT_S19}, {"app.s19", APP_S19}},
             .status = 1,
             .err = BOOT_S19_TERMINATION,
             .absent = {"out.s"},
             .no_other_files = true},
            {.name = "check_clean_pair",
             .args = {"--check", "boot.srec", "app.srec", "out.s"},
             .given = {{"boot.srec", BOOT_S3}, {"app.srec", APP_S3}, {"out.s", "old join\n"}},
             .expect = {{"out.s", CLEAN_JOIN}, {"boot.srec", BOOT_S3}, {"app.srec", APP_S3}},
             .no_other_files = true},
            {.name = "check_clean_pair_with_dash_o",
             .args = {"-o", "out.s", "--check", "boot.srec", "app.srec"},
             .given = {{"boot.srec", BOOT_S3}, {"app.srec", APP_S3}},
             .expect = {{"out.s", CLEAN_JOIN}},
             .no_other_files = true},
            // Notes are no problem: the inputs' own S7 lines go.
            {.name = "check_notes_only",
             .args = {"--check", "app.srec", "out.s"},
             .given = {{"app.srec", APP_S3}},
             .expect = {{"out.s", "S01300006170706C69636174696F6E2E737265637D\n"
                                  "S315080040004150504C49434154494F4E2076322E3345\n"
                                  "S308080040402E0A0037\n" +
                                      CLOSE}},
             .no_other_files = true},
            // Every problem line, in the listing's order; what the join lost
            // after an input's S7 line is read too.
            {.name = "check_every_problem_line",
             .args = {"--check", "a.s", "b.s", "out.s"},
             .given = {{"a.s", BOOT_S3}, {"b.s", "S0030000FC\nS30500001000EB\nnot a record\n"}},
             .status = 1,
             .err = "b.s:2: checksum: checksum EB, computed EA\n"
                    "b.s:3: not-a-record: does not begin with S and a type digit\n",
             .absent = {"out.s"},
             .no_other_files = true},
            {.name = "check_data_after_stop",
             .args = {"--check", "boot.srec", "out.s"},
             .given = {{"boot.srec", BOOT_S3 + "S315080000200020002009010008FEE7FEE7FEE7FEE7DC\n"}},
             .status = 1,
             .err = "boot.srec:5: data-after-stop: 1 data record (16 bytes) after the S7 on line 4 is left "
                    "out\n",
             .absent = {"out.s"},
             .no_other_files = true},
            // Other failures are splicer's, with its messages; the temporary
            // file is gone and the output as it was.
            {.name = "check_missing_input",
             .args = {"--check", "boot.srec", "missing.s", "out.s"},
             .given = {{"boot.srec", BOOT_S3}, {"out.s", "old join\n"}},
             .status = 255,
             .out = "could not open input file missing.s\n",
             .expect = {{"out.s", "old join\n"}},
             .no_other_files = true,
             .expect_win = {{{"out.s", "old join\n"}}}},
            {.name = "check_read_error",
             .args = {"--check", "boot.srec", "/proc/self/mem", "out.s"},
             .given = {{"boot.srec", BOOT_S3}, {"out.s", "old join\n"}},
             .status = 255,
             .out = "could not read input file /proc/self/mem\n",
             .expect = {{"out.s", "old join\n"}},
             .no_other_files = true,
             .expect_win = {{{"out.s", "old join\n"}}}},
            {.name = "check_output_in_missing_directory",
             .args = {"--check", "boot.srec", "nodir/out.s"},
             .given = {{"boot.srec", BOOT_S3}},
             .status = 255,
             .out = "could not open file nodir/out.s to write\n",
             .no_other_files = true},
            {.name = "check_directory_output",
             .args = {"--check", "boot.srec", "adir"},
             .given = {{"boot.srec", BOOT_S3}},
             .status = 255,
             .out = "could not open file adir to write\n",
             .setup = make_dir},
            {.name = "check_output_is_input",
             .args = {"--check", "out.s", "boot.srec", "./out.s"},
             .given = {{"boot.srec", BOOT_S3}, {"out.s", APP_S3}},
             .status = 255,
             .out = "output file ./out.s is also an input\n",
             .expect = {{"out.s", APP_S3}},
             .no_other_files = true,
             .expect_win = {{{"out.s", APP_S3}}}},
            // A device would be replaced by the file, not written.
            {.name = "check_into_a_device_refused",
             .args = {"--check", "boot.srec", "/dev/null"},
             .given = {{"boot.srec", BOOT_S3}},
             .status = 255,
             .out = "--check needs a regular output file, not /dev/null\n",
             .no_other_files = true,
             .native_only = "a device name of Linux"},
            {.name = "check_failed_rename",
             .args = {"--check", "boot.srec", "out.s"},
             .given = {{"boot.srec", BOOT_S3}, {"out.s", "old join\n"}},
             .status = 255,
             .out = "could not write file out.s\n",
             .expect = {{"out.s", "old join\n"}},
             .no_other_files = true,
             .failing_rename = true},
            // Memory the check's address map cannot have (no array grows to
            // 1 MiB): a message, and nothing written.
            {.name = "check_out_of_memory",
             .args = {"--check", "many.s", "out.s"},
             .given = {{"many.s", scattered_records()}, {"out.s", "old join\n"}},
             .status = 255,
             .out = "not enough memory to check input file many.s\n",
             .expect = {{"out.s", "old join\n"}},
             .no_other_files = true,
             .failing_growth = 1024 * 1024},
            {.name = "check_failed_write_past_file_size_limit",
             .args = {"--check", "big.s", "out.s"},
             .given = {{"big.s", BIG}, {"out.s", "old join\n"}},
             .status = 255,
             .out = "could not write file out.s\n",
             .expect = {{"out.s", "old join\n"}},
             .no_other_files = true,
             .file_size_limit = 64 * 1024},

            // Joining: the first input's header stays, later headers go, each
            // input stops at its S7 line, one closing record of our own.
            {.name = "single_input_gets_start_address_0",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", A}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}, {"a.s", A}}},
            {.name = "two_inputs",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + CLOSE}}},
            {.name = "command_line_order",
             .args = {"b.s", "a.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .expect = {{"out.s", B_HEAD + B_DATA + A_DATA + CLOSE}}},
            {.name = "existing_output_replaced",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", A}, {"out.s", std::string(5000, 'z')}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}}},
            // The program's own name is no input: started under the output's
            // name, it joins as ever.
            {.name = "started_under_the_output_name",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", A}, {"out.s", std::string(5000, 'z')}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}},
             .argv0 = "out.s"},
            {.name = "nothing_after_s7_copied",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A + "S3050000AA50\n" + B_END}, {"b.s", B + A_DATA}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + CLOSE}}},
            {.name = "only_upper_case_s7_at_line_start_ends",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "S0\ns70500000000FA\n S70500000000FA\nXS7\nS3S7\nS 7\nS7 not a record\nS3\n"}},
             .expect = {{"out.s", "S0\ns70500000000FA\n S70500000000FA\nXS7\nS3S7\nS 7\n" + CLOSE}}},
            {.name = "first_input_starting_with_s7_gives_nothing",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", "S70500000000FA\n" + A_DATA}, {"b.s", B}},
             .expect = {{"out.s", B_DATA + CLOSE}}},
            {.name = "later_first_line_dropped_untested",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B_END + B_DATA + B_END}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + CLOSE}}},
            {.name = "no_s7_copied_to_end_s5_s8_s9_too",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A_HEAD + A_DATA + "S5030001FB\nS9030000FC\n"},
                       {"b.s", B_HEAD + B_DATA + "S804000000FB\n\nnot a record\n"}},
             .expect = {{"out.s", A_HEAD + A_DATA + "S5030001FB\nS9030000FC\n" + B_DATA +
                                      "S804000000FB\n\nnot a record\n" + CLOSE}}},
            {.name = "empty_inputs_contribute_nothing",
             .args = {"e.s", "a.s", "e.s", "out.s"},
             .given = {{"e.s", ""}, {"a.s", A}},
             .expect = {{"out.s", A_DATA + CLOSE}}},
            {.name = "only_empty_input",
             .args = {"e.s", "out.s"},
             .given = {{"e.s", ""}},
             .expect = {{"out.s", CLOSE}}},
            {.name = "later_single_line_contributes_nothing",
             .args = {"a.s", "h.s", "g.s", "out.s"},
             .given = {{"a.s", A}, {"h.s", B_HEAD}, {"g.s", "S0 no line end"}},
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}}},
            {.name = "input_named_twice_read_twice",
             .args = {"a.s", "a.s", "out.s"},
             .given = {{"a.s", A}},
             .expect = {{"out.s", A_HEAD + A_DATA + A_DATA + CLOSE}}},

            // Lines are whole lines, whatever their length or bytes.
            {.name = "long_lines_copied_whole",
             .args = {"a.s", "out.s"},
             .given = {{"a.s",
                        A_HEAD + long_line(131) + long_line(132) + long_line(514) + S7_INSIDE + A_END}},
             .expect = {{"out.s",
                         A_HEAD + long_line(131) + long_line(132) + long_line(514) + S7_INSIDE + CLOSE}}},
            {.name = "long_first_line_of_later_input_dropped_whole",
             .args = {"a.s", "b.s", "c.s", "out.s"},
             .given = {{"a.s", A},
                       {"b.s", "S0" + std::string(129, 'H') + "\n" + B_DATA},
                       {"c.s", "S0" + std::string(140, 'H') + "S7" + std::string(500, 'H') + "\n" + A_DATA}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + A_DATA + CLOSE}}},
            {.name = "nul_copied_like_any_byte",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", "S0\0head\n"s + "S3\0\0AB\n"s + "\0S7\n"s}, {"b.s", "\0\n"s + "S3\xff\x1a\n"}},
             .expect = {{"out.s", "S0\0head\n"s + "S3\0\0AB\n"s + "\0S7\n"s + "S3\xff\x1a\n" + CLOSE}},
             // The Ctrl-Z ends b.s on Windows: "S3\xff" is its last line.
             .expect_win = {{{"out.s",
                              "S0\0head\r\n"s + "S3\0\0AB\r\n"s + "\0S7\r\n"s + "S3\xff\r\n" + CLOSE_CRLF}}}},
            // Windows text streams: a Ctrl-Z ends that input only, the part of
            // its line before it a last line that gets its line end; a lone CR
            // is a character.
            {.name = "ctrl_z_ends_one_input",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A_HEAD + "S3a\x1aS3hidden\n" + A_END}, {"b.s", B}},
             .expect = {{"out.s", A_HEAD + "S3a\x1aS3hidden\n" + B_DATA + CLOSE}},
             .expect_win = {{{"out.s", as_windows_text(A_HEAD + "S3a\n" + B_DATA + CLOSE)}}}},
            {.name = "ctrl_z_at_line_start_hides_s7",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", A_HEAD + A_DATA + "\x1a" + A_END + "S3late\n"}},
             .expect = {{"out.s", A_HEAD + A_DATA + "\x1a" + A_END + "S3late\n" + CLOSE}},
             .expect_win = {{{"out.s", as_windows_text(A_HEAD + A_DATA + CLOSE)}}}},
            {.name = "lone_cr_is_a_character",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", "S0\rS7\nS3\r\r\n"}, {"b.s", "S0\rx\nS3b\r"}},
             .expect = {{"out.s", "S0\rS7\nS3\r\r\nS3b\r\r\n" + CLOSE_CRLF}},
             // CR CR LF reads as CR LF there, and a CR at the end stays.
             .expect_win = {{{"out.s", "S0\rS7\r\nS3\r\r\nS3b\r\r\n" + CLOSE_CRLF}}}},

            // Line ends: CR LF kept, a missing last line end supplied.
            {.name = "crlf_inputs_give_crlf_output",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", "S0\r\nS3a\r\nS7\r\n"}, {"b.s", "S0\r\nS3b\r\n"}},
             .expect = {{"out.s", "S0\r\nS3a\r\nS3b\r\n" + CLOSE_CRLF}}},
            {.name = "missing_line_end_supplied_before_next_input",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A_HEAD + "S3a"}, {"b.s", B}},
             .expect = {{"out.s", A_HEAD + "S3a\n" + B_DATA + CLOSE}}},
            {.name = "missing_line_end_supplied_before_closing_record",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "S0\r\nS3a"}},
             .expect = {{"out.s", "S0\r\nS3a\r\n" + CLOSE_CRLF}}},
            // A blank first line: the only line end yet written starts the
            // output, and the one supplied is LF.
            {.name = "blank_first_line_then_line_without_end",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "\nS3a"}},
             .expect = {{"out.s", "\nS3a\n" + CLOSE}}},
            // The supplied LF after a lone CR makes the line end CR LF.
            {.name = "supplied_line_end_after_lone_cr",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "S0\nS3a\r"}},
             .expect = {{"out.s", "S0\nS3a\r\n" + CLOSE_CRLF}},
             .expect_win = {{{"out.s", "S0\r\nS3a\r\r\n" + CLOSE_CRLF}}}},
            {.name = "line_end_follows_last_complete_line",
             .args = {"a.s", "b.s", "c.s", "out.s"},
             .given = {{"a.s", "S0\r\nS3a\r\n"}, {"b.s", "S0\nS3b\nS3c"}, {"c.s", "S0\r\nS3d"}},
             .expect = {{"out.s", "S0\r\nS3a\r\nS3b\nS3c\nS3d\n" + CLOSE}}},
            {.name = "single_line_without_line_end",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "S3"}},
             .expect = {{"out.s", "S3\n" + CLOSE}}},
            {.name = "lone_s_at_end_is_a_line",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", "S0\nS"}},
             .expect = {{"out.s", "S0\nS\n" + CLOSE}}},
            {.name = "nothing_added_while_nothing_written",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", "S7"}, {"b.s", "S0"}},
             .expect = {{"out.s", CLOSE}}},

            // Open failures.
            // Every input is opened before the output is made: one that
            // cannot be costs the output nothing.
            {.name = "missing_input_after_copied_inputs",
             .args = {"a.s", "b.s", "missing.s", "c.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}, {"c.s", B}},
             .status = 255,
             .out = "could not open input file missing.s\n",
             .absent = {"out.s"}},
            {.name = "missing_input_leaves_output_as_it_was",
             .args = {"missing.s", "out.s"},
             .given = {{"out.s", A}},
             .status = 255,
             .out = "could not open input file missing.s\n",
             .expect = {{"out.s", A}},
             .expect_win = {{{"out.s", A}}}},
            {.name = "missing_input_leaves_last_name_as_it_was",
             .args = {"a.s", "nosuch", "b.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "could not open input file nosuch\n",
             .expect = {{"a.s", A}, {"b.s", B}}},
            {.name = "empty_input_name",
             .args = {"", "out.s"},
             .status = 255,
             .out = "could not open input file \n",
             .absent = {"out.s"}},
            {.name = "directory_input",
             .args = {"a.s", "adir", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not open input file adir\n",
             .expect = {{"a.s", A}},
             .absent = {"out.s"},
             .setup = make_dir},
            {.name = "output_in_missing_directory",
             .args = {"a.s", "nodir/out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not open file nodir/out.s to write\n",
             .expect = {{"a.s", A}}},
            {.name = "directory_output",
             .args = {"a.s", "adir"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not open file adir to write\n",
             .expect = {{"a.s", A}},
             .setup = make_dir},

            // The output named among the inputs, by any name: refused before
            // anything is emptied, or at that input's turn when this run made it.
            {.name = "output_is_input_through_dot_slash",
             .args = {"a.s", "b.s", "./a.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "output file ./a.s is also an input\n",
             .expect = {{"a.s", A}, {"b.s", B}}},
            {.name = "output_is_input_through_hard_link",
             .args = {"b.s", "a.s", "link.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "output file link.s is also an input\n",
             .expect = {{"a.s", A}, {"link.s", A}},
             .setup = hard_link},
            {.name = "output_is_input_through_symbolic_link",
             .args = {"b.s", "sym.s", "a.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .status = 255,
             .out = "output file a.s is also an input\n",
             .expect = {{"a.s", A}, {"b.s", B}},
             .setup = symbolic_link},
            // A device keeps nothing that writing could destroy.
            {.name = "null_device_as_input_and_output",
             .args = {"/dev/null", "a.s", "/dev/null"},
             .given = {{"a.s", A}},
             .status = 0,
             .expect = {{"a.s", A}}},
            {.name = "output_is_first_input",
             .args = {"out.s", "a.s", "out.s"},
             .given = {{"a.s", A}, {"out.s", B}},
             .status = 255,
             .out = "output file out.s is also an input\n",
             .expect = {{"out.s", B}},
             .expect_win = {{{"out.s", B}}}},
            // An input named like an output that is not there yet cannot be
            // opened, and the run ends before the output is made.
            {.name = "output_not_there_yet_named_as_input",
             .args = {"a.s", "out.s", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not open input file out.s\n",
             .absent = {"out.s"}},

            // Read and write failures are failures.
            {.name = "read_error",
             .args = {"/proc/self/mem", "out.s"},
             .status = 255,
             .out = "could not read input file /proc/self/mem\n",
             .expect = {{"out.s", ""}}},
            {.name = "read_error_after_copied_input",
             .args = {"a.s", "/proc/self/mem", "b.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}, {"other.s", B}},
             .status = 255,
             .out = "could not read input file /proc/self/mem\n",
             .expect = {{"out.s", A_HEAD + A_DATA}, {"a.s", A}, {"b.s", B}, {"other.s", B}}},
            {.name = "write_error",
             .args = {"a.s", "/dev/full"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not write file /dev/full\n",
             .expect = {{"a.s", A}}},
            // Far more than any stream buffer: a write fails in mid-copy and the
            // run stops there; no input changes.
            {.name = "write_error_in_mid_copy",
             .args = {"big.s", "b.s", "/dev/full"},
             .given = {{"big.s", BIG}, {"b.s", B}},
             .status = 255,
             .out = "could not write file /dev/full\n",
             .expect = {{"big.s", BIG}, {"b.s", B}}},
            // The failed write ends the run before the unreadable input is read.
            {.name = "write_error_in_mid_copy_before_unreadable_input",
             .args = {"big.s", "/proc/self/mem", "/dev/full"},
             .given = {{"big.s", BIG}},
             .status = 255,
             .out = "could not write file /dev/full\n",
             .expect = {{"big.s", BIG}}},
            {.name = "write_error_on_closing_record_only",
             .args = {"e.s", "/dev/full"},
             .given = {{"e.s", ""}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            // Each write that can fail first, with an input after it that
            // opens but cannot be read: the run stops there, as a failed write. The run before an S7 line,
            // and the run before a lone "S" that ends the input, far larger
            // than the stream's buffer.
            {.name = "write_error_before_s7_line",
             .args = {"a.s", "/proc/self/mem", "/dev/full"},
             .given = {{"a.s", "S0\n" + long_line(10000) + A_END}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            {.name = "write_error_before_lone_s",
             .args = {"a.s", "/proc/self/mem", "/dev/full"},
             .given = {{"a.s", "S0\n" + long_line(10000) + "S"}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            {.name = "write_error_on_lines_to_input_end",
             .args = {"a.s", "/proc/self/mem", "/dev/full"},
             .given = {{"a.s", "S0\n" + long_line(10000)}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            // The lone "S" itself, written when its input ends or when the next
            // block shows it is no S7 line: /dev/full's stream buffer (4096
            // bytes) is exactly full before it, and its write is the one that
            // fails.
            {.name = "write_error_on_final_lone_s",
             .args = {"h.s", "b.s", "/proc/self/mem", "/dev/full"},
             .given = {{"h.s", "S0\n"}, {"b.s", "S0\n" + long_line(4092) + "S"}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            // So too for the line end supplied after a last line without one.
            {.name = "write_error_on_supplied_line_end",
             .args = {"h.s", "b.s", "/proc/self/mem", "/dev/full"},
             .given = {{"h.s", "S0\n"}, {"b.s", "S0\nS3" + std::string(4091, 'x')}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            {.name = "write_error_on_lone_s_at_block_edge",
             .args = {"h.s", "b.s", "/dev/full"},
             .given = {{"h.s", "S0\n"},
                       {"b.s",
                        "S0" + std::string(IO_BLOCK_SIZE - 4097, 'h') + "\n" + long_line(4092) + "S3z\n"}},
             .status = 255,
             .out = "could not write file /dev/full\n"},
            // The output's close fails (as NFS or FUSE report a write they
            // could not make): a failed write; the text had reached the file.
            {.name = "failed_close_of_output",
             .args = {"a.s", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .out = "could not write file out.s\n",
             .expect = {{"out.s", A_HEAD + A_DATA + CLOSE}},
             .failing_close = "out.s"},

            // Standard descriptors closed at the start: no file the program
            // opens takes their number, so no message reaches the output.
            {.name = "closed_stdout_missing_input",
             .args = {"a.s", "missing.s", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .absent = {"out.s"},
             .closed = "1"},
            {.name = "closed_all_three_missing_input",
             .args = {"a.s", "missing.s", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .absent = {"out.s"},
             .closed = "012"},
            {.name = "closed_all_three_read_error_after_copied_input",
             .args = {"a.s", "/proc/self/mem", "out.s"},
             .given = {{"a.s", A}},
             .status = 255,
             .expect = {{"out.s", A_HEAD + A_DATA}},
             .closed = "012"},
            {.name = "closed_all_three_join",
             .args = {"a.s", "b.s", "out.s"},
             .given = {{"a.s", A}, {"b.s", B}},
             .expect = {{"out.s", A_HEAD + A_DATA + B_DATA + CLOSE}},
             .closed = "012"},
            // Limits of the run. The read block is static: a stack of 64 KiB is
            // enough for inputs far larger than one block.
            {.name = "small_stack",
             .args = {"big.s", "a.s", "out.s"},
             .given = {{"big.s", BIG}, {"a.s", A}},
             .expect = {{"out.s", JOINED_BIG}},
             .stack_limit = 64 * 1024},
            // A write past the file-size limit (ulimit -f) is a failed write,
            // reported as one, not an end by SIGXFSZ; the output holds exactly
            // what fitted.
            {.name = "file_size_limit",
             .args = {"big.s", "a.s", "out.s"},
             .given = {{"big.s", BIG}, {"a.s", A}},
             .status = 255,
             .out = "could not write file out.s\n",
             .expect = {{"out.s", JOINED_BIG.substr(0, 64 * 1024)}, {"big.s", BIG}},
             .file_size_limit = 64 * 1024},
        },
        OUTPUT);
    return table;
}

class splicer_e2e : public ::testing::TestWithParam<e2e_case> {};

TEST_P(splicer_e2e, run)
{
    run_case(program_under_test(), GetParam(), "splicer");
}

INSTANTIATE_TABLE_TESTS(splicer_e2e, cases());

// The program reads in blocks of IO_BLOCK_SIZE bytes; lines are placed so
// that an S7 line, a lone "S", a dropped first line and a CR LF pair fall at
// the edge of the first block, and the inputs are one block long or one
// byte either side. The placements need blocks larger than the longest of
// the fixed lines around them.

TEST(splicer_version, names_the_program_and_the_project)
{
    run_options options{program_under_test().windows ? program_under_test().windows_name : "splicer", false,
                        ""};
    const std::string dir = make_temp_dir();
    run_result r = run_program(program_under_test(), dir, {"--version"}, "", options);
    remove_tree(dir);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(r.out.starts_with("splicer (fwimage-tools) ")) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(splicer_block_edges, lines_across_block_edges)
{
    for (std::size_t block : {IO_BLOCK_SIZE, 2 * IO_BLOCK_SIZE}) {
        for (int delta = -2; delta <= 1; ++delta) {
            const std::size_t edge = block + delta;
            SCOPED_TRACE("line starting at " + std::to_string(edge));
            // "S0\n" and a line that ends just before `edge`.
            const std::string head = "S0\n" + long_line(edge - 4, 'x');
            const std::string crlf_head = "S0\r\n" + long_line(edge - 6, 'x');
            const std::string crlf_body = crlf_head.substr(0, crlf_head.size() - 1) + "\r\n";
            // A later input whose first line ends just before `edge`.
            const std::string first = long_line(edge - 1, 'h');

            const std::vector<e2e_case> edge_cases = with_windows_output(
                {
                    {.name = "s7_at_edge",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", head + "S70500000100F9\nS3late\n"}},
                     .expect = {{"out.s", head + CLOSE}}},
                    {.name = "s3_at_edge",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", head + "S3end\nS7\n"}},
                     .expect = {{"out.s", head + "S3end\n" + CLOSE}}},
                    {.name = "lone_s_at_edge",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", head + "S"}},
                     .expect = {{"out.s", head + "S\n" + CLOSE}}},
                    {.name = "s_then_s7_at_edge_is_no_s7_line",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", head + "SS7x\nS3y\n"}},
                     .expect = {{"out.s", head + "SS7x\nS3y\n" + CLOSE}}},
                    {.name = "dropped_first_line_to_edge",
                     .args = {"a.s", "b.s", "c.s", "out.s"},
                     .given = {{"a.s", "S0\n"}, {"b.s", first + "S3b\n"}, {"c.s", first + "S7\nS3c\n"}},
                     .expect = {{"out.s", "S0\nS3b\n" + CLOSE}}},
                    {.name = "crlf_at_edge",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", crlf_body + "S3z"}},
                     .expect = {{"out.s", crlf_body + "S3z\r\n" + CLOSE_CRLF}}},
                    // Inputs of edge + 2 bytes: an S7 line of two characters
                    // alone, or a data line split by the edge, at the end.
                    {.name = "s7_alone_at_edge_ends_input",
                     .args = {"a.s", "b.s", "out.s"},
                     .given = {{"a.s", head + "S7"}, {"b.s", "S0\nS3b\n"}},
                     .expect = {{"out.s", head + "S3b\n" + CLOSE}}},
                    {.name = "line_split_by_edge_without_line_end",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", head + "S3"}},
                     .expect = {{"out.s", head + "S3\n" + CLOSE}}},
                    // "S7" inside a line that runs across the edge ends nothing.
                    {.name = "s7_inside_line_across_edge",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", "S0\nS3" + std::string(edge - 5, 'x') + "S7rest\nS3after\n"}},
                     .expect = {{"out.s",
                                 "S0\nS3" + std::string(edge - 5, 'x') + "S7rest\nS3after\n" + CLOSE}}},
                    // A lone "S" at the edge in an input whose first byte is "7".
                    {.name = "lone_s_at_edge_after_line_7",
                     .args = {"a.s", "out.s"},
                     .given = {{"a.s", "7\n" + long_line(edge - 3, 'x') + "S"}},
                     .expect = {{"out.s", "7\n" + long_line(edge - 3, 'x') + "S\n" + CLOSE}}},
                },
                OUTPUT);
            for (const e2e_case& c : edge_cases) {
                SCOPED_TRACE(c.name);
                run_case(program_under_test(), c, "splicer");
            }
        }
    }
}

// Files as another tool writes them (a bootloader and an application at
// separate addresses) join into one file that an independent reader accepts,
// with both images' bytes and start address 0.
TEST(splicer_srecord, objcopy_files_join_into_a_valid_file)
{
    if (!installed("objcopy") || !installed("srec_info") || !installed("srec_cmp"))
        GTEST_SKIP() << "needs GNU objcopy and the srecord tools (srec_info, srec_cmp)";
    std::string dir = make_temp_dir();
    std::string boot;
    std::string app;
    for (int i = 0; i < 48; ++i)
        boot += static_cast<char>(i * 7);
    for (int i = 0; i < 300; ++i)
        app += static_cast<char>(255 - i);
    write_file(dir + "/boot.bin", boot);
    write_file(dir + "/app.bin", app);
    ASSERT_EQ(shell_in(dir, "objcopy -I binary -O srec --srec-forceS3 boot.bin boot.srec"), 0);
    ASSERT_EQ(shell_in(dir, "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x1000 "
                            "app.bin app.srec"),
              0);

    run_options options{"splicer", false, ""};
    run_result r =
        run_program(program_under_test(), dir, {"boot.srec", "app.srec", "both.srec"}, "", options);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.out, "");

    EXPECT_EQ(shell_in(dir, "srec_info both.srec >info.txt 2>&1"), 0);
    bool exists = false;
    std::string info = read_file(dir + "/info.txt", &exists);
    EXPECT_NE(info.find("Execution Start Address: 00000000"), std::string::npos) << info;
    EXPECT_NE(info.find("0000 - 002F"), std::string::npos) << info;
    EXPECT_NE(info.find("1000 - 112B"), std::string::npos) << info;
    // The same data as both inputs together.
    EXPECT_EQ(shell_in(dir, "srec_cmp both.srec '(' boot.srec app.srec ')' >cmp.txt 2>&1"), 0)
        << read_file(dir + "/cmp.txt", &exists);
    remove_tree(dir);
}

} // namespace
