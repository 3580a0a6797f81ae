// tableinfo run as a user runs it: a table of images, command lines and
// standard input, with the exact listing, messages and exit status, at every
// place where the walk can stop.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_main.h"
#include "tests/e2e/json_schema_check.h"
#include "tests/e2e/tableinfo_files.h"
#include "tests/kit/files.h"
#include "tests/kit/hex_layout.h"
#include "tests/kit/json_value.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

const char* const e2e_program = "tableinfo";

namespace {

using namespace tableinfo_files;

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

// The system's reasons, as each C runtime words them (and NO_FILE).
const std::string A_DIRECTORY = ": Is a directory\n";
const std::string A_DIRECTORY_WIN = ": Permission denied\n";
const std::string READ_FAILS = ": Input/output error\n";

const std::string USAGE = "Usage: %P [-q | --json] [--] [input...]\n";
const std::string HELP = "List the section table of each ASCII-hex boot image, say where a table breaks\n"
                         "and where the text differs from what tailswap writes (with line and column).\n"
                         "Without an input, or for \"-\", standard input is read.\n"
                         "  -q, --quiet  only the lines of a broken table and of the findings\n"
                         "  --json       one JSON array, an object per input\n"
                         "  --help       this text\n"
                         "  --version    the version\n"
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

// Names of 509, 510 and 600 characters ("./" again and again before a
// file's name): the line "NAME:" is one character short of the listing's
// line buffer of 512 bytes, exactly fills it with its NUL, and is far
// longer.
std::string long_name(std::size_t length, const std::string& file)
{
    std::string name;
    while (name.size() + file.size() < length)
        name += "./";
    return name + file;
}
const std::string NAME_509 = long_name(509, "z.hex");
const std::string NAME_510 = long_name(510, "zz.hex");
const std::string NAME_600 = long_name(600, "zz.hex");

// The JSON object of the 8 zero bytes, under a name written as JSON.
std::string zeros_json(const std::string& name_json)
{
    return "{\n  \"schema_version\": 1,\n  \"name\": \"" + name_json +
           "\",\n  \"bytes\": 8,\n  \"lead_word\": \"00000000\",\n  \"sections\": [],\n"
           "  \"end\": {\"offset\": 4, \"bytes_after\": 0},\n  \"broken\": null,\n  \"findings\": [],\n"
           "  \"findings_not_listed\": 0,\n  \"error\": null\n}";
}

// A text whose pairs are spaced unevenly: 3000 lines of 24 pairs, each
// with one double space at a place that changes from line to line without
// a pattern (the lines all have the same length). Where each pair was read
// is taken as the reader passes it, so no record of it grows with the text.
const std::string UNEVEN = HEAD + [] {
    std::string text;
    std::uint32_t seed = 1;
    for (int line = 0; line < 3000; ++line) {
        seed = seed * 1103515245u + 12345u;
        const int wide = static_cast<int>((seed >> 16) % 23);
        for (int k = 0; k < 24; ++k)
            text += k == 23 ? "00\n" : k == wide ? "00  " : "00 ";
    }
    return text;
}() + ETX;

// 3000 lines, each with a stray "x" and a lower-case digit: 6000 findings
// of two kinds in turn, which no run joins, so the list of those kept
// grows far past 64 KiB.
const std::string MANY_FINDINGS = HEAD + [] {
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += "00 x 0a 00\n";
    return text;
}() + ETX;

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

// examples/bootloader-s1.srec: S-records, which the reader takes as a
// broken table with a header and a stray "S" on every line.
const std::string BOOTLOADER_S19 = "S0150000626F6F746C6F616465722D73312E7372656313\n"
                                   "S1130000424F4F544C4F414445522076312E3000DC\n"
                                   "S11300100020002009010008FEE7FEE7FEE7FEE7F6\n"
                                   "S9030000FC\n";
const std::string BOOTLOADER_S19_LISTING = "image: 24 bytes, lead word 11300100 \"\\x110\\x01\\x00\"\n"
                                           "broken: section 1 at byte 12 (line 3, column 26): expected "
                                           "33554944 payload bytes and a byte after them, "
                                           "12 bytes left; " +
                                           UNSPECIFIED;
const std::string NOT_A_BOOT_IMAGE =
    "1:1: not-a-boot-image: \"S0150000626F6F746C6F6164...\": the text begins with S-records, not with the "
    "STX "
    "line of an ASCII-hex boot image; the reader takes their digits as data, and nothing more is listed\n";

// The lines of a text, without their line feeds.
std::vector<std::string> split_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    lines.push_back(text.substr(start));
    return lines;
}

// A boot image of one section of 280 bytes as tailswap writes it: 12 full
// lines (lines 3 to 14) and one of 8 pairs; `edit` changes its text lines
// (from 0). Its listing's image line and row for `bytes` in all, then
// `verdict`.
std::string paged_image(void (*edit)(std::vector<std::string>& lines))
{
    std::string bytes = "BOOT";
    bytes += std::string("\x00\x00\x01\x18\x08\x00\x00\x00", 8);
    for (int i = 0; i < 280; ++i)
        bytes += static_cast<char>((i * 7 + 3) & 0xFF);
    std::vector<std::string> lines = split_lines(hex_layout(bytes + std::string(4, '\0')));
    if (edit != nullptr)
        edit(lines);
    std::string text;
    for (std::size_t k = 0; k < lines.size(); ++k)
        text += (k == 0 ? "" : "\n") + lines[k];
    return text;
}
void drop_first_pair(std::string& line)
{
    line.erase(0, 3);
}
const std::string PAGED_ROW = "image: %s bytes, lead word 424F4F54 \"BOOT\"\n" + ROWS_HEADING +
                              "      1          4        280  08000000         70    0        -        -\n";
std::string paged_listing(const std::string& bytes, const std::string& verdict)
{
    return replace_all(PAGED_ROW, "%s", bytes) + verdict;
}
const std::string PAGED_COUNT_WORD_BROKEN =
    "broken: section 2 at byte 292 (line 15, column %s): expected a count word, %b bytes left; " + END_32;
std::string uneven_line(const std::string& place, const std::string& pairs)
{
    return place + ": uneven-line: " + pairs +
           " pairs, where the lines before and after it have 24: pairs lost or added here move every byte "
           "after them";
}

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
         .out = "[\n{\n  \"schema_version\": 1,\n  \"name\": \"cut.hex\",\n  \"bytes\": 20,\n  "
                "\"lead_word\": \"00000000\",\n"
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
             "times, the last at 3:19; the characters: \"abcdef\"\n"},
        {.name = "finding_lower_case_splits_a_run",
         .args = {},
         .input = zeros_with("", "1f 3a4B"),
         .status = 1,
         .out = zero_lead("9 bytes") +
                "end: count word 0 at byte 4, 1 byte after it; 0 sections, 0 tail words\n"
                "3:25: lower-case: \"1f\": the reader drops these, as a to f in lower case are not hex "
                "digits; 2 "
                "times, the last at 3:28; the characters: \"13af\"\n"},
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
        // A text whose first lines are S-records is named so, once: what
        // the reader makes of it is no further finding. Line 1 alone as an
        // S-record, before an address line, is a header finding as ever;
        // so is an S-record file whose line 2 has a wrong checksum.
        {.name = "not_a_boot_image_srecords",
         .args = {"bootloader.s19"},
         .given = {{"bootloader.s19", BOOTLOADER_S19}},
         .status = 1,
         .out = BOOTLOADER_S19_LISTING + NOT_A_BOOT_IMAGE},
        {.name = "not_a_boot_image_srecords_crlf_json",
         .args = {"--json", "bootloader.s19"},
         .given = {{"bootloader.s19", replace_all(BOOTLOADER_S19, "\n", "\r\n")}},
         .status = 1,
         .out =
             "[\n{\n  \"schema_version\": 1,\n  \"name\": \"bootloader.s19\",\n  \"bytes\": 24,\n  "
             "\"lead_word\": \"11300100\",\n  \"sections\": [],\n  \"end\": null,\n  \"broken\": "
             "{\"section\": 1, \"offset\": 12, \"line\": 3, \"column\": 26, \"expected\": \"33554944 payload "
             "bytes and a byte after them\", \"bytes_left\": 12, \"tailswap_message\": \"Unspecified "
             "error\"},\n  \"findings\": [\n    {\"line\": 1, \"column\": 1, \"kind\": \"not-a-boot-image\", "
             "\"text\": \"\\\"S0150000626F6F746C6F6164...\\\": the text begins with S-records, not with the "
             "STX line of an ASCII-hex boot image; the reader takes their digits as data, and nothing more "
             "is listed\"}\n  ],\n  \"findings_not_listed\": 0,\n  \"error\": null\n}\n]\n"},
        {.name = "not_a_boot_image_one_record",
         .args = {},
         .input = "S9030000FC",
         .status = 1,
         .out =
             "image: 0 bytes\nbroken: table at byte 0 (line 1, column 11): expected a lead word, 0 bytes "
             "left; " +
             END_32 +
             "1:1: not-a-boot-image: \"S9030000FC\": the text begins with S-records, not with the STX line "
             "of an ASCII-hex boot image; the reader takes their digits as data, and nothing more is "
             "listed\n"},
        {.name = "srecord_line_1_before_an_address_line",
         .args = {},
         .input = "S9030000FC\n$A000000\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out = ZEROS_LISTING +
                "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it "
                "unread, and 9 hex digits in it\n"},
        {.name = "srecord_line_2_checksum_wrong",
         .args = {},
         .input = "S9030000FC\nS9030000FD\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out =
             ZEROS_LISTING +
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it "
             "unread, and 9 hex digits in it\n"
             "2:1: header: line 2 does not begin \"$A\": the reader skips it unread as the address line, and "
             "9 hex digits in it\n"},
        // A line with a pair more or less than the lines before and after
        // it, in a layout whose lines all hold as many pairs (but the last),
        // is named where it is, not only where the table breaks; lines
        // with the same change are one finding. Two changed lines side by
        // side, and a text without a regular layout, give none.
        {.name = "uneven_line_pair_removed",
         .args = {"boot.hex"},
         .given = {{"boot.hex", paged_image([](std::vector<std::string>& l) { drop_first_pair(l[9]); })}},
         .status = 1,
         .out =
             paged_listing("295", replace_all(replace_all(PAGED_COUNT_WORD_BROKEN, "%s", "16"), "%b", "3")) +
             uneven_line("10:1", "23") + "\n"},
        {.name = "uneven_line_pair_doubled_crlf",
         .args = {"boot.hex"},
         .given = {{"boot.hex", replace_all(paged_image([](std::vector<std::string>& l) {
                                                l[9].insert(0, l[9].substr(0, 3));
                                            }),
                                            "\n", "\r\n")}},
         .status = 1,
         .out =
             paged_listing("297", "broken: section 2 at byte 296 (line 15, column 22): expected a companion "
                                  "word, 1 byte left; " +
                                      END_32) +
             uneven_line("10:1", "25") + "\n"},
        {.name = "uneven_lines_merged",
         .args = {},
         .input = paged_image([](std::vector<std::string>& l) {
             drop_first_pair(l[4]);
             drop_first_pair(l[8]);
         }),
         .status = 1,
         .out =
             paged_listing("294", replace_all(replace_all(PAGED_COUNT_WORD_BROKEN, "%s", "19"), "%b", "2")) +
             uneven_line("5:1", "23") + "; 2 times, the last at 9:1\n"},
        {.name = "uneven_line_among_findings_json",
         .args = {"--json"},
         .input = paged_image([](std::vector<std::string>& l) {
             drop_first_pair(l[9]);
             l[8].insert(6, "x ");
             l[11].insert(6, "0 ");
         }),
         .status = 1,
         .out =
             "[\n{\n  \"schema_version\": 1,\n  \"name\": \"-\",\n  \"bytes\": 295,\n  \"lead_word\": "
             "\"424F4F54\",\n  \"sections\": [\n    {\"number\": 1, \"offset\": 4, \"count\": 280, "
             "\"companion\": \"08000000\", \"whole_words\": 70, \"tail_bytes\": 0, \"tail_stored\": null, "
             "\"tail_le\": null}\n  ],\n  \"end\": null,\n  \"broken\": {\"section\": 2, \"offset\": 292, "
             "\"line\": 15, \"column\": 16, \"expected\": \"a count word\", \"bytes_left\": 3, "
             "\"tailswap_message\": \"Data format error: End of data on 32 bit value read\"},\n"
             "  \"findings\": [\n    {\"line\": 9, \"column\": 7, \"kind\": \"stray\", \"text\": "
             "\"\\\"x\\\": "
             "not a hex digit, a blank or a line end; the reader skips it\"},\n    {\"line\": 10, "
             "\"column\": 1, \"kind\": \"uneven-line\", \"text\": \"23 pairs, where the lines before and "
             "after it have 24: pairs lost or added here move every byte after them\"},\n    {\"line\": 12, "
             "\"column\": 7, \"kind\": \"lone-digit\", \"text\": \"\\\"0\\\": a digit without its pair, "
             "which "
             "the reader drops\"}\n  ],\n  \"findings_not_listed\": 0,\n  \"error\": null\n}\n]\n"},
        // The line is the place, at column 1, before what stands in it.
        {.name = "uneven_line_before_its_stray",
         .args = {},
         .input = paged_image([](std::vector<std::string>& l) { l[9].replace(0, 3, "x "); }),
         .status = 1,
         .out =
             paged_listing("295", replace_all(replace_all(PAGED_COUNT_WORD_BROKEN, "%s", "16"), "%b", "3")) +
             uneven_line("10:1", "23") +
             "\n10:1: stray: \"x\": not a hex digit, a blank or a line end; the reader skips it\n"},
        {.name = "uneven_lines_side_by_side_are_irregular",
         .args = {},
         .input = paged_image([](std::vector<std::string>& l) {
             drop_first_pair(l[9]);
             drop_first_pair(l[10]);
         }),
         .status = 1,
         .out =
             paged_listing("294", replace_all(replace_all(PAGED_COUNT_WORD_BROKEN, "%s", "19"), "%b", "2"))},
        {.name = "short_line_in_an_irregular_layout",
         .args = {},
         .input = HEAD + "00 00 00\n00\n00 00\n00 00 00 00\n00 00 00\n\x03",
         .status = 0,
         .out = "image: 13 bytes, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n"
                "end: count word 0 at byte 4, 5 bytes after it; 0 sections, 0 tail words\n"},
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
         .out = "[\n{\n  \"schema_version\": 1,\n  \"name\": \"a.hex\",\n  \"bytes\": 8,\n  \"lead_word\": "
                "\"00000000\",\n"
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
                                "times, the last at 3:29; the characters: \"05\"\n"},
        {.name = "finding_stray",
         .args = {},
         .input = zeros_with("G ", ""),
         .status = 1,
         .out = ZEROS_LISTING +
                "3:1: stray: \"G\": not a hex digit, a blank or a line end; the reader skips it\n"},
        // A run of findings names every character it holds: those of its
        // later places, and those past the 24 characters a place shows; a
        // run of the same characters needs no list.
        {.name = "finding_strays_of_two_characters",
         .args = {},
         .input = zeros_with("x ", "\nG"),
         .status = 1,
         .out = ZEROS_LISTING + "3:1: stray: \"x\": not a hex digit, a blank or a line end; the reader skips "
                                "it; 2 times, the last at 4:1; the characters: \"Gx\"\n"},
        {.name = "finding_strays_of_one_character",
         .args = {},
         .input = zeros_with("x ", "x x"),
         .status = 1,
         .out = ZEROS_LISTING + "3:1: stray: \"x\": not a hex digit, a blank or a line end; the reader skips "
                                "it; 3 times, the last at 3:29\n"},
        {.name = "finding_place_longer_than_shown",
         .args = {},
         .input = zeros_with(std::string(24, 'x') + "yz\x01 ", ""),
         .status = 1,
         .out = ZEROS_LISTING + "3:1: stray: \"" + std::string(24, 'x') +
                "...\": not a hex digit, a blank or a line end; the reader skips it; the characters: "
                "\"\\x01xyz\"\n"},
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
        // Quiet: the lines that make the exit status 1 alone, each input's
        // under its name when there are several, nothing from a good one;
        // an input not read is told on standard error only.
        {.name = "quiet_good_image", .args = {"-q", "boot.hex"}, .given = {{"boot.hex", BOOT}}, .status = 0},
        {.name = "quiet_one_image",
         .args = {"--quiet"},
         .input = "",
         .status = 1,
         .out = "broken: table at byte 0 (line 1, column 1): expected a lead word, 0 bytes left; " + END_32 +
                "1:1: header: the text is empty: no STX line\n"
                "1:1: no-etx: the text has no ETX: it may have been cut short\n"},
        {.name = "quiet_several_files",
         .args = {"-q", "boot.hex", "cut.hex", "missing.hex", "worked.hex", "f.hex", "boot.hex"},
         .given = {{"boot.hex", BOOT},
                   {"cut.hex", CUT_TAIL},
                   {"worked.hex", WORKED},
                   {"f.hex", zeros_with("", "\n5")}},
         .status = 2,
         .out = "cut.hex:\nbroken: section 2 at byte 20 (line 3, column 57): expected a count word, the data "
                "ends "
                "at byte 19; " +
                END_32 +
                "\nf.hex:\n4:1: lone-digit: \"5\": a digit without its pair, which the reader drops\n",
         .err = "%P: missing.hex" + NO_FILE},
        {.name = "quiet_not_read_first",
         .args = {"-q", "missing.hex", "f.hex"},
         .given = {{"f.hex", zeros_with("", "\n5")}},
         .status = 2,
         .out = "f.hex:\n4:1: lone-digit: \"5\": a digit without its pair, which the reader drops\n",
         .err = "%P: missing.hex" + NO_FILE},
        {.name = "quiet_with_json",
         .args = {"--json", "-q", "boot.hex"},
         .given = {{"boot.hex", BOOT}},
         .status = 2,
         .err = "%P: --quiet and --json cannot be used together\n" + USAGE},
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
        // A directory given as input is closed again: under a limit of four
        // descriptors two directories leave room for the image after them.
        {.name = "directories_closed_again",
         .args = {"adir", "adir", "w.hex"},
         .given = {{"w.hex", WORKED}},
         .status = 2,
         .out = "adir: not read\n\nadir: not read\n\nw.hex:\n" + WORKED_LISTING,
         .err = "%P: adir" + A_DIRECTORY + "%P: adir" + A_DIRECTORY,
         .setup = make_dir,
         .native_only = "Wine needs more descriptors than the limit leaves",
         .open_files_limit = 4},
        // An uneven text needs no memory that grows with its layout: it is
        // listed where no block can grow past 64 KiB.
        {.name = "uneven_text_needs_no_growth",
         .args = {"uneven.hex", "w.hex"},
         .given = {{"uneven.hex", UNEVEN}, {"w.hex", WORKED}},
         .status = 0,
         .out = "uneven.hex:\nimage: 72000 bytes, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n"
                "end: count word 0 at byte 4, 71992 bytes after it; 0 sections, 0 tail words\n\nw.hex:\n" +
                WORKED_LISTING,
         .failing_growth = 64 * 1024},
        // When the list of findings cannot grow past 64 KiB, the image is
        // not read, with the memory message, and the next input is listed.
        {.name = "findings_cannot_grow",
         .args = {"many.hex", "w.hex"},
         .given = {{"many.hex", MANY_FINDINGS}, {"w.hex", WORKED}},
         .status = 2,
         .out = "many.hex: not read\n\nw.hex:\n" + WORKED_LISTING,
         .err = "%P: many.hex: Cannot allocate memory\n",
         .failing_growth = 64 * 1024},
        // Names longer than the listing's line buffer, and at its edge.
        {.name = "long_names",
         .args = {NAME_509, NAME_510, NAME_600},
         .given = {{"z.hex", zeros_with("", "")}, {"zz.hex", zeros_with("", "")}},
         .status = 0,
         .out = NAME_509 + ":\n" + ZEROS_LISTING + "\n" + NAME_510 + ":\n" + ZEROS_LISTING + "\n" + NAME_600 +
                ":\n" + ZEROS_LISTING},
        {.name = "long_names_json",
         .args = {"--json", NAME_509, NAME_510, NAME_600},
         .given = {{"z.hex", zeros_with("", "")}, {"zz.hex", zeros_with("", "")}},
         .status = 0,
         .out = "[\n" + zeros_json(NAME_509) + ",\n" + zeros_json(NAME_510) + ",\n" + zeros_json(NAME_600) +
                "\n]\n"},
        {.name = "long_name_not_read",
         .args = {NAME_600 + ".none"},
         .status = 2,
         .out = NAME_600 + ".none: not read\n",
         .err = "%P: " + NAME_600 + ".none" + NO_FILE},
        // Names at the edges of UTF-8: lead bytes C2 and DF begin two-byte
        // characters (U+00A3, U+07FF) and stay as they are; F8 begins no
        // character, and its bytes are escaped one by one.
        {.name = "utf8_edge_names_json",
         .args = {"--json", "\xC2\xA3.hex", "\xDF\xBF.hex", "\xF8\x88\x80\x80\x80.hex"},
         .given = {{"\xC2\xA3.hex", zeros_with("", "")},
                   {"\xDF\xBF.hex", zeros_with("", "")},
                   {"\xF8\x88\x80\x80\x80.hex", zeros_with("", "")}},
         .status = 0,
         .out = "[\n" + zeros_json("\xC2\xA3.hex") + ",\n" + zeros_json("\xDF\xBF.hex") + ",\n" +
                zeros_json("\\uDCF8\\uDC88\\uDC80\\uDC80\\uDC80.hex") + "\n]\n",
         .native_only = "a Windows program gets its arguments in the code page, not as the bytes given"},
        // The listers' command line: options before the names, "--" ends
        // them, any other word with a hyphen before the names refused.
        {.name = "help", .args = {"--help"}, .status = 0, .out = USAGE + HELP},
        // The help and the version go through the listings' checked output:
        // a failed write is told, with its reason.
        {.name = "help_to_a_full_disk",
         .args = {"--help"},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .stdout_to = "/dev/full"},
        {.name = "version_to_a_full_disk",
         .args = {"--version"},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .stdout_to = "/dev/full"},
        {.name = "help_to_closed_standard_output",
         .args = {"--help"},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .closed = "1"},
        {.name = "version_to_closed_standard_output",
         .args = {"--version"},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .closed = "1"},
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
        // A NUL is a stray character like any other, named as the first of
        // a place and in the list of a run's characters.
        {.name = "finding_stray_nul",
         .args = {},
         .input = zeros_with(std::string("\0 x ", 4), ""),
         .status = 1,
         .out = ZEROS_LISTING + "3:1: stray: \"\\x00\": not a hex digit, a blank or a line end; the reader "
                                "skips it; 2 times, the last at 3:3; the characters: \"\\x00x\"\n"},
        // Line 1 ends where the text ends, or with its line feed as the
        // 130th character the reader skips: line 2 is what follows.
        {.name = "finding_text_ends_in_the_stx_line",
         .args = {},
         .input = "\x02",
         .status = 1,
         .out = "image: 0 bytes\nbroken: table at byte 0 (line 1, column 2): expected a lead word, 0 bytes "
                "left; " +
                END_32 +
                "1:2: header: the text ends before line 2, the address line\n"
                "1:2: no-etx: the text has no ETX: it may have been cut short\n"},
        {.name = "finding_line_1_of_129_characters",
         .args = {},
         .input = "\x02" + std::string(128, 'x') + "\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out =
             "image: 0 bytes\nbroken: table at byte 0 (line 3, column 2): expected a lead word, 0 bytes "
             "left; " +
             END_32 +
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it unread, "
             "and 0 hex digits in it\n"
             "2:1: header: line 2 does not begin \"$A\": the reader skips it unread as the address line, and "
             "16 hex digits in it\n"},
        // A line 1 longer than both skips: its rest is read as data.
        {.name = "finding_line_1_longer_than_both_skips",
         .args = {},
         .input = "\x02" + std::string(299, 'x') + "12\n$A000000\n00 00 00 00 00 00 00 00" + ETX,
         .status = 1,
         .out =
             "image: 12 bytes, lead word 12A00000 \"\\x12\\xA0\\x00\\x00\"\n"
             "end: count word 0 at byte 4, 4 bytes after it; 0 sections, 0 tail words\n"
             "1:1: header: line 1 is not the STX line (the STX character alone): the reader skips it unread, "
             "and 0 hex digits in it\n"
             "1:261: long-header: line 1 is longer than the 260 characters the reader skips for both "
             "header lines: the rest of it is decoded as data\n"
             "1:261: stray: \"" +
             std::string(24, 'x') +
             "...\": not a hex digit, a blank or a line end; the reader skips it; 2 times, the last at 2:1; "
             "the characters: \"$x\"\n"
             "2:8: lone-digit: \"0\": a digit without its pair, which the reader drops\n"},
    };
    return table;
}

class tableinfo_e2e : public ::testing::TestWithParam<e2e_case> {};

TEST_P(tableinfo_e2e, run)
{
    run_case(program_under_test(), GetParam(), "tableinfo");
}

INSTANTIATE_TABLE_TESTS(tableinfo_e2e, cases());

// The same table as JSON, whole: what the failed writes (failed_write_table.cpp) cut short.
TEST(tableinfo_json, many_sections_whole)
{
    run_case(program_under_test(),
             {.args = {"--json", "many.hex"},
              .given = {{"many.hex", many_sections_image()}},
              .out = many_sections_json()},
             "tableinfo");
}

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

// Quiet is the listing's own lines that make the exit status 1, each whole
// and in order: the broken line, the findings, the "more:" line past the
// findings kept; and the same exit status.
TEST(tableinfo_quiet, the_listing_s_problem_lines)
{
    const std::string texts[] = {MANY_FINDINGS,
                                 BOOT_SRECORD,
                                 NOT_A_BOOT_IMAGE,
                                 paged_image([](std::vector<std::string>& l) { drop_first_pair(l[9]); }),
                                 BOOT_XXD,
                                 CUT_TAIL,
                                 IRREGULAR_CUT_TAIL,
                                 BOOT,
                                 ""};
    for (const std::string& text : texts) {
        const run_result whole = run_in({{"i.hex", text}}, {"i.hex"});
        const run_result quiet = run_in({{"i.hex", text}}, {"-q", "i.hex"});
        const std::string listing = replace_all(whole.out, "\r\n", "\n");
        std::string expected;
        for (std::size_t at = 0, end; at < listing.size(); at = end + 1) {
            end = listing.find('\n', at);
            const std::string line = listing.substr(at, end - at);
            unsigned long long row = 0, column = 0;
            char colon = 0;
            if (line.starts_with("broken: ") || line.starts_with("more: ") ||
                std::sscanf(line.c_str(), "%llu:%llu%c", &row, &column, &colon) == 3)
                expected += line + "\n";
        }
        EXPECT_EQ(quiet.exit_status, whole.exit_status) << show_bytes(text.substr(0, 80));
        EXPECT_EQ(replace_all(quiet.out, "\r\n", "\n"), expected) << show_bytes(text.substr(0, 80));
        EXPECT_EQ(quiet.err, whole.err);
    }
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
    expect_valid_json(program_under_test(), r.out);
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
    expect_valid_json(program_under_test(), r.out);
    ASSERT_EQ(all.kind, json_value::ARRAY);
    ASSERT_EQ(all.items.size(), 4u);
    const std::vector<std::string> members = {
        "schema_version",      "name", "bytes", "lead_word", "sections", "end", "broken", "findings",
        "findings_not_listed", "error"};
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

// The schema holds the JSON to its members: the document of a good image
// and a broken one passes; without a member, with one more or with another
// schema_version it is refused.
TEST(tableinfo_json, schema_refuses_a_document_it_does_not_describe)
{
    const std::string& reason = json_schema_skip_reason();
    if (!reason.empty())
        GTEST_SKIP() << reason;
    const std::string schema = json_schema_of(program_under_test());
    ASSERT_FALSE(schema.empty()) << "tableinfo/tableinfo.schema.json";
    run_result r = run_in({{"boot.hex", BOOT}, {"cut.hex", CUT_TAIL}}, {"--json", "boot.hex", "cut.hex"});
    const std::string document = replace_all(r.out, "\r\n", "\n");
    EXPECT_EQ(json_schema_errors(schema, document), "");
    const std::string bytes = "  \"bytes\": 80,\n";
    ASSERT_NE(document.find(bytes), std::string::npos) << document;
    const std::string broken[] = {
        replace_all(document, bytes, ""),
        replace_all(document, bytes, bytes + "  \"image\": 80,\n"),
        replace_all(document, "\"schema_version\": 1,", "\"schema_version\": 2,"),
    };
    for (const std::string& text : broken)
        EXPECT_NE(json_schema_errors(schema, text), "") << text;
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
    expect_valid_json(program_under_test(), r.out);
    ASSERT_EQ(all.items.size(), 1u);
    EXPECT_EQ(all.items[0]["name"].text, name);
    ASSERT_EQ(all.items[0]["findings"].items.size(), 1u);
    EXPECT_EQ(all.items[0]["findings"].items[0]["text"].text,
              "\"\\x01\\\"\": not a hex digit, a blank or a line end; the reader skips it");
}

} // namespace
