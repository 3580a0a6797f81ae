// tableinfo run as a user runs it: a table of images, command lines and
// standard input, with the exact listing, messages and exit status, at every
// place where the walk can stop.

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "address_space_scan.h"
#include "e2e_case.h"
#include "e2e_main.h"
#include "kit/files.h"
#include "kit/table_tests.h"
#include "kit/text.h"

namespace {

const std::string HEAD = "\x02\n$A000000\n";
const std::string ETX = "\n\x03";

// examples/boot.hex: lead word "BOOT", sections of 10, 7, 12 and 3 bytes.
const std::string BOOT = HEAD +
                         "42 4F 4F 54 00 00 00 0A 20 00 00 00 10 11 12 13 14 15 16 17 18 19 00 00\n"
                         "00 00 00 07 20 00 01 00 A1 A2 A3 A4 B1 B2 B3 00 00 00 00 0C 20 00 02 00\n"
                         "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB 00 00 00 03 20 00 03 00 E1 E2 E3 00\n"
                         "00 00 00 00 FF FF FF FF " + ETX;
const std::string ROWS_HEADING =
    "section     offset      count companion      words tail   stored   as -le\n";
const std::string BOOT_LISTING =
    "image: 80 bytes, lead word 424F4F54 \"BOOT\"\n" + ROWS_HEADING +
    "      1          4         10  20000000          2    2 18190000 00001918\n"
    "      2         24          7  20000100          1    3 B1B2B300 00B3B2B1\n"
    "      3         40         12  20000200          3    0        -        -\n"
    "      4         60          3  20000300          0    3 E1E2E300 00E3E2E1\n"
    "end: count word 0 at byte 72, 4 bytes after it\n";

// The worked example: one section of 6 bytes, read without header spaces.
const std::string WORKED = HEAD + "000000000000000" "6AABBCCDD0102030405060000 00000000" + ETX;
const std::string WORKED_LISTING =
    "image: 24 bytes, lead word 00000000\n" + ROWS_HEADING +
    "      1          4          6  AABBCCDD          1    2 05060000 00000605\n"
    "end: count word 0 at byte 20, 0 bytes after it\n";

const std::string END_32 = "tailswap: Data format error: End of data on 32 bit value read\n";
const std::string UNSPECIFIED = "tailswap: Unspecified error\n";

// A broken image: the section of 6 bytes with its tail word cut to three
// bytes, which passes; the next count word would start past the data.
const std::string CUT_TAIL = HEAD + "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 05 06 00" + ETX;
const std::string CUT_TAIL_LISTING =
    "image: 19 bytes, lead word 00000000\n" + ROWS_HEADING +
    "      1          4          6  AABBCCDD          1    2 050600.. 050600..\n"
    "broken: section 2 at byte 20: expected a count word, the data ends at byte 19; " + END_32;

const std::string OPEN_IN = ": File error: failed to open specified input file\n";
const std::string READ_IN = ": File error: failed to read input\n";

void make_dir(const std::string& dir)
{
    EXPECT_EQ(mkdir((dir + "/adir").c_str(), 0755), 0) << "mkdir adir";
}

const std::vector<e2e_case>& cases()
{
    static const std::vector<e2e_case> table = {
        // Valid tables.
        {.name = "boot_example", .args = {"boot.hex"}, .given = {{"boot.hex", BOOT}}, .status = 0,
         .out = BOOT_LISTING, .expect = {{"boot.hex", BOOT}}},
        {.name = "standard_input_file", .args = {}, .input = BOOT, .status = 0, .out = BOOT_LISTING},
        {.name = "standard_input_pipe", .args = {}, .input = WORKED, .status = 0, .out = WORKED_LISTING,
         .stdin_pipe = true},
        {.name = "no_sections_bytes_after", .args = {}, .input = HEAD + "41 42 43 44 00 00 00 00 09" + ETX,
         .status = 0, .out = "image: 9 bytes, lead word 41424344 \"ABCD\"\nend: count word 0 at byte 4, 1 byte after it\n"},
        {.name = "lead_word_not_printable", .args = {}, .input = HEAD + "41 42 43 0A 00 00 00 00" + ETX,
         .status = 0, .out = "image: 8 bytes, lead word 4142430A\nend: count word 0 at byte 4, 0 bytes after it\n"},
        // Printable is space to tilde, in each of the four bytes.
        {.name = "lead_word_printable_bounds", .args = {}, .input = HEAD + "20 7E 41 42 00 00 00 00" + ETX,
         .status = 0,
         .out = "image: 8 bytes, lead word 207E4142 \" ~AB\"\n"
                "end: count word 0 at byte 4, 0 bytes after it\n"},
        {.name = "lead_word_below_space", .args = {}, .input = HEAD + "41 1F 42 43 00 00 00 00" + ETX,
         .status = 0,
         .out = "image: 8 bytes, lead word 411F4243\nend: count word 0 at byte 4, 0 bytes after it\n"},
        {.name = "lead_word_past_tilde", .args = {}, .input = HEAD + "41 42 7F 43 00 00 00 00" + ETX,
         .status = 0,
         .out = "image: 8 bytes, lead word 41427F43\nend: count word 0 at byte 4, 0 bytes after it\n"},
        {.name = "largest_count_fits_its_column", .args = {},
         .input = HEAD + "00 00 00 00 FF FF FF FF 12 34 56 78 01" + ETX, .status = 255,
         .out = "image: 13 bytes, lead word 00000000\n"
                "broken: section 1 at byte 12: expected 4294967292 payload bytes and a byte after them, "
                "1 byte left; " + UNSPECIFIED},
        // Each place where the walk stops, and tailswap's message for it.
        {.name = "empty_image", .args = {}, .input = HEAD + ETX, .status = 255,
         .out = "image: 0 bytes\nbroken: table at byte 0: expected a lead word, 0 bytes left; " + END_32},
        {.name = "lead_word_short", .args = {}, .input = HEAD + "42 4F 4F" + ETX, .status = 255,
         .out = "image: 3 bytes\nbroken: table at byte 0: expected a lead word, 3 bytes left; " + END_32},
        {.name = "count_word_short", .args = {}, .input = HEAD + "42 4F 4F 54 00 00" + ETX, .status = 255,
         .out = "image: 6 bytes, lead word 424F4F54 \"BOOT\"\n"
                "broken: section 1 at byte 4: expected a count word, 2 bytes left; " + END_32},
        {.name = "companion_word_short", .args = {}, .input = HEAD + "00 00 00 00 00 00 00 06 AA BB CC" + ETX,
         .status = 255,
         .out = "image: 11 bytes, lead word 00000000\n"
                "broken: section 1 at byte 8: expected a companion word, 3 bytes left; " + END_32},
        {.name = "payload_ends_the_data", .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 08 AA BB CC DD 01 02 03 04 05 06 07 08" + ETX, .status = 255,
         .out = "image: 20 bytes, lead word 00000000\n"
                "broken: section 1 at byte 12: expected 8 payload bytes and a byte after them, 8 bytes left; " +
                UNSPECIFIED},
        {.name = "tail_word_short", .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 07 AA BB CC DD 01 02 03 04 05 06 07" + ETX, .status = 255,
         .out = "image: 19 bytes, lead word 00000000\n"
                "broken: section 1 at byte 16: expected a tail word, 3 bytes left; " + UNSPECIFIED},
        {.name = "tail_word_cut_short", .args = {}, .input = CUT_TAIL, .status = 255, .out = CUT_TAIL_LISTING},
        {.name = "count_word_missing_after_sections", .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 02 AA BB CC DD 01 02 00 00 00 00 00 04 11 22 33 44 "
                         "05 06 07 08 00" + ETX,
         .status = 255,
         .out = "image: 29 bytes, lead word 00000000\n" + ROWS_HEADING +
                "      1          4          2  AABBCCDD          0    2 01020000 00000201\n"
                "      2         16          4  11223344          1    0        -        -\n"
                "broken: section 3 at byte 28: expected a count word, 1 byte left; " + END_32},
        // Several files: each under its name, all listed whatever fails.
        {.name = "several_files", .args = {"boot.hex", "cut.hex", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"cut.hex", CUT_TAIL}, {"worked.hex", WORKED}}, .status = 255,
         .out = "boot.hex:\n" + BOOT_LISTING + "\ncut.hex:\n" + CUT_TAIL_LISTING + "\nworked.hex:\n" +
                WORKED_LISTING},
        {.name = "several_valid_files", .args = {"boot.hex", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"worked.hex", WORKED}}, .status = 0,
         .out = "boot.hex:\n" + BOOT_LISTING + "\nworked.hex:\n" + WORKED_LISTING},
        {.name = "unopenable_among_others", .args = {"missing.hex", "boot.hex", "adir", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"worked.hex", WORKED}}, .status = 255,
         .out = "boot.hex:\n" + BOOT_LISTING + "\nworked.hex:\n" + WORKED_LISTING,
         .err = "%P: missing.hex" + OPEN_IN + "%P: adir" + OPEN_IN, .setup = make_dir},
        {.name = "one_missing_file", .args = {"missing.hex"}, .status = 255, .err = "%P: missing.hex" + OPEN_IN},
        {.name = "lone_hyphen_is_a_file_name", .args = {"-"}, .input = BOOT, .status = 255,
         .err = "%P: -" + OPEN_IN},
        // Under Wine the Unix path is reached through drive Z:, and the read
        // fails there just the same.
        {.name = "read_error_then_next_file", .args = {"/proc/self/mem", "boot.hex"},
         .given = {{"boot.hex", BOOT}}, .status = 255, .out = "boot.hex:\n" + BOOT_LISTING,
         .err = "%P: /proc/self/mem" + READ_IN},
        {.name = "write_error_standard_output", .args = {"boot.hex"}, .given = {{"boot.hex", BOOT}},
         .status = 255, .err = "%P: standard output: File error: failed to write output\n",
         .stdout_to = "/dev/full"},
        {.name = "program_name_as_typed", .args = {"missing.hex"}, .status = 255,
         .err = "/opt/bin/tableinfo: missing.hex" + OPEN_IN, .argv0 = "/opt/bin/tableinfo",
         .err_win = "%P: missing.hex" + with_crlf(OPEN_IN), .argv0_win = "%D\\tableinfo"},
        {.name = "program_name_without_arguments", .args = {}, .input = BOOT, .status = 255,
         .err = "./tableinfo: standard output: File error: failed to write output\n", .argv0 = "./tableinfo",
         .stdout_to = "/dev/full", .err_win = "%P: standard output: File error: failed to write output\r\n",
         .argv0_win = "%D\\tableinfo"},
        // Standard output's close fails (as NFS or FUSE report a write they
        // could not make): a failed write; the listing had reached the file.
        {.name = "failed_close_of_standard_output", .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}, {"out.txt", ""}}, .status = 255,
         .err = "%P: standard output: File error: failed to write output\n",
         .expect = {{"out.txt", BOOT_LISTING}},
         .stdout_to = "out.txt", .failing_close = "out.txt"},
        // Each input is closed once listed: under a limit of four
        // descriptors (the standard streams and one more) three inputs are
        // listed.
        {.name = "inputs_closed_after_listing", .args = {"w.hex", "w.hex", "w.hex"},
         .given = {{"w.hex", WORKED}}, .status = 0,
         .out = "w.hex:\n" + WORKED_LISTING + "\nw.hex:\n" + WORKED_LISTING + "\nw.hex:\n" + WORKED_LISTING,
         .native_only = "Wine needs more descriptors than the limit leaves", .open_files_limit = 4},
        // A listing written past the file-size limit (ulimit -f) is a failed
        // write, reported as one, not an end by SIGXFSZ; standard output
        // holds what fitted.
        {.name = "file_size_limit", .args = {"boot.hex"}, .given = {{"boot.hex", BOOT}}, .status = 255,
         .out = BOOT_LISTING.substr(0, 100), .err = "%P: standard output: File error: failed to write output\n",
         .file_size_limit = 100},
    };
    return table;
}

class tableinfo_e2e : public ::testing::TestWithParam<e2e_case> {};

TEST_P(tableinfo_e2e, run)
{
    run_case(program_under_test(), GetParam(), "tableinfo");
}

INSTANTIATE_TABLE_TESTS(tableinfo_e2e, cases());

// Memory failures, provoked for real by a limit of the address space, set
// from the smallest one under which boot.hex is listed: 384 KiB less leaves
// no room for the first image block of 512000 bytes, 256 KiB more no room
// to grow it. 600000 bytes need two blocks.
const std::string BIG = HEAD + [] {
    std::string pairs;
    for (int i = 0; i < 600000; ++i)
        pairs += i % 24 == 23 ? "00\n" : "00 ";
    return pairs;
}() + ETX;
const std::string INITIAL_ALLOC = ": Memory error: Initial malloc call failed\n";
const std::string GROW_ALLOC = ": Memory error: Subsequent realloc call failed\n";

bool lists_under(unsigned long long limit)
{
    std::string dir = make_temp_dir();
    write_file(dir + "/boot.hex", BOOT);
    run_options options{"tableinfo", false, "", limit};
    run_result r = run_program(program_under_test(), dir, {"boot.hex"}, "", options);
    remove_tree(dir);
    return r.exit_status == 0 && r.out == BOOT_LISTING;
}

const std::vector<memory_case>& memory_cases()
{
    constexpr long long KIB = 1024;
    static const std::vector<memory_case> table = {
        {.name = "initial_alloc_every_file", .above_base = -384 * KIB,
         .run = {.args = {"boot.hex", "missing.hex", "boot.hex"}, .given = {{"boot.hex", BOOT}}, .status = 255,
                 .err = "%P: boot.hex" + INITIAL_ALLOC + "%P: missing.hex" + OPEN_IN + "%P: boot.hex" +
                        INITIAL_ALLOC}},
        {.name = "grow_alloc_then_next_file", .above_base = 256 * KIB,
         .run = {.args = {"big.hex", "boot.hex"}, .given = {{"big.hex", BIG}, {"boot.hex", BOOT}}, .status = 255,
                 .out = "boot.hex:\n" + BOOT_LISTING, .err = "%P: big.hex" + GROW_ALLOC}},
        {.name = "grow_alloc_standard_input_pipe", .above_base = 256 * KIB,
         .run = {.args = {}, .input = BIG, .status = 255, .err = "%P: standard input" + GROW_ALLOC,
                 .stdin_pipe = true}},
    };
    return table;
}

class tableinfo_memory : public ::testing::TestWithParam<memory_case> {};

TEST_P(tableinfo_memory, run)
{
    run_memory_case(program_under_test(), GetParam(), lists_under, "tableinfo");
}

INSTANTIATE_TABLE_TESTS(tableinfo_memory, memory_cases());

} // namespace
