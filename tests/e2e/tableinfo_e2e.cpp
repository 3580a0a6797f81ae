// tableinfo run as a user runs it: a table of images, command lines and
// standard input, with the exact listing, messages and exit status, at every
// place where the walk can stop.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tests/e2e/address_space_scan.h"
#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_main.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/json_value.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

namespace {

const std::string HEAD = "\x02\n$A000000\n";
const std::string ETX = "\n\x03";

// examples/boot.hex: lead word "BOOT", sections of 10, 7, 12 and 3 bytes.
const std::string BOOT = HEAD +
                         "42 4F 4F 54 00 00 00 0A 20 00 00 00 10 11 12 13 14 15 16 17 18 19 00 00\n"
                         "00 00 00 07 20 00 01 00 A1 A2 A3 A4 B1 B2 B3 00 00 00 00 0C 20 00 02 00\n"
                         "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB 00 00 00 03 20 00 03 00 E1 E2 E3 00\n"
                         "00 00 00 00 FF FF FF FF " +
                         ETX;
const std::string ROWS_HEADING =
    "section     offset      count companion      words tail   stored    as-le\n";
const std::string BOOT_LISTING = "image: 80 bytes, lead word 424F4F54 \"BOOT\"\n" + ROWS_HEADING +
                                 "      1          4         10  20000000          2    2 18190000 00001918\n"
                                 "      2         24          7  20000100          1    3 B1B2B300 00B3B2B1\n"
                                 "      3         40         12  20000200          3    0        -        -\n"
                                 "      4         60          3  20000300          0    3 E1E2E300 00E3E2E1\n"
                                 "end: count word 0 at byte 72, 4 bytes after it; 4 sections, 3 tail words\n";

// The worked example: one section of 6 bytes, read without header spaces.
const std::string WORKED = HEAD +
                           "000000000000000"
                           "6AABBCCDD0102030405060000 00000000" +
                           ETX;
const std::string WORKED_LISTING =
    "image: 24 bytes, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n" + ROWS_HEADING +
    "      1          4          6  AABBCCDD          1    2 05060000 00000605\n"
    "end: count word 0 at byte 20, 0 bytes after it; 1 section, 1 tail word\n";

const std::string END_32 = "tailswap: Data format error: End of data on 32 bit value read\n";
const std::string UNSPECIFIED = "tailswap: Unspecified error\n";
const std::string ZERO_LEAD = "image: %s, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n";

std::string zero_lead(const std::string& bytes)
{
    return replace_all(ZERO_LEAD, "%s", bytes);
}

// A broken image: the section of 6 bytes with its tail word cut to three
// bytes, which passes; the next count word would start past the data,
// which ends after the last pair, in column 57.
const std::string CUT_TAIL = HEAD + "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 05 06 00" + ETX;
const std::string CUT_TAIL_LISTING =
    zero_lead("19 bytes") + ROWS_HEADING +
    "      1          4          6  AABBCCDD          1    2 050600.. 050600..\n"
    "broken: section 2 at byte 20 (line 3, column 57): expected a count word, the data ends at byte 19; " +
    END_32;

// The same section cut short in a text whose spacing changes at every pair,
// with blank lines between pairs; and a section of 8 whose payload ends the
// data, on line 10.
const std::string IRREGULAR_CUT_TAIL =
    HEAD + "00\n\n00 00\n\n\n00  00\t00\n\n00 06 AA  BB\tCC   DD\n\n01 02 03 04\n\n\n05 06 00" + ETX;
const std::string IRREGULAR_PAYLOAD =
    HEAD + "00 00  00\t00\n\n00 00 00 08\n\nAA BB CC DD\n\n\n01   02 03\t04 05\n\n06 07 08" + ETX;

// The system's reasons, as each C runtime words them.
const std::string NO_FILE = ": No such file or directory\n";
const std::string A_DIRECTORY = ": Is a directory\n";
const std::string A_DIRECTORY_WIN = ": Permission denied\n";
const std::string READ_FAILS = ": Input/output error\n";

const std::string USAGE = "Usage: %P [--json] [--] [input...]\n";
const std::string HELP = "List the section table of each ASCII-hex boot image, say where a table breaks\n"
                         "and where the text differs from what tailswap writes (with line and column).\n"
                         "Without an input, or for \"-\", standard input is read.\n"
                         "  --json     one JSON array, an object per input\n"
                         "  --help     this text\n"
                         "  --version  the version\n"
                         "Exit status: 0 all good, 1 a table is broken or the text has a finding,\n"
                         "2 the work could not be done.\n";

// A valid table of 8 zero bytes, written as tailswap writes it, with one
// thing put in its data line, and the listing of those 8 bytes.
const std::string ZEROS_LISTING =
    zero_lead("8 bytes") + "end: count word 0 at byte 4, 0 bytes after it; 0 sections, 0 tail words\n";
std::string zeros_with(const std::string& before, const std::string& after)
{
    return HEAD + before + "00 00 00 00 00 00 00 00 " + after + ETX;
}

const std::string ADDRESS_LINE_FINDING =
    "2:1: address-line: \"$A100000,\": the reader skips the address line unread, and tailswap writes "
    "\"$A000000\" in its place\n";

// The boot image as srec_cat writes its ASCII-Hex form: the STX and the
// address on one line, 16 bytes a line, a checksum after the ETX.
const std::string BOOT_SRECORD =
    "\x02 $A0000,\n42 4F 4F 54 00 00 00 0A 20 00 00 00 10 11 12 13\n14 15 16 17 18 19 00 00 00 00 00 07 20 "
    "00 01 00\n"
    "A1 A2 A3 A4 B1 B2 B3 00 00 00 00 0C 20 00 02 00\nC0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB 00 00 00 03\n"
    "20 00 03 00 E1 E2 E3 00 00 00 00 00 FF FF FF FF\n\x03\n$S172B,\n";

// The boot image as `xxd -p -u -c 24 | sed 's/../& /g'` gives it: no STX
// and address lines, so its first two lines of data are skipped.
const std::string BOOT_XXD = BOOT.substr(HEAD.size(), BOOT.size() - HEAD.size() - ETX.size()) + "\n";

const std::vector<e2e_case>& cases()
{
    static const std::vector<e2e_case> table = {
        // Valid tables.
        {.name = "boot_example",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 0,
         .out = BOOT_LISTING,
         .expect = {{"boot.hex", BOOT}}},
        {.name = "standard_input_file", .args = {}, .input = BOOT, .status = 0, .out = BOOT_LISTING},
        {.name = "standard_input_pipe",
         .args = {},
         .input = WORKED,
         .status = 0,
         .out = WORKED_LISTING,
         .stdin_pipe = true},
        {.name = "lone_hyphen_is_standard_input",
         .args = {"-"},
         .input = BOOT,
         .status = 0,
         .out = BOOT_LISTING},
        {.name = "no_sections_bytes_after",
         .args = {},
         .input = HEAD + "41 42 43 44 00 00 00 00 09" + ETX,
         .status = 0,
         .out = "image: 9 bytes, lead word 41424344 \"ABCD\"\n"
                "end: count word 0 at byte 4, 1 byte after it; 0 sections, 0 tail words\n"},
        // The lead word's text with quotes, backslashes and bytes that are
        // not printable escaped.
        {.name = "lead_word_escaped",
         .args = {},
         .input = HEAD + "22 5C 43 0A 00 00 00 00" + ETX,
         .status = 0,
         .out = "image: 8 bytes, lead word 225C430A \"\\\"\\\\C\\x0A\"\n"
                "end: count word 0 at byte 4, 0 bytes after it; 0 sections, 0 tail words\n"},
        // Printable is space to tilde; the bytes just outside are escaped.
        {.name = "lead_word_printable_bounds",
         .args = {},
         .input = HEAD + "20 7E 1F 7F 00 00 00 00" + ETX,
         .status = 0,
         .out = "image: 8 bytes, lead word 207E1F7F \" ~\\x1F\\x7F\"\n"
                "end: count word 0 at byte 4, 0 bytes after it; 0 sections, 0 tail words\n"},
        {.name = "largest_count_fits_its_column",
         .args = {},
         .input = HEAD + "00 00 00 00 FF FF FF FF 12 34 56 78 01" + ETX,
         .status = 1,
         .out =
             zero_lead("13 bytes") +
             "broken: section 1 at byte 12 (line 3, column 37): expected 4294967292 payload bytes and a byte "
             "after them, 1 byte left; " +
             UNSPECIFIED},
        // Each place where the walk stops, and tailswap's message for it.
        {.name = "empty_image",
         .args = {},
         .input = HEAD + ETX,
         .status = 1,
         .out = "image: 0 bytes\nbroken: table at byte 0 (line 4, column 2): expected a lead word, 0 bytes "
                "left; " +
                END_32},
        {.name = "lead_word_short",
         .args = {},
         .input = HEAD + "42 4F 4F" + ETX,
         .status = 1,
         .out = "image: 3 bytes\nbroken: table at byte 0 (line 3, column 1): expected a lead word, 3 bytes "
                "left; " +
                END_32},
        {.name = "count_word_short",
         .args = {},
         .input = HEAD + "42 4F 4F 54 00 00" + ETX,
         .status = 1,
         .out = "image: 6 bytes, lead word 424F4F54 \"BOOT\"\n"
                "broken: section 1 at byte 4 (line 3, column 13): expected a count word, 2 bytes left; " +
                END_32},
        {.name = "companion_word_short",
         .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 06 AA BB CC" + ETX,
         .status = 1,
         .out = zero_lead("11 bytes") +
                "broken: section 1 at byte 8 (line 3, column 25): expected a companion word, 3 bytes left; " +
                END_32},
        {.name = "payload_ends_the_data",
         .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 08 AA BB CC DD 01 02 03 04 05 06 07 08" + ETX,
         .status = 1,
         .out = zero_lead("20 bytes") +
                "broken: section 1 at byte 12 (line 3, column 37): expected 8 payload bytes and a byte after "
                "them, 8 bytes left; " +
                UNSPECIFIED},
        {.name = "tail_word_short",
         .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 07 AA BB CC DD 01 02 03 04 05 06 07" + ETX,
         .status = 1,
         .out = zero_lead("19 bytes") +
                "broken: section 1 at byte 16 (line 3, column 49): expected a tail word, 3 bytes left; " +
                UNSPECIFIED},
        {.name = "tail_word_cut_short", .args = {}, .input = CUT_TAIL, .status = 1, .out = CUT_TAIL_LISTING},
        {.name = "count_word_missing_after_sections",
         .args = {},
         .input = HEAD +
                  "00 00 00 00 00 00 00 02 AA BB CC DD 01 02 00 00 00 00 00 04 11 22 33 44 "
                  "05 06 07 08 00" +
                  ETX,
         .status = 1,
         .out = zero_lead("29 bytes") + ROWS_HEADING +
                "      1          4          2  AABBCCDD          0    2 01020000 00000201\n"
                "      2         16          4  11223344          1    0        -        -\n"
                "broken: section 3 at byte 28 (line 3, column 85): expected a count word, 1 byte left; " +
                END_32},
        // Line and column of the item due: on a later line, in a text with
        // CR LF line ends (on Windows the stream reads them as LF), and in
        // a text that is not in the writer's layout.
        {.name = "line_and_column_in_a_later_line",
         .args = {},
         .input = CUT_TAIL.substr(0, 35) + "\n" + CUT_TAIL.substr(35),
         .status = 1,
         .out =
             zero_lead("19 bytes") + ROWS_HEADING +
             "      1          4          6  AABBCCDD          1    2 050600.. 050600..\n"
             "broken: section 2 at byte 20 (line 4, column 33): expected a count word, the data ends at byte "
             "19; " +
             END_32},
        {.name = "line_and_column_crlf",
         .args = {"cut.hex"},
         .given = {{"cut.hex",
                    replace_all(HEAD + "00 00 00 00 00 00 00 08 AA BB CC DD\n01 02 03 04 05 06 07 08" + ETX,
                                "\n", "\r\n")}},
         .status = 1,
         .out = zero_lead("20 bytes") +
                "broken: section 1 at byte 12 (line 4, column 1): expected 8 payload bytes and a byte after "
                "them, 8 bytes left; " +
                UNSPECIFIED},
        {.name = "line_and_column_packed_pairs",
         .args = {},
         .input = HEAD + "  0000000000000001AABBCCDD\n   0102" + ETX,
         .status = 1,
         .out =
             zero_lead("14 bytes") + ROWS_HEADING +
             "      1          4          1  AABBCCDD          0    1 0102.... 0102....\n"
             "broken: section 2 at byte 16 (line 4, column 8): expected a count word, the data ends at byte "
             "14; " +
             END_32},
        // Places in text whose spacing changes at every pair and whose
        // pairs have blank lines between them, with LF and CR LF line ends:
        // past the data, at a payload, and a finding's last occurrence.
        {.name = "line_and_column_past_blank_lines",
         .args = {},
         .input = IRREGULAR_CUT_TAIL,
         .status = 1,
         .out =
             zero_lead("19 bytes") + ROWS_HEADING +
             "      1          4          6  AABBCCDD          1    2 050600.. 050600..\n"
             "broken: section 2 at byte 20 (line 15, column 9): expected a count word, the data ends at byte "
             "19; " +
             END_32},
        {.name = "line_and_column_irregular_crlf",
         .args = {"cut.hex"},
         .given = {{"cut.hex", replace_all(IRREGULAR_PAYLOAD, "\n", "\r\n")}},
         .status = 1,
         .out = zero_lead("20 bytes") +
                "broken: section 1 at byte 12 (line 10, column 1): expected 8 payload bytes and a byte after "
                "them, 8 bytes left; " +
                UNSPECIFIED},
        {.name = "line_and_column_irregular_json",
         .args = {"--json", "cut.hex"},
         .given = {{"cut.hex", IRREGULAR_PAYLOAD}},
         .status = 1,
         .out = "[\n{\n  \"name\": \"cut.hex\",\n  \"bytes\": 20,\n  \"lead_word\": \"00000000\",\n"
                "  \"sections\": [],\n  \"end\": null,\n  \"broken\": {\"section\": 1, \"offset\": 12, "
                "\"line\": 10, "
                "\"column\": 1, \"expected\": \"8 payload bytes and a byte after them\", \"bytes_left\": 8, "
                "\"tailswap_message\": \"Unspecified error\"},\n  \"findings\": [],\n  "
                "\"findings_not_listed\": 0,\n"
                "  \"error\": null\n}\n]\n"},
        {.name = "finding_last_past_blank_lines_crlf",
         .args = {"x.hex"},
         .given = {{"x.hex",
                    replace_all(HEAD + "00 00 x 00 00\n\n00 00\tx 00\n\n\n  00 x" + ETX, "\n", "\r\n")}},
         .status = 1,
         .out = ZEROS_LISTING +
                "3:7: stray: \"x\": not a hex digit, a blank or a line end; the reader skips it; 3 "
                "times, the last at 8:6\n"},
        // The text where it is not what tailswap writes, and the reader
        // drops or invents bytes: each finding makes the exit status 1,
        // also under a valid table.
        {.name = "finding_lower_case",
         .args = {},
         .input = HEAD + "12 34 ab cd 56 78 ef 01 " + ETX,
         .status = 1,
         .out =
             "image: 5 bytes, lead word 12345678 \"\\x124Vx\"\n"
             "broken: section 1 at byte 4 (line 3, column 22): expected a count word, 1 byte left; " +
             END_32 +
             "3:7: lower-case: \"ab\": the reader drops these, as a to f in lower case are not hex digits; 3 "
             "times, the last at 3:19\n"},
        {.name = "finding_lower_case_splits_a_run",
         .args = {},
         .input = zeros_with("", "1f 3a4B"),
         .status = 1,
         .out = zero_lead("9 bytes") +
                "end: count word 0 at byte 4, 1 byte after it; 0 sections, 0 tail words\n"
                "3:25: lower-case: \"1f\": the reader drops these, as a to f in lower case are not hex "
                "digits; 2 "
                "times, the last at 3:28\n"},
        {.name = "finding_header_missing",
         .args = {},
         .input = BOOT_XXD,
         .status = 1,
         .out =
             "image: 32 bytes, lead word C0C1C2C3 \"\\xC0\\xC1\\xC2\\xC3\"\n"
             "broken: section 1 at byte 12 (line 3, column 37): expected 3301295812 payload bytes and a byte "
             "after them, 20 bytes left; " +
             UNSPECIFIED +
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it unread, "
             "and 48 hex digits in it\n"
             "2:1: header: line 2 does not begin \"$A\": the reader skips it unread as the address line, and "
             "48 hex digits in it\n"
             "5:1: no-etx: the text has no ETX: it may have been cut short\n"},
        {.name = "finding_srecord_ascii_hex",
         .args = {},
         .input = BOOT_SRECORD,
         .status = 1,
         .out =
             "image: 66 bytes, lead word 14151617 \"\\x14\\x15\\x16\\x17\"\n"
             "broken: section 1 at byte 12 (line 3, column 37): expected 404291584 payload bytes and a byte "
             "after them, 54 bytes left; " +
             UNSPECIFIED +
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it unread, "
             "and 5 hex digits in it\n"
             "2:1: header: line 2 does not begin \"$A\": the reader skips it unread as the address line, and "
             "32 hex digits in it\n"
             "8:1: stray: \"$S\": not a hex digit, a blank or a line end; the reader skips it\n"
             "8:3: after-etx: 2 bytes after the ETX, which the reader decodes as data\n"
             "8:7: stray: \",\": not a hex digit, a blank or a line end; the reader skips it\n"},
        {.name = "finding_long_header",
         .args = {},
         .input = "\x02" + std::string(129, 'x') + "\n$A000000\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out =
             "image: 11 bytes, lead word A0000000 \"\\xA0\\x00\\x00\\x00\"\n"
             "end: count word 0 at byte 4, 3 bytes after it; 0 sections, 0 tail words\n"
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it unread, "
             "and 0 hex digits in it\n"
             "2:1: long-header: line 1 is longer than the 130 characters the reader skips: its rest is "
             "skipped as the address line, and this line is decoded as data\n"
             "2:1: stray: \"$\": not a hex digit, a blank or a line end; the reader skips it\n"
             "2:8: lone-digit: \"0\": a digit without its pair, which the reader drops\n"},
        {.name = "finding_long_address_line",
         .args = {},
         .input = "\x02\n$A" + std::string(128, ' ') + "12\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out =
             "image: 9 bytes, lead word 12000000 \"\\x12\\x00\\x00\\x00\"\n"
             "end: count word 0 at byte 4, 1 byte after it; 0 sections, 0 tail words\n"
             "2:1: address-line: \"$A                      ...\": the reader skips the address line "
             "unread, and tailswap writes \"$A000000\" in its place\n"
             "2:131: long-header: line 2 is longer than the 130 characters the reader skips: the rest of it "
             "is decoded as data\n"},
        // An address line other than the one tailswap writes: the image
        // would move. Its CR LF line end is no part of it; a line that
        // does not begin "$A" is a header finding alone.
        {.name = "finding_address_line",
         .args = {},
         .input = "\x02\n$A100000,\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out = ZEROS_LISTING + ADDRESS_LINE_FINDING},
        {.name = "finding_address_line_crlf",
         .args = {"a.hex"},
         .given = {{"a.hex", replace_all("\x02\n$A100000,\n00 00 00 00 00 00 00 00" + ETX, "\n", "\r\n")}},
         .status = 1,
         .out = ZEROS_LISTING + ADDRESS_LINE_FINDING},
        {.name = "finding_address_line_short",
         .args = {},
         .input = "\x02\n$A00000\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out = ZEROS_LISTING +
                "2:1: address-line: \"$A00000\": the reader skips the address line unread, and tailswap "
                "writes \"$A000000\" in its place\n"},
        {.name = "finding_address_line_json",
         .args = {"--json", "a.hex"},
         .given = {{"a.hex", "\x02\n$A100000,\n00 00 00 00 00 00 00 00" + ETX}},
         .status = 1,
         .out = "[\n{\n  \"name\": \"a.hex\",\n  \"bytes\": 8,\n  \"lead_word\": \"00000000\",\n"
                "  \"sections\": [],\n  \"end\": {\"offset\": 4, \"bytes_after\": 0},\n  \"broken\": null,\n"
                "  \"findings\": [\n    {\"line\": 2, \"column\": 1, \"kind\": \"address-line\", \"text\": "
                "\"\\\"$A100000,\\\": the reader skips the address line unread, and tailswap writes "
                "\\\"$A000000\\\" in its place\"}\n  ],\n  \"findings_not_listed\": 0,\n  \"error\": "
                "null\n}\n]\n"},
        {.name = "finding_lone_digits",
         .args = {},
         .input = zeros_with("0 0 ", "5"),
         .status = 1,
         .out = ZEROS_LISTING + "3:1: lone-digit: \"0\": a digit without its pair, which the reader drops; 3 "
                                "times, the last at 3:29\n"},
        {.name = "finding_stray",
         .args = {},
         .input = zeros_with("G ", ""),
         .status = 1,
         .out = ZEROS_LISTING +
                "3:1: stray: \"G\": not a hex digit, a blank or a line end; the reader skips it\n"},
        {.name = "finding_after_etx",
         .args = {},
         .input = zeros_with("", "") + "12 34\n",
         .status = 1,
         .out = zero_lead("10 bytes") +
                "end: count word 0 at byte 4, 2 bytes after it; 0 sections, 0 tail words\n"
                "4:2: after-etx: 2 bytes after the ETX, which the reader decodes as data\n"},
        {.name = "finding_no_etx",
         .args = {},
         .input = HEAD + "00 00 00 00 00 00 00 00 \n",
         .status = 1,
         .out = ZEROS_LISTING + "4:1: no-etx: the text has no ETX: it may have been cut short\n"},
        {.name = "finding_empty_text",
         .args = {},
         .input = "",
         .status = 1,
         .out = "image: 0 bytes\nbroken: table at byte 0 (line 1, column 1): expected a lead word, 0 bytes "
                "left; " +
                END_32 +
                "1:1: header: the text is empty: no STX line\n"
                "1:1: no-etx: the text has no ETX: it may have been cut short\n"},
        {.name = "finding_text_ends_after_the_stx_line",
         .args = {},
         .input = "\x02\n",
         .status = 1,
         .out = "image: 0 bytes\nbroken: table at byte 0 (line 2, column 1): expected a lead word, 0 bytes "
                "left; " +
                END_32 +
                "2:1: header: the text ends before line 2, the address line\n"
                "2:1: no-etx: the text has no ETX: it may have been cut short\n"},
        // Blanks and line ends of any kind and number, and pairs without
        // blanks, change no byte read: no finding.
        {.name = "blanks_and_line_ends_are_no_finding",
         .args = {},
         .input = "\x02\r\n$A000000\r\n\t0000 0000\r\n\n  00000000  \r\n\x03\n\n",
         .status = 0,
         .out = ZEROS_LISTING},
        {.name = "findings_crlf",
         .args = {"f.hex"},
         .given = {{"f.hex", replace_all(zeros_with("", "\n5"), "\n", "\r\n")}},
         .status = 1,
         .out = ZEROS_LISTING + "4:1: lone-digit: \"5\": a digit without its pair, which the reader drops\n"},
        // Several files: each under its name, all listed whatever fails.
        {.name = "several_files",
         .args = {"boot.hex", "cut.hex", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"cut.hex", CUT_TAIL}, {"worked.hex", WORKED}},
         .status = 1,
         .out = "boot.hex:\n" + BOOT_LISTING + "\ncut.hex:\n" + CUT_TAIL_LISTING + "\nworked.hex:\n" +
                WORKED_LISTING},
        {.name = "several_valid_files",
         .args = {"boot.hex", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"worked.hex", WORKED}},
         .status = 0,
         .out = "boot.hex:\n" + BOOT_LISTING + "\nworked.hex:\n" + WORKED_LISTING},
        {.name = "unopenable_among_others",
         .args = {"missing.hex", "boot.hex", "adir", "worked.hex"},
         .given = {{"boot.hex", BOOT}, {"worked.hex", WORKED}},
         .status = 2,
         .out = "missing.hex: not read\n\nboot.hex:\n" + BOOT_LISTING + "\nadir: not read\n\nworked.hex:\n" +
                WORKED_LISTING,
         .err = "%P: missing.hex" + NO_FILE + "%P: adir" + A_DIRECTORY,
         .setup = make_dir,
         .err_win = with_crlf("%P: missing.hex" + NO_FILE + "%P: adir" + A_DIRECTORY_WIN)},
        {.name = "one_missing_file",
         .args = {"missing.hex"},
         .status = 2,
         .out = "missing.hex: not read\n",
         .err = "%P: missing.hex" + NO_FILE},
        // Read errors: the reader's failure, with the system's reason.
        // Under Wine the Unix path is reached through drive Z:, and the read
        // fails there just the same.
        {.name = "read_error_then_next_file",
         .args = {"/proc/self/mem", "boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .out = "/proc/self/mem: not read\n\nboot.hex:\n" + BOOT_LISTING,
         .err = "%P: /proc/self/mem" + READ_FAILS,
         .err_win = with_crlf("%P: /proc/self/mem: Invalid argument\n")},
        {.name = "write_error_standard_output",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .stdout_to = "/dev/full"},
        {.name = "program_name_as_typed",
         .args = {"missing.hex"},
         .status = 2,
         .out = "missing.hex: not read\n",
         .err = "/opt/bin/tableinfo: missing.hex" + NO_FILE,
         .argv0 = "/opt/bin/tableinfo",
         .err_win = "%P: missing.hex" + with_crlf(NO_FILE),
         .argv0_win = "%D\\tableinfo"},
        {.name = "program_name_without_arguments",
         .args = {},
         .input = BOOT,
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .argv0 = "./tableinfo",
         .stdout_to = "/dev/full",
         .argv0_win = "%D\\tableinfo"},
        // Standard output's close fails (as NFS or FUSE report a write they
        // could not make): a failed write; the listing had reached the file.
        {.name = "failed_close_of_standard_output",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}, {"out.txt", ""}},
         .status = 2,
         .err = "%P: standard output: Input/output error\n",
         .expect = {{"out.txt", BOOT_LISTING}},
         .stdout_to = "out.txt",
         .failing_close = "out.txt"},
        // Each input is closed once listed: under a limit of four
        // descriptors (the standard streams and one more) three inputs are
        // listed.
        {.name = "inputs_closed_after_listing",
         .args = {"w.hex", "w.hex", "w.hex"},
         .given = {{"w.hex", WORKED}},
         .status = 0,
         .out = "w.hex:\n" + WORKED_LISTING + "\nw.hex:\n" + WORKED_LISTING + "\nw.hex:\n" + WORKED_LISTING,
         .native_only = "Wine needs more descriptors than the limit leaves",
         .open_files_limit = 4},
        // The listers' command line: options before the names, "--" ends
        // them, any other word with a hyphen before the names refused.
        {.name = "help", .args = {"--help"}, .status = 0, .out = USAGE + HELP},
        {.name = "unknown_option",
         .args = {"-x", "boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: unknown option '-x'\n" + USAGE},
        {.name = "double_hyphen_ends_options",
         .args = {"--", "-x"},
         .given = {{"-x", BOOT}},
         .status = 0,
         .out = BOOT_LISTING},
        {.name = "option_after_a_name_is_a_name",
         .args = {"boot.hex", "--json"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .out = "boot.hex:\n" + BOOT_LISTING + "\n--json: not read\n",
         .err = "%P: --json" + NO_FILE},
        // Standard descriptors closed at the start: no file the program
        // opens takes their number, and a closed standard output that is
        // written fails as it did.
        {.name = "closed_stdout_is_a_failed_write",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .expect = {{"boot.hex", BOOT}},
         .closed = "1"},
        {.name = "closed_stdin_and_stdout",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .expect = {{"boot.hex", BOOT}},
         .closed = "01"},
        {.name = "closed_stderr",
         .args = {"missing.hex", "boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .out = "missing.hex: not read\n\nboot.hex:\n" + BOOT_LISTING,
         .expect = {{"boot.hex", BOOT}},
         .closed = "2"},
        // A listing written past the file-size limit (ulimit -f) is a failed
        // write, reported as one, not an end by SIGXFSZ; standard output
        // holds what fitted.
        {.name = "file_size_limit",
         .args = {"boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .out = BOOT_LISTING.substr(0, 100),
         .err = "%P: standard output: File too large\n",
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

// A table of 20000 sections of one whole word each, and its listing: far
// more than one block of standard output.
constexpr int MANY = 20000;
std::string many_sections_image()
{
    std::string bytes(4, '\0');
    for (int i = 1; i <= MANY; ++i) {
        const unsigned char words[12] = {
            0, 0, 0, 4, 0, 0, static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i), 1, 2, 3, 4};
        bytes.append(reinterpret_cast<const char*>(words), sizeof words);
    }
    return hex_layout(bytes + std::string(4, '\0'));
}
std::string many_sections_listing()
{
    std::string text = zero_lead(std::to_string(8 + 12 * MANY) + " bytes") + ROWS_HEADING;
    for (int i = 1; i <= MANY; ++i) {
        char row[96];
        std::snprintf(row, sizeof row, "%7d %10d %10d  %08X %10d %4d %8s %8s\n", i, 4 + 12 * (i - 1), 4,
                      i & 0xFFFF, 1, 0, "-", "-");
        text += row;
    }
    return text + "end: count word 0 at byte " + std::to_string(4 + 12 * MANY) + ", 0 bytes after it; " +
           std::to_string(MANY) + " sections, 0 tail words\n";
}

std::string many_sections_json()
{
    std::string text = "[\n{\n  \"name\": \"many.hex\",\n  \"bytes\": " + std::to_string(8 + 12 * MANY) +
                       ",\n  \"lead_word\": \"00000000\",\n  \"sections\": [";
    for (int i = 1; i <= MANY; ++i) {
        char row[192];
        std::snprintf(row, sizeof row,
                      "%s\n    {\"number\": %d, \"offset\": %d, \"count\": 4, \"companion\": \"%08X\", "
                      "\"whole_words\": 1, \"tail_bytes\": 0, \"tail_stored\": null, \"tail_le\": null}",
                      i == 1 ? "" : ",", i, 4 + 12 * (i - 1), i & 0xFFFF);
        text += row;
    }
    return text + "\n  ],\n  \"end\": {\"offset\": " + std::to_string(4 + 12 * MANY) +
           ", \"bytes_after\": 0},\n  \"broken\": null,\n  \"findings\": [],\n  \"findings_not_listed\": 0,\n"
           "  \"error\": null\n}\n]\n";
}

// The same table as JSON, whole: what the failed runs below must cut short.
TEST(tableinfo_json, many_sections_whole)
{
    run_case(program_under_test(),
             {.args = {"--json", "many.hex"},
              .given = {{"many.hex", many_sections_image()}},
              .out = many_sections_json()},
             "tableinfo");
}

// One failed write of standard output, the second, and later ones that
// would succeed: the listing stops there, no later input is listed and
// nothing more is written, not even the end of the JSON; the message gives
// the failure's own reason.
const std::vector<e2e_case>& failed_write_cases()
{
    static const std::string image = many_sections_image();
    static const std::string listing = many_sections_listing();
    static const std::vector<e2e_case> table = {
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
    return table;
}

INSTANTIATE_TABLE_TESTS_AS(failed_write, tableinfo_e2e, failed_write_cases());

run_result run_in(const std::vector<e2e_file>& files, const std::vector<std::string>& args)
{
    std::string dir = make_temp_dir();
    for (const e2e_file& f : files)
        write_file(dir + "/" + f.name, f.content);
    run_result r = run_program(program_under_test(), dir, args, "", run_options{"tableinfo", false, ""});
    remove_tree(dir);
    return r;
}

TEST(tableinfo_command_line, version)
{
    run_result r = run_in({}, {"--version"});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    const std::string prefix = "tableinfo (fwimage-tools) ";
    EXPECT_EQ(r.out.substr(0, prefix.size()), prefix) << r.out;
    EXPECT_NE(r.out.find_first_of("0123456789", prefix.size()), std::string::npos) << r.out;
}

// Past the findings kept, what would be one finding is counted once: a run
// of adjacent stray characters, and the pairs after the ETX in several
// reports of the reader.
TEST(tableinfo_json, findings_past_the_kept_ones_counted_once)
{
    std::string kept;
    for (int i = 0; i < 500; ++i)
        kept += "x 1 "; // a stray character and a lone digit: 1000 findings
    const std::string head = "\x02\n$A000000\n00 00 00 00 ";
    run_result r = run_in({{"run.hex", head + kept + "xyz\n\x03\n"},
                           {"etx.hex", head + kept + "\x03" + "AB\nCD   EF\n12    34\n"}},
                          {"--json", "run.hex", "etx.hex"});
    EXPECT_EQ(r.exit_status, 1);
    json_value all;
    std::string error;
    ASSERT_TRUE(
        parse_json(program_under_test().windows ? replace_all(r.out, "\r\n", "\n") : r.out, &all, &error))
        << error;
    ASSERT_EQ(all.items.size(), 2u);
    for (const json_value& input : all.items) {
        EXPECT_EQ(input["findings"].items.size(), 1000u) << input["name"].text;
        EXPECT_EQ(input["findings_not_listed"].whole(), 1u) << input["name"].text;
    }
}

// The JSON as a JSON reader sees it: one array, an object per input in
// order, each with every member the page names.
TEST(tableinfo_json, parsed)
{
    const std::string lower = zeros_with("", "ab");
    run_result r = run_in({{"boot.hex", BOOT}, {"cut.hex", CUT_TAIL}, {"lower.hex", lower}},
                          {"--json", "boot.hex", "cut.hex", "missing.hex", "lower.hex"});
    EXPECT_EQ(r.exit_status, 2);
    std::string out = program_under_test().windows ? replace_all(r.out, "\r\n", "\n") : r.out;
    json_value all;
    std::string error;
    ASSERT_TRUE(parse_json(out, &all, &error)) << error << "\n" << out;
    ASSERT_EQ(all.kind, json_value::ARRAY);
    ASSERT_EQ(all.items.size(), 4u);
    const std::vector<std::string> members = {"name",   "bytes",    "lead_word",           "sections", "end",
                                              "broken", "findings", "findings_not_listed", "error"};
    for (const json_value& input : all.items)
        EXPECT_EQ(input.order, members);

    const json_value& boot = all.items[0];
    EXPECT_EQ(boot["name"].text, "boot.hex");
    EXPECT_EQ(boot["bytes"].whole(), 80u);
    EXPECT_EQ(boot["lead_word"].text, "424F4F54");
    ASSERT_EQ(boot["sections"].items.size(), 4u);
    const json_value& second = boot["sections"].items[1];
    EXPECT_EQ(second.order, (std::vector<std::string>{"number", "offset", "count", "companion", "whole_words",
                                                      "tail_bytes", "tail_stored", "tail_le"}));
    EXPECT_EQ(second["number"].whole(), 2u);
    EXPECT_EQ(second["offset"].whole(), 24u);
    EXPECT_EQ(second["count"].whole(), 7u);
    EXPECT_EQ(second["companion"].text, "20000100");
    EXPECT_EQ(second["whole_words"].whole(), 1u);
    EXPECT_EQ(second["tail_bytes"].whole(), 3u);
    EXPECT_EQ(second["tail_stored"].text, "B1B2B300");
    EXPECT_EQ(second["tail_le"].text, "00B3B2B1");
    EXPECT_EQ(boot["sections"].items[2]["tail_stored"].kind, json_value::NUL);
    EXPECT_EQ(boot["end"]["offset"].whole(), 72u);
    EXPECT_EQ(boot["end"]["bytes_after"].whole(), 4u);
    EXPECT_EQ(boot["broken"].kind, json_value::NUL);
    EXPECT_EQ(boot["findings"].kind, json_value::ARRAY);
    EXPECT_TRUE(boot["findings"].items.empty());
    EXPECT_EQ(boot["error"].kind, json_value::NUL);

    const json_value& cut = all.items[1];
    EXPECT_EQ(cut["end"].kind, json_value::NUL);
    const json_value& broken = cut["broken"];
    EXPECT_EQ(broken.order, (std::vector<std::string>{"section", "offset", "line", "column", "expected",
                                                      "bytes_left", "tailswap_message"}));
    EXPECT_EQ(broken["section"].whole(), 2u);
    EXPECT_EQ(broken["offset"].whole(), 20u);
    EXPECT_EQ(broken["line"].whole(), 3u);
    EXPECT_EQ(broken["column"].whole(), 57u);
    EXPECT_EQ(broken["expected"].text, "a count word");
    EXPECT_EQ(broken["bytes_left"].whole(), 0u);
    EXPECT_EQ(broken["tailswap_message"].text, "Data format error: End of data on 32 bit value read");
    EXPECT_EQ(cut["sections"].items[0]["tail_stored"].text, "050600..");

    const json_value& missing = all.items[2];
    EXPECT_EQ(missing["name"].text, "missing.hex");
    EXPECT_EQ(missing["error"].text, "No such file or directory");
    EXPECT_EQ(missing["bytes"].kind, json_value::NUL);

    const json_value& findings = all.items[3]["findings"];
    ASSERT_EQ(findings.items.size(), 1u);
    EXPECT_EQ(findings.items[0].order, (std::vector<std::string>{"line", "column", "kind", "text"}));
    EXPECT_EQ(findings.items[0]["line"].whole(), 3u);
    EXPECT_EQ(findings.items[0]["column"].whole(), 25u);
    EXPECT_EQ(findings.items[0]["kind"].text, "lower-case");
    EXPECT_EQ(findings.items[0]["text"].text,
              "\"ab\": the reader drops these, as a to f in lower case are not hex digits");
}

// Names that are not UTF-8, and text with quotes and control characters,
// stay valid JSON; the name comes back byte for byte.
TEST(tableinfo_json, any_name)
{
    if (program_under_test().windows)
        GTEST_SKIP() << "a Windows program gets its arguments in the code page, not as the bytes given";
    const std::string name = "caf\xE9 \"\\\x01.hex";
    run_result r = run_in({{name, zeros_with("", "\x01\"")}}, {"--json", name});
    EXPECT_EQ(r.exit_status, 1);
    json_value all;
    std::string error;
    ASSERT_TRUE(parse_json(r.out, &all, &error)) << error << "\n" << r.out;
    ASSERT_EQ(all.items.size(), 1u);
    EXPECT_EQ(all.items[0]["name"].text, name);
    ASSERT_EQ(all.items[0]["findings"].items.size(), 1u);
    EXPECT_EQ(all.items[0]["findings"].items[0]["text"].text,
              "\"\\x01\\\"\": not a hex digit, a blank or a line end; the reader skips it");
}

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
const std::string NO_MEMORY = ": Cannot allocate memory\n";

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
    return table;
}

class tableinfo_memory : public ::testing::TestWithParam<memory_case> {};

TEST_P(tableinfo_memory, run)
{
    run_memory_case(program_under_test(), GetParam(), lists_under, "tableinfo");
}

INSTANTIATE_TABLE_TESTS(tableinfo_memory, memory_cases());

} // namespace
