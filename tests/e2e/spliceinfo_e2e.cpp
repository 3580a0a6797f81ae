// spliceinfo run as a user runs it: a table of joins, each problem and note
// of the report with its exact listing and exit status, CR LF and long
// lines, several files and standard input, the failures; the JSON document
// parsed; and files that GNU objcopy and the srecord tools wrote.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_main.h"
#include "tests/e2e/json_schema_check.h"
#include "tests/e2e/spliceinfo_files.h"
#include "tests/kit/block_edges.h"
#include "tests/kit/files.h"
#include "tests/kit/json_value.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"
#include "tests/kit/utf8_check.h"

// Holds spliceinfo to its exact output: S-record inputs are put together from small pieces, the
// program is started on them, and its exit status and output are compared with texts built from
// matching pieces. An input constant and the description of how the report shows it are kept as
// pairs, and both flow into tables whose rows parameterised tests run. The main table goes through
// run_case; tests that look at part of the output, compare two runs or parse the document make a
// directory, write the files, call run_program and remove the directory themselves. Inputs stand
// in join order throughout, because the first keeps its first line and a later one loses it. The
// string defined here is also what memory_table.cpp compares its program names with to find a
// probe.
const char* const e2e_program = "spliceinfo";

namespace {

using namespace spliceinfo_files;

// examples/bootloader.srec and examples/application.srec, as objcopy wrote
// them (CR LF line ends).
const std::string BOOT = "S0120000626F6F746C6F616465722E73726563E7\r\n"
                         "S31508000000424F4F544C4F414445522076312E3000D2\r\n"
                         "S315080000100020002009010008FEE7FEE7FEE7FEE7EC\r\n"
                         "S70508000000F2\r\n";
// Four records of 16 bytes from 08004000 and a fifth of 3 bytes at 08004040 make 67 bytes that end
// at 08004042. The byte count in a record covers address, data and checksum: 15 hex is 21, less 4
// and 1 leaves 16 data bytes, and 08 leaves 3.
const std::string APP = "S01300006170706C69636174696F6E2E737265637D\r\n"
                        "S315080040004150504C49434154494F4E2076322E3345\r\n"
                        "S315080040100000200020614000080130FDE7704700DD\r\n"
                        "S31508004020BF00BF00BF2048656C6C6F2066726F6D5D\r\n"
                        "S3150800403020746865206170706C69636174696F6E5D\r\n"
                        "S308080040402E0A0037\r\n"
                        "S70508004000B2\r\n";
// How the report shows BOOT when it is the first input: its S0 is kept, so it is counted in
// records, and first_line stays at its default. The two records of 16 bytes touch and so give one
// range of 32 bytes. The S7 is told under stop and not among the records. Change BOOT and this
// together.
const shown_input BOOT_SHOWN = {.name = "boot.srec",
                                .lines = "4",
                                .header = "\"bootloader.srec\"",
                                .records = "1 S0, 2 S3",
                                .ranges = {"08000000-0800001F         32 bytes"},
                                .stop = "line 4, S7 start address 08000000"};
// How the report shows APP when it comes after another input: its S0 is dropped with the first
// line, so the records are 5 S3 with no S0, while the header text is still shown and the dropped
// line still counts among the 7 lines. Using APP as the first input would need another
// description.
const shown_input APP_SHOWN = {.name = "app.srec",
                               .lines = "7",
                               .header = "\"application.srec\"",
                               .first_line = "dropped: S0 header",
                               .records = "5 S3",
                               .ranges = {"08004000-08004042         67 bytes"},
                               .stop = "line 7, S7 start address 08004000"};
// The join ends in splicer's own S7 with start 00000000, so an S7 start address other than 0 in an
// input is lost and noted. Inputs that end in the shared S7 piece start at 00000000 already and
// get no such note. The wording holds only while no S9 in the join gives another start.
const std::string BOOT_START =
    "boot.srec:4: start-address: start address 08000000 becomes 00000000 in the join";
const std::string APP_START =
    "app.srec:7: start-address: start address 08004000 becomes 00000000 in the join";
// The arguments are the inputs, the join's ranges, its bytes, its data records, the problems and
// the notes. Here 32 + 67 bytes give 99 and 2 + 5 records give 7. The two ranges stay apart
// because nothing fills 08000020 to 08003FFF. The lost start addresses are notes, not problems, so
// the join still exits with 0.
const std::string CLEAN_JOIN = listing(
    {BOOT_SHOWN, APP_SHOWN}, {"08000000-0800001F         32 bytes", "08004000-08004042         67 bytes"},
    "99", "7", {}, {BOOT_START, APP_START});

// An application linked for 08040000, its first record across the end of
// 256 KB of flash at 08000000.
const std::string APP_PAST = HDR + rec(3, 0x0803FFF8, "000102030405060708090A0B0C0D0E0F") +
                             rec(3, 0x08040008, "101112131415161718191A1B1C1D1E1F") + rec(7, 0x08040000, "");
// The two records touch at 08040008, so they are one range of 32 bytes, although the first crosses
// the end of the flash. Of its 16 bytes 8 lie at 0803FFF8-0803FFFF inside a region of 256 KB and 8
// outside; with the second record's 16 that makes the 24 bytes the region rows expect outside, and
// 32 + 8 = 40 bytes used.
const shown_input APP_PAST_SHOWN = {.name = "app.srec",
                                    .lines = "4",
                                    .header = "\"HDR\"",
                                    .first_line = "dropped: S0 header",
                                    .records = "2 S3",
                                    .ranges = {"0803FFF8-08040017         32 bytes"},
                                    .stop = "line 4, S7 start address 08040000"};
// Kept apart from the description because a note belongs to the whole join and goes into the
// listing's last list. The region rows put it after BOOT_START, in the order of the inputs.
const std::string APP_PAST_START =
    "app.srec:4: start-address: start address 08040000 becomes 00000000 in the join";
// The newcomer's application, linked over the bootloader's last 16 bytes.
const std::string APP_LOW = HDR + rec(3, 0x08000010, std::string(64, '5')) + S7;
// 64 hex digits are 32 bytes, from 08000010 to 0800002F. BOOT ends at 0800001F, so the first 16
// are written twice and the other 16 are new, which gives a join of 48 bytes and a map row of 16
// marks for BOOT, 16 for the overlap and 16 for this input. The start address here is 00000000, so
// the row has no start note for it.
const shown_input APP_LOW_SHOWN = {.name = "low.srec",
                                   .lines = "3",
                                   .header = "\"HDR\"",
                                   .first_line = "dropped: S0 header",
                                   .records = "1 S3",
                                   .ranges = {"08000010-0800002F         32 bytes"},
                                   .stop = "line 3, S7 start address 00000000"};
// Data for RAM at 20000000 (20 KB), one byte just past its end.
const std::string RAM = HDR + rec(3, 0x20000000, std::string(32, '1')) +
                        rec(3, 0x20000010, std::string(32, '2')) + rec(3, 0x20005000, "33") + S7;
const shown_input RAM_SHOWN = {
    .name = "ram.srec",
    .lines = "5",
    .header = "\"HDR\"",
    .first_line = "dropped: S0 header",
    .records = "3 S3",
    .ranges = {"20000000-2000001F         32 bytes", "20005000-20005000          1 byte"},
    .stop = "line 5, S7 start address 00000000"};
// What arm-none-eabi-objcopy -j .calibration writes of an ELF without that
// section, whose entry is FC00.
const std::string CFG_EMPTY = "S015000061726D2D6366672D656D7074792E7372656316\n"
                              "S903FC0000\n";
// One row that serves both the input and the join, which hold the same four bytes. The byte count
// stands right-aligned in ten columns after the addresses, as the format strings further down
// write it, so a row typed by hand must keep those blanks.
const std::string RE000_4 = "0000E000-0000E003          4 bytes";

// What objcopy -O ihex writes, with CR LF line ends: an extended linear
// address, two data records and the end of file.
const std::string IHEX = ":020000040800F2\r\n"
                         ":0400000001020304F2\r\n"
                         ":0400040005060708DA\r\n"
                         ":00000001FF\r\n";

// Lines that are not records, each between two good ones, so that none
// continues another's run.
const std::string NOT_RECORDS = HDR + ":10000000AA\n" + E2000 + "S4030000FC\n" + E2004 +
                                "S309000020GG01020304FF\n" + rec(3, 0x2008, "C0") + "S30900002\n" +
                                rec(3, 0x2009, "C1") + "S103\n" + rec(3, 0x200A, "C2") +
                                rec(3, 0x200B, "C3", 1) + S7;

// What a compiler's ELF output looks like line by line: binary, with
// blank lines between.
constexpr char ELF_START[] = "\x7F"
                             "ELF\x02\x01\x01\x00junk\n\n\x00\x01\x02\n\nmore junk\n\n\n";
const std::string ELF = std::string(ELF_START, sizeof ELF_START - 1) + std::string(50, 'x') + "\n";

// A checksum one off on two records that follow each other, and on one more.
std::string with_checksum(std::string line, const char* checksum)
{
    // The line must end in two checksum digits and a single LF, so the digits start three
    // characters from the end; a line with CR LF would have its last digit and its CR replaced
    // instead. The checksum given should be two characters, or the record's length changes too.
    // The line is taken by value, so shared pieces such as E2000 stay as they are.
    return line.replace(line.size() - 3, 2, checksum);
}
const std::string CHECKSUMS = HDR + with_checksum(E2000, "4D") + with_checksum(E2004, "00") +
                              rec(3, 0x2008, "C0") + rec(3, 0x2009, "C1") +
                              with_checksum(rec(3, 0x200A, "C2"), "22") + S7;

// More lines of one problem than are shown one by one: `count` (51 to
// 127) records with a wrong checksum, each after a good one.
std::string many_checksums(unsigned count = 60)
{
    std::string text = HDR;
    // The good record at an even address stands before the wrong one at the odd address after it,
    // so that two wrong lines never follow each other and the report cannot fold them into a run.
    // The addresses rise by one without a gap, which leaves a single range, and the one data byte
    // is 00, so that it adds nothing to the checksum.
    for (unsigned i = 0; i < count; ++i)
        text += rec(3, 0x4000 + 2 * i, "00") + with_checksum(rec(3, 0x4001 + 2 * i, "00"), "00");
    return text + S7;
}
std::string many_checksums_listing(unsigned count = 60)
{
    // Holds the expected problem lines in the order of the file: first the 50 that are shown one
    // by one, then one that sums up the rest. The count must be above 50, or there is nothing to
    // sum up and the subtraction below gives no useful number.
    std::vector<std::string> problems;
    for (unsigned i = 0; i < 50; ++i) {
        // Room for two hex digits and the terminator; the mask in the next statement keeps the
        // value to two digits.
        char computed[8];
        // An S-record checksum is the complement of the low byte of the sum of byte count, address
        // and data. Here the byte count is 6 and the address bytes other than zero are 40 and 1 +
        // 2i, the data byte being 00. For i = 0 the sum is 47 and the checksum B8; for i = 49 it
        // is A9 and the checksum 56. Without the mask the complement would have eight digits.
        std::snprintf(computed, sizeof computed, "%02X", ~(6 + 0x40 + 1 + 2 * i) & 0xFF);
        problems.push_back("m.srec:" + std::to_string(3 + 2 * i) + ": checksum: checksum 00, computed " +
                           computed);
    }
    // What is left after the 50 shown: 10 for the default of 60, and 1 for the row with 51, which
    // is the smallest count that needs a summary.
    const unsigned more = count - 50;
    const std::string last = std::to_string(2 * count + 1);
    // The first line not shown singly is 3 + 2 * 50 = 103. With 60 records the entry reads
    // m.srec:103-121 and 10 more lines; with 51 the first and last line are the same, so the
    // report gives one line number and the singular.
    problems.push_back("m.srec:103" + (more > 1 ? "-" + last : "") + ": checksum: " + std::to_string(more) +
                       (more > 1 ? " more lines" : " more line") + " like this, not shown one by one");
    // The longest row is two addresses of 8 digits, a dash, a blank, ten columns and the word, 34
    // characters, so 48 leave room to spare.
    char range[48];
    // Each pass writes two bytes side by side, so the range holds 2 * count bytes from 4000 on:
    // for 60 that is 00004000-00004077 with 120 bytes. The records with a wrong checksum are
    // counted in it like the others.
    std::snprintf(range, sizeof range, "00004000-%08X %10u bytes", 0x4000 + 2 * count - 1, 2 * count);
    // One text for two numbers: with one data byte to a record, the bytes of the join and its data
    // records are equal. Another record size in many_checksums would need them apart.
    const std::string bytes = std::to_string(2 * count);
    // The lines are the data records and two more, the header and the S7; the S7 is the last line,
    // so the same number is given again as the line of the stop. The input is alone in the join,
    // which is why its range is the join's range as well.
    return listing({small("m.srec", std::to_string(2 * count + 2), "1 S0, " + bytes + " S3", {range},
                          std::to_string(2 * count + 2))},
                   {range}, bytes, bytes, problems, {});
}

// A line of IO_BLOCK_SIZE - 10 characters and its LF, so that the record
// after it crosses the edge of the first read block.
const std::string FILLER = std::string(ASSUMED_BLOCK - HDR.size() - 11, '*') + "\n";
// A line far longer than any record, beginning like one.
const std::string HUGE_LINE = "S3FF" + std::string(300000, '0') + "\n";

// The clean join as one JSON document.
const std::string CLEAN_JSON = R"({
  "schema_version": 2,
  "inputs": [
    {
      "name": "boot.srec",
      "lines": 4,
      "header": "bootloader.srec",
      "first_line": "kept",
      "ranges": [
        {"first": 134217728, "last": 134217759, "bytes": 32}
      ],
      "records": {"S0": 1, "S1": 0, "S2": 0, "S3": 2, "S4": 0, "S5": 0, "S6": 0, "S7": 0, "S8": 0, "S9": 0},
      "stop": {"line": 4, "start_address": 134217728},
      "after_stop": {"lines": 0, "data_records": 0, "bytes": 0},
      "error": null
    },
    {
      "name": "app.srec",
      "lines": 7,
      "header": "application.srec",
      "first_line": "header",
      "ranges": [
        {"first": 134234112, "last": 134234178, "bytes": 67}
      ],
      "records": {"S0": 0, "S1": 0, "S2": 0, "S3": 5, "S4": 0, "S5": 0, "S6": 0, "S7": 0, "S8": 0, "S9": 0},
      "stop": {"line": 7, "start_address": 134234112},
      "after_stop": {"lines": 0, "data_records": 0, "bytes": 0},
      "error": null
    }
  ],
  "join": {
    "ranges": [
      {"first": 134217728, "last": 134217759, "bytes": 32},
      {"first": 134234112, "last": 134234178, "bytes": 67}
    ],
    "bytes": 99,
    "data_records": 7,
    "start_address": 0,
    "start_record": null
  },
  "problems": [],
  "notes": [
    {"file": "boot.srec", "line": 4, "last_line": 4, "kind": "start-address", "text": "start address 08000000 becomes 00000000 in the join"},
    {"file": "app.srec", "line": 7, "last_line": 7, "kind": "start-address", "text": "start address 08004000 becomes 00000000 in the join"}
  ]
}
)";

// CLEAN_JSON with a region for the bootloader and one that holds the
// application's first 32 bytes alone: the rest is outside, and the regions
// end the document.
std::string with_regions_json()
{
    std::string text = replace_all(
        CLEAN_JSON, "  \"problems\": [],\n",
        "  \"problems\": [\n    {\"file\": \"app.srec\", \"line\": 4, \"last_line\": 6, \"kind\": "
        "\"outside-region\", \"text\": \"35 bytes at 08004020-08004042 outside every region; nearest flash "
        "08004000-0800401F\"}\n  ],\n");
    // CLEAN_JSON ends in a line feed, a brace and a line feed; cutting those three characters
    // leaves the end of the notes, to which a comma, the new member and the closing brace are
    // added. The cut depends on that exact ending. In decimal, 134217728 is 08000000 and 134234112
    // is 08004000, so the first region ends one byte before the second begins.
    return text.substr(0, text.size() - 3) +
           ",\n  \"regions\": [\n"
           "    {\"name\": \"boot\", \"first\": 134217728, \"last\": 134234111, \"size\": 16384, \"used\": "
           "32, "
           "\"inputs\": [1]},\n"
           "    {\"name\": \"flash\", \"first\": 134234112, \"last\": 134234143, \"size\": 32, \"used\": 32, "
           "\"inputs\": [2]}\n  ]\n}\n";
}

// Seventeen inputs of one record each, side by side: one more than the
// first room for inputs.
std::vector<e2e_file> seventeen_inputs()
{
    // The inputs in the order in which they are joined. The rows that make growth fail expect the
    // message to name a117.srec, the seventeenth, so neither the number of files nor their order
    // can change without those rows.
    std::vector<e2e_file> files;
    // Counting from 1 gives the names a101.srec to a117.srec, equally long, with the number of the
    // input in the last two digits. The records of 4 bytes lie at 2004, 2008 and so on up to 2044,
    // so no two of them overlap and a problem in the join cannot be what ends the run.
    for (unsigned i = 1; i <= 17; ++i)
        files.push_back(
            {"a" + std::to_string(100 + i) + ".srec", HDR + rec(3, 0x2000 + 4 * i, "A1A2A3A4") + S7});
    // Built anew at each call with the same content, so that a row can ask once for the files and
    // once, through names_of, for the arguments and get a matching pair.
    return files;
}
// Turns files to be written into the arguments that name them.
std::vector<std::string> names_of(const std::vector<e2e_file>& files)
{
    // Names are copied out, so the list stays good after the temporary that the callers pass in is
    // gone.
    std::vector<std::string> names;
    // The order of the files is kept, since the order of the arguments decides which input is
    // first, whose header is kept and which input is the seventeenth.
    for (const e2e_file& f : files)
        names.push_back(f.name);
    // Only names come back; a caller that wants an option puts it in front itself, as the quiet
    // row does.
    return names;
}

// A name of 600 characters ("./" again and again before a.srec): its line
// "input 1: NAME" is longer than the listing's line buffer of 512 bytes.
const std::string NAME_600 = [] {
    // The name is made of many short parts because one file name of 600 characters cannot be
    // created on the usual Linux file systems, which stop at 255. A path through the current
    // directory again and again still opens a.srec, so the row writes one ordinary file and gives
    // it this long name.
    std::string name;
    // The 6 stands for the length of a.srec. Two characters are added at a time, so the length
    // stays even and the loop ends at exactly 594, after 297 additions.
    while (name.size() + 6 < 600)
        name += "./";
    // 594 and 6 characters make the 600 that the constant is named for.
    return name + "a.srec";
}();

// `count` S3 records of 16 bytes, `step` bytes apart, in an order that
// is neither rising nor falling (the k-th record is at place k * 7919 mod
// count): a file whose records wait and are sorted before they are added.
std::string records_out_of_order(unsigned count, unsigned step)
{
    // Two hex digits to a byte: 32 of them are the 16 data bytes of a record. The same data in
    // every record is enough, since the report tells where bytes lie and not what they are.
    const std::string data(32, '5');
    std::string text = HDR;
    // The product is taken in 64 bits before the remainder. Each place comes up exactly once only
    // while count shares no factor with 7919, a prime; with a shared factor some addresses would
    // be written twice and others left empty. For 5000 records 16 bytes apart, the first three
    // places are 0, 2919 and 838, so the addresses jump up to B670 and back down.
    for (unsigned k = 0; k < count; ++k)
        text += rec(3, step * static_cast<unsigned>(k * 7919ULL % count), data);
    // The last of count + 2 lines, with start address 00000000, so that the expected listing needs
    // no note.
    return text + S7;
}
// Its listing, as "name.srec": one range when the records touch, else one
// a record.
std::string records_out_of_order_listing(const std::string& name, unsigned count, unsigned step)
{
    // The expected rows rise by address whatever the order in the file, as the report sorts the
    // waiting records before it shows their ranges.
    std::vector<std::string> ranges;
    // Reused for each row: its text is copied into the list before the next one is written.
    char row[48];
    // A step of 16 is the size of a record, so the records touch and one row is left; a wider step
    // leaves a gap after each record, and the rows are as many as the records. A step below 16
    // would make records overlap, which this listing does not describe.
    for (unsigned k = 0; k < (step == 16 ? 1 : count); ++k) {
        // A joined range holds the bytes of all the records; one that stands alone holds the 16 of
        // its own.
        const unsigned bytes = step == 16 ? 16 * count : 16;
        // For 5000 records that touch, the only row is 00000000-0001387F with 80000 bytes. For
        // records 32 bytes apart the second row, k = 1, is 00000020-0000002F with 16 bytes. The
        // last address is inclusive, hence the 1 taken off.
        std::snprintf(row, sizeof row, "%08X-%08X %10u bytes", k * step, k * step + bytes - 1, bytes);
        ranges.push_back(row);
    }
    // The header and the S7 are the two lines that are not data records; the number is also the
    // line of the S7, because it comes last.
    const std::string lines = std::to_string(count + 2);
    // The input is alone, so its ranges are the join's. There are no problems and no notes:
    // records out of order are no fault as long as no address is written twice.
    return listing({small(name, lines, "1 S0, " + std::to_string(count) + " S3", ranges, lines)}, ranges,
                   std::to_string(16 * count), std::to_string(count), {}, {});
}

// The document of an input whose read failed.
const std::string READ_ERROR_JSON = R"({
  "schema_version": 2,
  "inputs": [
    {
      "name": "/proc/self/mem",
      "lines": 0,
      "header": null,
      "first_line": "none",
      "ranges": [],
      "records": {"S0": 0, "S1": 0, "S2": 0, "S3": 0, "S4": 0, "S5": 0, "S6": 0, "S7": 0, "S8": 0, "S9": 0},
      "stop": null,
      "after_stop": {"lines": 0, "data_records": 0, "bytes": 0},
      "error": "Input/output error"
    }
  ],
  "join": {
    "ranges": [],
    "bytes": 0,
    "data_records": 0,
    "start_address": 0,
    "start_record": null
  },
  "problems": [],
  "notes": []
}
)";

// The table of whole runs, one row to a join or command line. Rows give the complete expected
// text, so a changed message of the program has to be changed in each row that carries it, and
// again in tool_rows, which quotes the same messages as plain text. The pieces used in the rows
// are defined above in this file or in spliceinfo_files.h and must be built before the first call.
const std::vector<e2e_case>& cases()
{
    // Built once, at the first call. The initialisers name their members, and C++ wants those
    // names in the order in which e2e_case declares them, so a new member of a row goes into its
    // declared place and not at the end. Members ending in _win give what the Windows build prints
    // or returns where it differs. failing_malloc names one exact request size, 4096 * 12 = 49152
    // bytes, and failing_growth = 1 makes the first growth of an array fail.
    static const std::vector<e2e_case> table = {
        // Joins that are sound.
        {.name = "examples_join_cleanly",
         .args = {"boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 0,
         .out = CLEAN_JOIN},
        {.name = "one_finished_file",
         .args = {"boot.srec"},
         .given = {{"boot.srec", BOOT}},
         .status = 0,
         .out = listing({BOOT_SHOWN}, {"08000000-0800001F         32 bytes"}, "32", "2", {}, {BOOT_START})},
        // What a loader that stops at the S9 reads is every byte.
        {.name = "one_s19_file",
         .args = {"boot.s19"},
         .given = {{"boot.s19", HDR + D1000 + D1004 + S9}},
         .status = 0,
         .out = listing(
             {small("boot.s19", "4", "1 S0, 2 S1, 1 S9", {"00001000-00001007          8 bytes"}, "")},
             {"00001000-00001007          8 bytes"}, "8", "2", {},
             {"boot.s19:2: narrow-data: S1/S2 data (2/0 records) ends with splicer's S7, meant for S3",
              "boot.s19:4: termination-at-end: S9 (start 1000) with no data record after it in the join: "
              "the first termination record, so the join starts at 00001000",
              "boot.s19:4: no-stop: no S7 line: copied to its end"},
             "00001000, the S9 record at boot.s19:4")},
        // A loader starts where the joined file's first termination record
        // says: an S9 that splicer copies comes before splicer's S7.
        {.name = "s19_file_starts_at_its_s9",
         .args = {"hc11-boot.s19"},
         .given = {{"hc11-boot.s19", HDR + rec(1, 0xE000, "01020304") + "S903E0001C\n"}},
         .status = 0,
         .out = listing(
             {small("hc11-boot.s19", "3", "1 S0, 1 S1, 1 S9", {RE000_4}, "")}, {RE000_4}, "4", "1", {},
             {"hc11-boot.s19:2: narrow-data: S1/S2 data (1/0 records) ends with splicer's S7, meant "
              "for S3",
              "hc11-boot.s19:3: termination-at-end: S9 (start E000) with no data record after it in "
              "the join: the first termination record, so the join starts at 0000E000",
              "hc11-boot.s19:3: no-stop: no S7 line: copied to its end"},
             "0000E000, the S9 record at hc11-boot.s19:3")},
        // An S3 input's S9, the join's first entry, ends it as well.
        {.name = "s3_file_ends_in_s9",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S9}},
         .status = 0,
         .out = listing(
             {small("a.srec", "3", "1 S0, 1 S3, 1 S9", {R2000_4}, "")}, {R2000_4}, "4", "1", {},
             {"a.srec:3: termination-at-end: S9 (start 1000) with no data record after it in the join: "
              "the first termination record, so the join starts at 00001000",
              "a.srec:3: no-stop: no S7 line: copied to its end"},
             "00001000, the S9 record at a.srec:3")},
        // A section that objcopy found empty: a header and the ELF's entry
        // as an S9, which every input's S7 start gives way to.
        {.name = "empty_section_file_gives_the_start",
         .args = {"boot.srec", "app.srec", "arm-cfg-empty.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}, {"arm-cfg-empty.srec", CFG_EMPTY}},
         .status = 0,
         .out = listing(
             {BOOT_SHOWN,
              APP_SHOWN,
              {.name = "arm-cfg-empty.srec",
               .lines = "2",
               .header = "\"arm-cfg-empty.srec\"",
               .first_line = "dropped: S0 header",
               .records = "1 S9"}},
             {"08000000-0800001F         32 bytes", "08004000-08004042         67 bytes"}, "99", "7", {},
             {"boot.srec:4: start-address: start address 08000000 becomes 0000FC00 in the join, from "
              "the S9 record at arm-cfg-empty.srec:2",
              "app.srec:7: start-address: start address 08004000 becomes 0000FC00 in the join, from "
              "the S9 record at arm-cfg-empty.srec:2",
              "arm-cfg-empty.srec:2: termination-at-end: S9 (start FC00) with no data record after it "
              "in the join: the first termination record, so the join starts at 0000FC00",
              "arm-cfg-empty.srec:2: no-stop: no S7 line: copied to its end"},
             "0000FC00, the S9 record at arm-cfg-empty.srec:2")},
        {.name = "lf_line_ends_same_picture",
         .args = {"boot.srec", "app.srec"},
         .given = {{"boot.srec", replace_all(BOOT, "\r\n", "\n")},
                   {"app.srec", replace_all(APP, "\r\n", "\n")}},
         .status = 0,
         .out = CLEAN_JOIN},
        {.name = "count_record_that_is_right",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + E2004 + rec(5, 2, "") + S7}},
         .status = 0,
         .out = listing({small("a.srec", "5", "1 S0, 2 S3, 1 S5", {R2000_8}, "5")}, {R2000_8}, "8", "2", {},
                        {})},
        // Each problem.
        {.name = "s1_bootloader_ends_in_s9",
         .args = {"boot.s19", "app.srec"},
         .given = {{"boot.s19", HDR + D1000 + D1004 + S9}, {"app.srec", HDR + E2000 + E2004 + S7}},
         .status = 1,
         .out = listing(
             {small("boot.s19", "4", "1 S0, 2 S1, 1 S9", {"00001000-00001007          8 bytes"}, ""),
              later(small("app.srec", "4", "2 S3", {R2000_8}, "4"))},
             {"00001000-00001007          8 bytes", R2000_8}, "16", "4",
             {"boot.s19:4: termination-inside: S9 (start 1000) in the join: a loader stops here, "
              "before 2 data records (8 bytes)"},
             {"boot.s19:2: narrow-data: S1/S2 data (2/0 records) ends with splicer's S7, meant for S3",
              "boot.s19:4: no-stop: no S7 line: copied to its end",
              "app.srec:4: start-address: start address 00000000 becomes 00001000 in the join, from the S9 "
              "record at boot.s19:4"},
             "00001000, the S9 record at boot.s19:4")},
        {.name = "overlap_across_files",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + E2004 + S7}, {"b.srec", HDR + rec(3, 0x2002, "C1C2C3C4") + S7}},
         .status = 1,
         .out = listing({small("a.srec", "4", "1 S0, 2 S3", {R2000_8}, "4"),
                         later(small("b.srec", "3", "1 S3", {"00002002-00002005          4 bytes"}, "3"))},
                        {R2000_8}, "8", "3",
                        {"b.srec:2: overlap: 00002002-00002005 (4 bytes) also written by a.srec:2-3"}, {})},
        {.name = "overlap_run_is_one_line",
         .args = {"a.s19", "b.s19"},
         .given = {{"a.s19", HDR + D1000 + D1004 + D1008 + S7}, {"b.s19", HDR + D1000 + D1004 + D1008 + S7}},
         .status = 1,
         .out = listing(
             {small("a.s19", "5", "1 S0, 3 S1", {"00001000-0000100B         12 bytes"}, "5"),
              later(small("b.s19", "5", "3 S1", {"00001000-0000100B         12 bytes"}, "5"))},
             {"00001000-0000100B         12 bytes"}, "12", "6",
             {"b.s19:2-4: overlap: 00001000-0000100B (12 bytes) also written by a.s19:2-4"},
             {"a.s19:2: narrow-data: S1/S2 data (3/0 records) ends with splicer's S7, meant for S3",
              "b.s19:2: narrow-data: S1/S2 data (3/0 records) ends with splicer's S7, meant for S3"})},
        {.name = "overlap_inside_one_file",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + E2004 + E2000 + S7}},
         .status = 1,
         .out = listing({small("a.srec", "5", "1 S0, 3 S3", {R2000_8}, "5")}, {R2000_8}, "8", "3",
                        {"a.srec:4: overlap: 00002000-00002003 (4 bytes) also written by a.srec:2"}, {})},
        {.name = "not_a_record",
         .args = {"bad.srec"},
         .given = {{"bad.srec", NOT_RECORDS}},
         .status = 1,
         .out = listing({small("bad.srec", "13", "1 S0, 5 S3", {"00002000-0000200A         11 bytes"}, "13")},
                        {"00002000-0000200A         11 bytes"}, "11", "5",
                        {"bad.srec:2: not-a-record: does not begin with S and a type digit",
                         "bad.srec:4: not-a-record: S4 is not a record type",
                         "bad.srec:6: not-a-record: character 11 is not a hex digit",
                         "bad.srec:8: not-a-record: an odd number of hex digits",
                         "bad.srec:10: not-a-record: too short for S1: 0 bytes after the byte count",
                         "bad.srec:12: not-a-record: byte count 07 (7) but 6 bytes follow"},
                        {})},
        // Intel HEX is named once an input, with how to convert it.
        {.name = "intel_hex_is_named",
         .args = {"boot.srec", "app.hex"},
         .given = {{"boot.srec", HDR + E2000 + S7}, {"app.hex", IHEX}},
         .status = 1,
         .out =
             listing(
                 {small("boot.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                  {.name = "app.hex",
                   .lines = "4",
                   .first_line = "dropped: neither an S0 header nor a data record"}},
                 {R2000_4}, "4", "1",
                 {"app.hex:2: not-a-record: Intel HEX, not S-records: 3 lines of this input are Intel HEX "
                  "records; convert it with objcopy -I ihex -O srec --srec-forceS3 IN OUT or srec_cat IN "
                  "-intel -o OUT -address-length=4"},
                 {"app.hex:1: first-line-other: first line, dropped unread, is no S0 header or data record",
                  "app.hex:4: no-stop: no S7 line: copied to its end"})},
        // Other lines that are no records keep their texts and runs; a line
        // that only begins with ":" is no Intel HEX record.
        {.name = "intel_hex_among_other_lines",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + ":0400000001020304F2\n" + "junk\n" + "more junk\n" + ":10000000AA\n" +
                                  E2000 + ":00000001FF\n" + S7}},
         .status = 1,
         .out =
             listing({small("a.srec", "8", "1 S0, 1 S3", {R2000_4}, "8")}, {R2000_4}, "4", "1",
                     {"a.srec:2: not-a-record: Intel HEX, not S-records: 2 lines of this input are Intel HEX "
                      "records; convert it with objcopy -I ihex -O srec --srec-forceS3 IN OUT or srec_cat IN "
                      "-intel -o OUT -address-length=4",
                      "a.srec:3-5: not-a-record: does not begin with S and a type digit (first of 3 lines)"},
                     {})},
        {.name = "one_intel_hex_line",
         .args = {"a.hex"},
         .given = {{"a.hex", ":00000001FF\n"}},
         .status = 1,
         .out =
             listing({{.name = "a.hex", .lines = "1"}}, {}, "0", "0",
                     {"a.hex:1: not-a-record: Intel HEX, not S-records: 1 line of this input is an Intel HEX "
                      "record; convert it with objcopy -I ihex -O srec --srec-forceS3 IN OUT or srec_cat IN "
                      "-intel -o OUT -address-length=4"},
                     {"a.hex:1: no-stop: no S7 line: copied to its end"})},
        {.name = "elf_by_mistake_gives_few_lines",
         .args = {"boot.srec", "prog.elf"},
         .given = {{"boot.srec", HDR + E2000 + S7}, {"prog.elf", ELF}},
         .status = 1,
         .out =
             listing(
                 {small("boot.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                  {.name = "prog.elf",
                   .lines = "8",
                   .first_line = "dropped: neither an S0 header nor a data record"}},
                 {R2000_4}, "4", "1",
                 {"prog.elf:3-8: not-a-record: does not begin with S and a type digit (first of 3 lines)"},
                 {"prog.elf:1: first-line-other: first line, dropped unread, is no S0 header or data record",
                  "prog.elf:2: blank-line: blank line, copied into the join",
                  "prog.elf:8: no-stop: no S7 line: copied to its end"})},
        {.name = "checksum",
         .args = {"c.srec"},
         .given = {{"c.srec", CHECKSUMS}},
         .status = 1,
         .out = listing({small("c.srec", "7", "1 S0, 5 S3", {"00002000-0000200A         11 bytes"}, "7")},
                        {"00002000-0000200A         11 bytes"}, "11", "5",
                        {"c.srec:2-3: checksum: checksum 4D, computed 4C (first of 2 lines)",
                         "c.srec:6: checksum: checksum 22, computed 0D"},
                        {})},
        {.name = "a_long_run_of_one_problem_is_summed_up",
         .args = {"m.srec"},
         .given = {{"m.srec", many_checksums()}},
         .status = 1,
         .out = many_checksums_listing()},
        // A count record counts the data records before it in the join,
        // its whole field read, however wide.
        {.name = "count_records_against_the_records_before_them",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + rec(5, 2, "") + E2000 + E2004 + rec(5, 0, "0002") + rec(6, 2, "") + S7},
                   {"b.srec", HDR + rec(3, 0x3000, "01") + rec(5, 1, "") + S7}},
         .status = 1,
         .out =
             listing({small("a.srec", "7", "1 S0, 2 S3, 2 S5, 1 S6", {R2000_8}, "7"),
                      later(small("b.srec", "4", "1 S3, 1 S5", {"00003000-00003000          1 byte"}, "4"))},
                     {R2000_8, "00003000-00003000          1 byte"}, "9", "3",
                     {"a.srec:2: count-record: S5 counts 2; 0 data records stand before it in the join",
                      "b.srec:3: count-record: S5 counts 1; 3 data records stand before it in the join"},
                     {})},
        {.name = "first_line_data",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}, {"b.srec", E2004 + rec(3, 0x2008, "C0") + S7}},
         .status = 1,
         .out =
             listing({small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                      {.name = "b.srec",
                       .lines = "3",
                       .first_line = "dropped: S3 data record at 00002004, 4 bytes",
                       .records = "1 S3",
                       .ranges = {"00002008-00002008          1 byte"},
                       .stop = "line 3, S7 start address 00000000"}},
                     {R2000_4, "00002008-00002008          1 byte"}, "5", "2",
                     {"b.srec:1: first-line-data: dropped by splicer: S3 data record at 00002004, 4 bytes; "
                      "no S0 header"},
                     {})},
        {.name = "data_after_stop",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7_START + E2004 + "junk\n" + rec(3, 0x2008, "C0") + S7}},
         .status = 1,
         .out = listing(
             {{.name = "a.srec",
               .lines = "7",
               .header = "\"HDR\"",
               .records = "1 S0, 1 S3",
               .ranges = {R2000_4},
               .stop = "line 3, S7 start address 00002000",
               .after = "4 lines left out, 2 data records, 5 bytes"}},
             {R2000_4},
             "4", "1",
             {"a.srec:4: data-after-stop: 2 data records (5 bytes) after the S7 on line 3 are left out"},
             {"a.srec:3: start-address: start address 00002000 becomes 00000000 in the join"})},
        // Past the top of its width an S1 or S2 record's bytes lie at their
        // linear addresses, where they can overlap others; past FFFFFFFF
        // an S3 record's are left out.
        {.name = "address_wrap",
         .args = {"a.s19"},
         .given = {{"a.s19", HDR + rec(1, 0xFFFE, "01020304") + rec(3, 0x10000, "05") +
                                 rec(2, 0xFFFFFF, "0102") + rec(3, 0xFFFFFFFE, "010203") + rec(1, 0, "AA") +
                                 S9}},
         .status = 1,
         .out = listing(
             {small("a.s19", "7", "1 S0, 2 S1, 1 S2, 2 S3, 1 S9",
                    {"00000000-00000000          1 byte", "0000FFFE-00010001          4 bytes",
                     "00FFFFFF-01000000          2 bytes", "FFFFFFFE-FFFFFFFF          2 bytes"},
                    "")},
             {"00000000-00000000          1 byte", "0000FFFE-00010001          4 bytes",
              "00FFFFFF-01000000          2 bytes", "FFFFFFFE-FFFFFFFF          2 bytes"},
             "9", "5",
             {"a.s19:2: address-wrap: S1 at FFFE with 4 bytes runs past FFFF; counted at 0000FFFE-00010001",
              "a.s19:3: overlap: 00010000-00010000 (1 byte) also written by a.s19:2",
              "a.s19:4: address-wrap: S2 at FFFFFF with 2 bytes runs past FFFFFF; counted at "
              "00FFFFFF-01000000",
              "a.s19:5: address-wrap: S3 at FFFFFFFE with 3 bytes runs past FFFFFFFF; 1 byte past it left "
              "out"},
             {"a.s19:2: narrow-data: S1/S2 data (2/1 records) ends with splicer's S7, meant for S3",
              "a.s19:7: termination-at-end: S9 (start 1000) with no data record after it in the join: the "
              "first termination record, so the join starts at 00001000",
              "a.s19:7: no-stop: no S7 line: copied to its end"},
             "00001000, the S9 record at a.s19:7")},
        // A line of blanks and tabs is no record to a loader.
        {.name = "blanks_and_tabs_are_no_record",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + " \t \n" + S7}},
         .status = 1,
         .out = listing({small("a.srec", "4", "1 S0, 1 S3", {R2000_4}, "4")}, {R2000_4}, "4", "1",
                        {"a.srec:3: not-a-record: does not begin with S and a type digit"}, {})},
        // A file with CR line ends is one line: as the first input it is no
        // record; as a later one splicer drops it whole, every record in it.
        {.name = "first_input_with_cr_line_ends",
         .args = {"a.srec"},
         .given = {{"a.srec", replace_all(HDR + E2000 + S7, "\n", "\r")}},
         .status = 1,
         .out = listing({{.name = "a.srec", .lines = "1"}}, {}, "0", "0",
                        {"a.srec:1: not-a-record: character 17 is not a hex digit"},
                        {"a.srec:1: no-stop: no S7 line: copied to its end"})},
        {.name = "later_input_with_cr_line_ends",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + S7},
                   {"b.srec", replace_all(HDR + E2004 + rec(3, 0x2008, "C0") + S7, "\n", "\r")}},
         .status = 1,
         .out =
             listing({small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                      later(small("b.srec", "1", "none", {}, ""),
                            "dropped: S0 header, then after a CR 2 data records, 5 bytes")},
                     {R2000_4}, "4", "1",
                     {"b.srec:1: first-line-data: dropped by splicer: the first line runs on past a CR and "
                      "holds 2 data records (5 bytes), lost with it"},
                     {})},
        // The notes, none of them a problem.
        {.name = "notes",
         .args = {"a.srec", "empty.srec", "b.srec", "c.srec", "one.srec"},
         .given = {{"a.srec", HDR + E2000 + "\n\r\n" + HDR + E2004 + S7},
                   {"empty.srec", ""},
                   {"b.srec", "\n" + rec(3, 0x3000, "01") + S7},
                   {"c.srec", S7 + rec(3, 0x3001, "02") + S7},
                   {"one.srec", HDR}},
         .status = 0,
         .out = listing(
             {small("a.srec", "7", "2 S0, 2 S3", {R2000_8}, "7"),
              {.name = "empty.srec", .lines = "0", .first_line = "none: empty input"},
              {.name = "b.srec",
               .lines = "3",
               .first_line = "dropped: blank line",
               .records = "1 S3",
               .ranges = {"00003000-00003000          1 byte"},
               .stop = "line 3, S7 start address 00000000"},
              {.name = "c.srec",
               .lines = "3",
               .first_line = "dropped: neither an S0 header nor a data record",
               .records = "1 S3",
               .ranges = {"00003001-00003001          1 byte"},
               .stop = "line 3, S7 start address 00000000"},
              later(small("one.srec", "1", "none", {}, ""))},
             {R2000_8, "00003000-00003001          2 bytes"}, "10", "4", {},
             {"a.srec:3-4: blank-line: blank line, copied into the join (first of 2 lines)",
              "a.srec:5: header-inside: S0 header copied into the middle of the join",
              "empty.srec:0: empty-input: empty input, nothing copied",
              "b.srec:1: first-line-other: first line is blank, dropped: no S0 header",
              "c.srec:1: first-line-other: first line is an S7 line, dropped unread: copying goes on"})},
        // Records out of order wait and go in sorted by address.
        {.name = "three_records_out_of_order",
         .args = {"three.srec"},
         .given = {{"three.srec", HDR + rec(3, 0x20, std::string(32, '1')) +
                                      rec(3, 0x00, std::string(32, '2')) +
                                      rec(3, 0x10, std::string(32, '3')) + S7}},
         .status = 0,
         .out = listing({small("three.srec", "5", "1 S0, 3 S3", {"00000000-0000002F         48 bytes"}, "5")},
                        {"00000000-0000002F         48 bytes"}, "48", "3", {}, {})},
        {.name = "twenty_thousand_records_apart_out_of_order",
         .args = {"apart.srec"},
         .given = {{"apart.srec", records_out_of_order(20000, 32)}},
         .status = 0,
         .out = records_out_of_order_listing("apart.srec", 20000, 32)},
        // No room for the sort's copy of the first 4096 records waiting
        // (4096 of 12 bytes): they are sorted where they are.
        {.name = "records_out_of_order_without_room_for_the_sort",
         .args = {"one.srec"},
         .given = {{"one.srec", records_out_of_order(5000, 16)}},
         .status = 0,
         .out = records_out_of_order_listing("one.srec", 5000, 16),
         .failing_malloc = 4096 * 12},
        // Lines as splicer reads them.
        {.name = "record_across_the_block_edge_and_a_huge_line",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + FILLER + E2000 + HUGE_LINE + E2004 + S7}},
         .status = 1,
         .out = listing({small("a.srec", "6", "1 S0, 2 S3", {R2000_8}, "6")}, {R2000_8}, "8", "2",
                        {"a.srec:2: not-a-record: does not begin with S and a type digit",
                         "a.srec:4: not-a-record: byte count FF (255) but 150000 bytes follow"},
                        {})},
        // A last line without a line end: splicer adds an LF after it, so
        // its CR is part of the line end, unless the lines before ended in
        // CR LF, when splicer adds CR LF (on Windows the text stream
        // writes that for every LF).
        {.name = "last_line_cr_without_lf",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + replace_all(E2004, "\n", "\r")},
                   {"b.srec",
                    replace_all(HDR, "\n", "\r\n") + replace_all(rec(3, 0x3000, "01"), "\n", "\r")}},
         .status = 1,
         .out = listing(
             {small("a.srec", "3", "1 S0, 2 S3", {R2000_8}, ""), later(small("b.srec", "2", "none", {}, ""))},
             {R2000_8}, "8", "2", {"b.srec:2: not-a-record: character 17 is not a hex digit"},
             {"a.srec:3: no-stop: no S7 line: copied to its end",
              "b.srec:2: no-stop: no S7 line: copied to its end"}),
         .out_win = with_crlf(listing(
             {small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, ""), later(small("b.srec", "2", "none", {}, ""))},
             {R2000_4}, "4", "1",
             {"a.srec:3: not-a-record: character 23 is not a hex digit",
              "b.srec:2: not-a-record: character 17 is not a hex digit"},
             {"a.srec:3: no-stop: no S7 line: copied to its end",
              "b.srec:2: no-stop: no S7 line: copied to its end"}))},
        // On Windows a Ctrl-Z ends the input, for splicer as for spliceinfo.
        {.name = "ctrl_z",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + "\x1A" + E2004 + S7}},
         .status = 1,
         .out = listing({small("a.srec", "4", "1 S0, 1 S3", {R2000_4}, "4")}, {R2000_4}, "4", "1",
                        {"a.srec:3: not-a-record: does not begin with S and a type digit"}, {}),
         .status_win = 0,
         .out_win = with_crlf(listing({small("a.srec", "2", "1 S0, 1 S3", {R2000_4}, "")}, {R2000_4}, "4",
                                      "1", {}, {"a.srec:2: no-stop: no S7 line: copied to its end"}))},
        {.name = "json_document",
         .args = {"--json", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 0,
         .out = CLEAN_JSON},
        // Standard input, and the command line.
        {.name = "standard_input_without_a_name",
         .args = {},
         .input = HDR + E2000 + E2004 + S7,
         .status = 0,
         .out = listing({small("standard input", "4", "1 S0, 2 S3", {R2000_8}, "4")}, {R2000_8}, "8", "2", {},
                        {})},
        {.name = "standard_input_named_by_a_hyphen",
         .args = {"a.srec", "-"},
         .input = HDR + E2004 + S7,
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 0,
         .out = listing(
             {small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
              later(small("standard input", "3", "1 S3", {"00002004-00002007          4 bytes"}, "3"))},
             {R2000_8}, "8", "2", {}, {}),
         .stdin_pipe = true},
        {.name = "double_hyphen_ends_the_options",
         .args = {"--", "--json"},
         .given = {{"--json", HDR + E2000 + S7}},
         .status = 0,
         .out = listing({small("--json", "3", "1 S0, 1 S3", {R2000_4}, "3")}, {R2000_4}, "4", "1", {}, {})},
        // Quiet: the problem lines alone, as the listing has them; nothing
        // for a sound join, notes or not; an input not read is told on
        // standard error only.
        {.name = "quiet_clean_join",
         .args = {"-q", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 0},
        {.name = "quiet_problems_without_the_notes",
         .args = {"--quiet", "boot.s19", "app.srec"},
         .given = {{"boot.s19", HDR + D1000 + D1004 + S9}, {"app.srec", HDR + E2000 + E2004 + S7}},
         .status = 1,
         .out = "boot.s19:4: termination-inside: S9 (start 1000) in the join: a loader stops here, before 2 "
                "data records (8 bytes)\n"},
        {.name = "quiet_overlap",
         .args = {"-q", "a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + E2004 + S7}, {"b.srec", HDR + rec(3, 0x2002, "C1C2C3C4") + S7}},
         .status = 1,
         .out = "b.srec:2: overlap: 00002002-00002005 (4 bytes) also written by a.srec:2-3\n"},
        {.name = "quiet_not_read",
         .args = {"-q", "missing.srec", "a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .err = "%P: missing.srec: No such file or directory\n"},
        {.name = "quiet_inputs_cannot_grow",
         .args =
             [] {
                 // The same seventeen inputs as in inputs_cannot_grow, so that the two rows differ
                 // in the option alone: there the listing says that a117.srec was not read, here
                 // standard output is expected to be empty and the message stands on standard
                 // error only.
                 std::vector<std::string> args = names_of(seventeen_inputs());
                 // In front of the names, because it is an option. It takes no place among the
                 // inputs, so a117.srec is still the seventeenth and the one that no room is left
                 // for.
                 args.insert(args.begin(), "-q");
                 // The lambda lets the row change the list before it becomes a member; an
                 // initialiser alone could not insert into what names_of returns.
                 return args;
             }(),
         .given = seventeen_inputs(),
         .status = 2,
         .err = "%P: a117.srec: Cannot allocate memory\n",
         .failing_growth = 1},
        {.name = "quiet_with_json",
         .args = {"-q", "--json", "a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .err = "%P: --quiet and --json cannot be used together\n" + USAGE},
        {.name = "unknown_option",
         .args = {"-x", "a.srec"},
         .status = 2,
         .err = "%P: unknown option '-x'\n" + USAGE},
        {.name = "help",
         .args = {"--help"},
         .status = 0,
         .out = USAGE + "Shows what splicer's join of the S-record inputs holds, keeps and drops,\n"
                        "and what is wrong with it, without writing anything. Give the inputs as\n"
                        "they would be given to splicer, without the output name.\n"
                        "  -q, --quiet  only the lines of the problems: nothing for a sound join\n"
                        "  --json       one JSON document instead of the listing\n"
                        "  --map        a picture of the join after the listing\n"
                        "  --region NAME=START:SIZE\n"
                        "               a memory region of the device (START in hex, SIZE in\n"
                        "               bytes, K or M): every byte of the join must lie in one;\n"
                        "               repeatable\n"
                        "  --help       this text\n"
                        "  --version    the version\n"
                        "Exit status: 0 nothing wrong, 1 a problem in the join, 2 the work could\n"
                        "not be done.\n"},
        // The help and the version go through the report's checked output:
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
        // Failures: named with the system's reason, later inputs still read.
        {.name = "missing_input_among_others",
         .args = {"missing.srec", "a.srec", "adir", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}, {"b.srec", HDR + E2004 + S7}},
         .status = 2,
         .out = listing(
             {{.name = "missing.srec", .not_read = true},
              at(later(small("a.srec", "3", "1 S3", {R2000_4}, "3")), 2),
              {.name = "adir", .not_read = true},
              at(later(small("b.srec", "3", "1 S3", {"00002004-00002007          4 bytes"}, "3")), 4)},
             {R2000_8}, "8", "2", {}, {}),
         .err = "%P: missing.srec: No such file or directory\n%P: adir: Is a directory\n",
         .setup = make_dir,
         .err_win = "%P: missing.srec: No such file or directory\r\n%P: adir: Permission denied\r\n"},
        // A directory given as input is closed again: under a limit of four
        // descriptors two directories leave room for the input after them.
        {.name = "directories_closed_again",
         .args = {"adir", "adir", "a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .out = listing({{.name = "adir", .not_read = true},
                         {.name = "adir", .not_read = true},
                         at(later(small("a.srec", "3", "1 S3", {R2000_4}, "3")), 3)},
                        {R2000_4}, "4", "1", {}, {}),
         .err = "%P: adir: Is a directory\n%P: adir: Is a directory\n",
         .setup = make_dir,
         .native_only = "Wine needs more descriptors than the limit leaves",
         .open_files_limit = 4},
        // When the room for one more input cannot be had, the memory message
        // for that input, and no verdict on a join not whole.
        {.name = "inputs_cannot_grow",
         .args = names_of(seventeen_inputs()),
         .given = seventeen_inputs(),
         .status = 2,
         .out = "a117.srec: not read\n",
         .err = "%P: a117.srec: Cannot allocate memory\n",
         .failing_growth = 1},
        {.name = "long_name",
         .args = {NAME_600},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 0,
         .out = listing({small(NAME_600, "3", "1 S0, 1 S3", {R2000_4}, "3")}, {R2000_4}, "4", "1", {}, {})},
        // Messages name the program as it was started.
        {.name = "program_name_as_typed",
         .args = {"missing.srec"},
         .status = 2,
         .out = listing({{.name = "missing.srec", .not_read = true}}, {}, "0", "0", {}, {}),
         .err = "./spliceinfo: missing.srec: No such file or directory\n",
         .argv0 = "./spliceinfo",
         .err_win = "%P: missing.srec: No such file or directory\r\n",
         .argv0_win = "%D\\spliceinfo"},
        {.name = "program_name_without_arguments",
         .input = HDR + E2000 + S7,
         .status = 2,
         .err = "./spliceinfo: standard output: No space left on device\n",
         .argv0 = "./spliceinfo",
         .stdout_to = "/dev/full",
         .err_win = "%P: standard output: No space left on device\r\n",
         .argv0_win = "%D\\spliceinfo"},
        {.name = "read_error",
         .args = {"/proc/self/mem"},
         .status = 2,
         .out = listing({{.name = "/proc/self/mem",
                          .lines = "0, then the read failed",
                          .first_line = "none: the read failed",
                          .stop = "none before the read failed"}},
                        {}, "0", "0", {}, {}),
         .err = "%P: /proc/self/mem: Input/output error\n",
         .err_win = "%P: /proc/self/mem: Invalid argument\r\n"},
        {.name = "read_error_json",
         .args = {"--json", "/proc/self/mem"},
         .status = 2,
         .out = READ_ERROR_JSON,
         .err = "%P: /proc/self/mem: Input/output error\n",
         .out_win = with_crlf(replace_all(READ_ERROR_JSON, "Input/output error", "Invalid argument")),
         .err_win = "%P: /proc/self/mem: Invalid argument\r\n"},
        {.name = "standard_output_cannot_be_written",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .err = "%P: standard output: No space left on device\n",
         .stdout_to = "/dev/full",
         .err_win = "%P: standard output: No space left on device\r\n"},
        // Standard descriptors closed at the start: no file the program
        // opens takes their number, and a closed standard output that is
        // written fails as it did.
        {.name = "closed_standard_output",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .expect = {{"a.srec", HDR + E2000 + S7}},
         .closed = "1"},
        {.name = "closed_standard_input_and_output",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7}},
         .status = 2,
         .err = "%P: standard output: Bad file descriptor\n",
         .expect = {{"a.srec", HDR + E2000 + S7}},
         .closed = "01"},
        // The record rules at their edges.
        {.name = "later_input_whose_first_line_is_s1_data",
         .args = {"a.srec", "b.s19"},
         .given = {{"a.srec", HDR + E2000 + S7}, {"b.s19", D1000 + D1004 + S7}},
         .status = 1,
         .out = listing(
             {small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
              {.name = "b.s19",
               .lines = "3",
               .first_line = "dropped: S1 data record at 00001000, 4 bytes",
               .records = "1 S1",
               .ranges = {"00001004-00001007          4 bytes"},
               .stop = "line 3, S7 start address 00000000"}},
             {"00001004-00001007          4 bytes", R2000_4}, "8", "2",
             {"b.s19:1: first-line-data: dropped by splicer: S1 data record at 1000, 4 bytes; "
              "no S0 header"},
             {"b.s19:2: narrow-data: S1/S2 data (1/0 records) ends with splicer's S7, meant for S3"})},
        // After the S7 line a header is left out too, but it is no data.
        {.name = "header_after_stop_is_no_data_record",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + S7 + HDR + D1008 + S7}},
         .status = 1,
         .out = listing(
             {{.name = "a.srec",
               .lines = "6",
               .header = "\"HDR\"",
               .records = "1 S0, 1 S3",
               .ranges = {R2000_4},
               .stop = "line 3, S7 start address 00000000",
               .after = "3 lines left out, 1 data records, 4 bytes"}},
             {R2000_4},
             "4", "1",
             {"a.srec:5: data-after-stop: 1 data record (4 bytes) after the S7 on line 3 is left out"}, {})},
        // An odd line whose last digit is F (the highest), a type digit
        // alone, with no byte count, and one with 2 bytes after it.
        {.name = "not_a_record_at_the_edges",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + E2000 + "S3090000F\n" + E2004 + "S1\n" + rec(3, 0x2008, "C0") +
                                  "S1030000\n" + rec(3, 0x2009, "C1") + S7}},
         .status = 1,
         .out = listing({small("a.srec", "9", "1 S0, 4 S3", {"00002000-00002009         10 bytes"}, "9")},
                        {"00002000-00002009         10 bytes"}, "10", "4",
                        {"a.srec:3: not-a-record: an odd number of hex digits",
                         "a.srec:5: not-a-record: too short for S1: 0 bytes after the byte count",
                         "a.srec:7: not-a-record: too short for S1: 2 bytes after the byte count"},
                        {})},
        // Records of 16, 16 and 8 bytes line after line: the line of each
        // byte is known, the shorter last one's too.
        {.name = "overlap_names_the_line_after_a_shorter_record",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + rec(3, 0x3000, std::string(32, '0')) +
                                  rec(3, 0x3010, std::string(32, '1')) +
                                  rec(3, 0x3020, std::string(16, '2')) + S7},
                   {"b.srec", HDR + rec(3, 0x3024, "C0") + rec(3, 0x3015, "C1") + S7}},
         .status = 1,
         .out = listing(
             {small("a.srec", "5", "1 S0, 3 S3", {"00003000-00003027         40 bytes"}, "5"),
              later(small("b.srec", "4", "2 S3",
                          {"00003015-00003015          1 byte", "00003024-00003024          1 byte"}, "4"))},
             {"00003000-00003027         40 bytes"}, "40", "5",
             {"b.srec:2: overlap: 00003024-00003024 (1 byte) also written by a.srec:4",
              "b.srec:3: overlap: 00003015-00003015 (1 byte) also written by a.srec:3"},
             {})},
        // Addresses 0 and 1 from two inputs, and a record over both: each
        // earlier byte is named, the one at the lowest address too.
        {.name = "overlap_at_address_0",
         .args = {"a.srec", "b.srec", "c.srec"},
         .given = {{"a.srec", HDR + rec(3, 0, "AA") + S7},
                   {"b.srec", HDR + rec(3, 1, "BB") + S7},
                   {"c.srec", HDR + rec(3, 0, "CCDD") + S7}},
         .status = 1,
         .out = listing({small("a.srec", "3", "1 S0, 1 S3", {"00000000-00000000          1 byte"}, "3"),
                         later(small("b.srec", "3", "1 S3", {"00000001-00000001          1 byte"}, "3")),
                         later(small("c.srec", "3", "1 S3", {"00000000-00000001          2 bytes"}, "3"))},
                        {"00000000-00000001          2 bytes"}, "2", "3",
                        {"c.srec:2: overlap: 00000000-00000000 (1 byte) also written by a.srec:2",
                         "c.srec:2: overlap: 00000001-00000001 (1 byte) also written by b.srec:2"},
                        {})},
        // The device's regions: an application linked for 08040000 on a part
        // with 256 KB of flash at 08000000, its first record across the end.
        {.name = "application_past_the_end_of_flash",
         .args = {"--region", "flash=0x08000000:256K", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP_PAST}},
         .status = 1,
         .out =
             listing({BOOT_SHOWN, APP_PAST_SHOWN},
                     {"08000000-0800001F         32 bytes", "0803FFF8-08040017         32 bytes"}, "64", "4",
                     {"app.srec:2-3: outside-region: 24 bytes at 08040000-08040017 outside every region; "
                      "nearest flash 08000000-0803FFFF"},
                     {BOOT_START, APP_PAST_START}) +
             "Memory region    Start       Used Size  Region Size  %age Used  Inputs\n"
             "          flash: 08000000         40 B       256 KB      0.01%  1,2\n"},
        // Quiet with regions: the problem line alone, no region table.
        {.name = "quiet_application_past_the_end_of_flash",
         .args = {"-q", "--region", "flash=0x08000000:256K", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP_PAST}},
         .status = 1,
         .out = "app.srec:2-3: outside-region: 24 bytes at 08040000-08040017 outside every region; "
                "nearest flash 08000000-0803FFFF\n"},
        {.name = "quiet_inside_the_regions",
         .args = {"-q", "--region", "flash=0x08000000:256K", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 0},
        // Two regions given out of order, each input in its own; a region
        // no input writes.
        {.name = "two_regions",
         .args = {"--region", "flash=08004000:240K", "--region=boot=0x8000000:0x4000", "--region",
                  "ram=20000000:20K", "boot.srec", "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 0,
         .out = CLEAN_JOIN + "Memory region    Start       Used Size  Region Size  %age Used  Inputs\n"
                             "           boot: 08000000         32 B        16 KB      0.19%  1\n"
                             "          flash: 08004000         67 B       240 KB      0.02%  2\n"
                             "            ram: 20000000          0 B        20 KB      0.00%  none\n"},
        {.name = "json_with_regions",
         .args = {"--json", "--region", "boot=08000000:16K", "--region", "flash=08004000:32", "boot.srec",
                  "app.srec"},
         .given = {{"boot.srec", BOOT}, {"app.srec", APP}},
         .status = 1,
         .out = with_regions_json()},
        // The newcomer's application linked over the bootloader's last 16
        // bytes: the picture marks the overlap.
        {.name = "map_of_overlapping_link_addresses",
         .args = {"--map", "boot.srec", "low.srec"},
         .given = {{"boot.srec", BOOT}, {"low.srec", APP_LOW}},
         .status = 1,
         .out = listing({BOOT_SHOWN, APP_LOW_SHOWN}, {"08000000-0800002F         48 bytes"}, "48", "3",
                        {"low.srec:2: overlap: 08000010-0800001F (16 bytes) also written by boot.srec:3"},
                        {BOOT_START}) +
                "map: a cell is 1 B, a row 64 B\n"
                "08000000 1111111111111111!!!!!!!!!!!!!!!!2222222222222222................\n"
                "  1  boot.srec\n"
                "  2  low.srec\n"
                "  !  an address written twice: overlap\n"
                "  .  nothing written\n"},
        // Flash at 08000000 and RAM at 20000000: the gap between is one row,
        // and a byte outside the regions is marked.
        {.name = "map_of_a_gap_larger_than_the_screen",
         .args = {"--map", "--region", "flash=08000000:256K", "--region", "ram=20000000:20K", "boot.srec",
                  "ram.srec"},
         .given = {{"boot.srec", BOOT}, {"ram.srec", RAM}},
         .status = 1,
         .out = listing({BOOT_SHOWN, RAM_SHOWN},
                        {"08000000-0800001F         32 bytes", "20000000-2000001F         32 bytes",
                         "20005000-20005000          1 byte"},
                        "65", "5",
                        {"ram.srec:4: outside-region: 1 byte at 20005000-20005000 outside every region; "
                         "nearest ram 20000000-20004FFF"},
                        {BOOT_START}) +
                "Memory region    Start       Used Size  Region Size  %age Used  Inputs\n"
                "          flash: 08000000         32 B       256 KB      0.01%  1\n"
                "            ram: 20000000         32 B        20 KB      0.15%  2\n"
                "map: a cell is 1 B, a row 64 B\n"
                "08000000 11111111111111111111111111111111................................\n"
                "08000040 ~~ 17FFFFC0 bytes without data (about 384 MB) ~~\n"
                "20000000 22222222222222222222222222222222................................\n"
                "20000040 ~~ 00004FC0 bytes without data (about 20 KB) ~~\n"
                "20005000 #...............................................................\n"
                "  1  boot.srec\n"
                "  2  ram.srec\n"
                "  #  outside every region: outside-region\n"
                "  .  nothing written\n"},
        // From a pipe, as a build step gives it; a row without data between
        // two with data is drawn.
        {.name = "map_and_regions_of_a_pipe",
         .args = {"--map", "--region", "ram=0x20000000:20K"},
         .input = HDR + rec(3, 0x20000000, std::string(32, '1')) + rec(3, 0x20000080, "44") +
                  rec(3, 0x20005000, "33") + S7,
         .status = 1,
         .out =
             listing({{.name = "standard input",
                       .lines = "5",
                       .header = "\"HDR\"",
                       .records = "1 S0, 3 S3",
                       .ranges = {"20000000-2000000F         16 bytes", "20000080-20000080          1 byte",
                                  "20005000-20005000          1 byte"},
                       .stop = "line 5, S7 start address 00000000"}},
                     {"20000000-2000000F         16 bytes", "20000080-20000080          1 byte",
                      "20005000-20005000          1 byte"},
                     "18", "3",
                     {"standard input:4: outside-region: 1 byte at 20005000-20005000 outside every region; "
                      "nearest ram 20000000-20004FFF"},
                     {}) +
             "Memory region    Start       Used Size  Region Size  %age Used  Inputs\n"
             "            ram: 20000000         17 B        20 KB      0.08%  1\n"
             "map: a cell is 1 B, a row 64 B\n"
             "20000000 1111111111111111................................................\n"
             "20000040 ................................................................\n"
             "20000080 1...............................................................\n"
             "200000C0 ~~ 00004F40 bytes without data (about 20 KB) ~~\n"
             "20005000 #...............................................................\n"
             "  1  standard input\n"
             "  #  outside every region: outside-region\n"
             "  .  nothing written\n",
         .stdin_pipe = true},
        // Wrong regions and options: a usage error, and nothing is read.
        {.name = "overlapping_regions",
         .args = {"--region", "boot=08000000:16K", "--region", "flash=08003000:240K", "missing.srec"},
         .status = 2,
         .err = "%P: regions 'boot' and 'flash' overlap at 08003000-08003FFF\n"},
        {.name = "region_named_twice",
         .args = {"--region", "flash=08000000:16K", "--region", "flash=08010000:16K", "missing.srec"},
         .status = 2,
         .err = "%P: region 'flash' is named twice\n"},
        {.name = "region_without_its_value",
         .args = {"--region"},
         .status = 2,
         .err = "%P: --region needs NAME=START:SIZE\n"},
        {.name = "region_past_the_top",
         .args = {"--region", "top=FFFFF000:8K", "missing.srec"},
         .status = 2,
         .err = "%P: --region 'top=FFFFF000:8K': the region runs past FFFFFFFF\n"},
        {.name = "region_of_no_size",
         .args = {"--region", "flash=08000000:0K", "missing.srec"},
         .status = 2,
         .err = "%P: --region 'flash=08000000:0K': SIZE is a number of bytes, or of K or M, above 0\n"},
        {.name = "region_start_too_long",
         .args = {"--region", "flash=108000000:16K", "missing.srec"},
         .status = 2,
         .err = "%P: --region 'flash=108000000:16K': START is 1 to 8 hex digits, with or without 0x, then "
                "':'\n"},
        {.name = "region_name_too_long",
         .args = {"--region", "a_name_of_17_char=0:1", "missing.srec"},
         .status = 2,
         .err = "%P: --region 'a_name_of_17_char=0:1': NAME is 1 to 16 letters, digits, '_', '.' or '-', "
                "then '='\n"},
        {.name = "map_with_json",
         .args = {"--map", "--json", "missing.srec"},
         .status = 2,
         .err = "%P: --map draws in the listing, not in --json\n"},
        {.name = "map_with_quiet",
         .args = {"-q", "--map", "missing.srec"},
         .status = 2,
         .err = "%P: --map and --quiet cannot be used together\n"},
        // A record that closes the gap below a stretch and reaches into its
        // second record names both of its lines.
        {.name = "overlap_of_a_record_that_closes_a_gap",
         .args = {"closing.s"},
         .given = {{"closing.s", HDR + rec(3, 0x00, std::string(32, '0')) +
                                     rec(3, 0x20, std::string(32, '2')) + rec(3, 0x30, std::string(32, '3')) +
                                     rec(3, 0x10, std::string(66, '1')) + S7}},
         .status = 1,
         .out = listing({small("closing.s", "6", "1 S0, 4 S3", {"00000000-0000003F         64 bytes"}, "6")},
                        {"00000000-0000003F         64 bytes"}, "64", "4",
                        {"closing.s:5: overlap: 00000020-00000030 (17 bytes) also written by closing.s:3-4"},
                        {})},
        // Records of one byte: the line of each is known.
        {.name = "overlap_names_the_line_of_a_one_byte_record",
         .args = {"ones.s", "other.s"},
         .given = {{"ones.s",
                    HDR + rec(1, 0, "11") + rec(1, 1, "11") + rec(1, 2, "11") + rec(1, 3, "11") + S7},
                   {"other.s", HDR + rec(1, 2, "22") + S7}},
         .status = 1,
         .out = listing(
             {small("ones.s", "6", "1 S0, 4 S1", {"00000000-00000003          4 bytes"}, "6"),
              later(small("other.s", "3", "1 S1", {"00000002-00000002          1 byte"}, "3"))},
             {"00000000-00000003          4 bytes"}, "4", "5",
             {"other.s:2: overlap: 00000002-00000002 (1 byte) also written by ones.s:4"},
             {"ones.s:2: narrow-data: S1/S2 data (4/0 records) ends with splicer's S7, meant for S3",
              "other.s:2: narrow-data: S1/S2 data (1/0 records) ends with splicer's S7, meant for S3"})},
        {.name = "first_line_of_the_first_input_blank",
         .args = {"a.srec"},
         .given = {{"a.srec", "\n" + E2000 + S7}},
         .status = 0,
         .out = listing({{.name = "a.srec",
                          .lines = "3",
                          .records = "1 S3",
                          .ranges = {R2000_4},
                          .stop = "line 3, S7 start address 00000000"}},
                        {R2000_4}, "4", "1", {}, {"a.srec:1: blank-line: blank line, copied into the join"})},
        // What follows the S7 piece of a later input's first line is not
        // lost with it: splicer stops there.
        {.name = "first_line_runs_on_past_an_s7_piece",
         .args = {"a.srec", "b.srec"},
         .given = {{"a.srec", HDR + E2000 + S7},
                   {"b.srec", replace_all(HDR + rec(3, 0x3000, "01") + S7, "\n", "\r") +
                                  replace_all(rec(3, 0x3004, "02"), "\n", "\r\n") + E2004 + S7}},
         .status = 1,
         .out =
             listing({small("a.srec", "3", "1 S0, 1 S3", {R2000_4}, "3"),
                      later(small("b.srec", "3", "1 S3", {"00002004-00002007          4 bytes"}, "3"),
                            "dropped: S0 header, then after a CR 1 data records, 1 bytes")},
                     {R2000_8}, "8", "2",
                     {"b.srec:1: first-line-data: dropped by splicer: the first line runs on past a CR and "
                      "holds 1 data record (1 byte), lost with it"},
                     {})},
        // A line whose part after the first block's edge is a whole S1
        // record is one line that is no record.
        {.name = "whole_record_after_the_block_edge_within_a_line",
         .args = {"a.srec"},
         .given = {{"a.srec", HDR + std::string(ASSUMED_BLOCK - HDR.size(), '*') + D1000 + E2000 + S7}},
         .status = 1,
         .out = listing({small("a.srec", "4", "1 S0, 1 S3", {R2000_4}, "4")}, {R2000_4}, "4", "1",
                        {"a.srec:2: not-a-record: does not begin with S and a type digit"}, {})},
        // Bytes FF FF where the last data pair stands are no hex digits.
        {.name = "bytes_ff_ff_are_no_digits",
         .args = {"a.srec"},
         .given = {{"a.srec",
                    HDR + E2000 +
                        "S105000000\xFF\xFF"
                        "E9\n" +
                        S7}},
         .status = 1,
         .out = listing({small("a.srec", "4", "1 S0, 1 S3", {R2000_4}, "4")}, {R2000_4}, "4", "1",
                        {"a.srec:3: not-a-record: character 11 is not a hex digit"}, {})},
        // One entry more than are shown one by one.
        {.name = "one_line_more_than_shown_is_summed_up",
         .args = {"m.srec"},
         .given = {{"m.srec", many_checksums(51)}},
         .status = 1,
         .out = many_checksums_listing(51)},
    };
    // The table is static, so the reference stays good for as long as the tests run.
    return table;
}

// Holds no state of its own: what a row needs, files, limits and closed descriptors included, has
// to be in the row, and rows can run alone or in another order.
class spliceinfo_e2e : public ::testing::TestWithParam<e2e_case> {};

// One test for each row of cases().
TEST_P(spliceinfo_e2e, run)
{
    // The program's plain name is handed over for either target. The tests below that call
    // run_program themselves have to pick the Windows name by hand.
    run_case(program_under_test(), GetParam(), "spliceinfo");
}

// Binds the rows to the fixture; without it the test body above would have no parameters and no
// row would run.
INSTANTIATE_TABLE_TESTS(spliceinfo_e2e, cases());

// The listing and the document the failed writes (failed_write_table.cpp) cut short, whole.
TEST(spliceinfo_listing, spread_ranges_whole)
{
    // The text expected here is the full length that a failed write leaves incomplete elsewhere.
    // When this test fails as well, the listing itself has changed, and a failure of the cut-short
    // runs says nothing yet about how write errors are handled. The row has no name or status of
    // its own and takes the defaults of e2e_case.
    run_case(program_under_test(),
             {.args = {"spread.srec"}, .given = {{"spread.srec", spread_records()}}, .out = spread_listing()},
             "spliceinfo");
}

// The same input as in the test before, shown as a document, so that both forms of the report are
// known to be whole for one set of records.
TEST(spliceinfo_listing, spread_ranges_whole_json)
{
    // Input and expected document come from helpers that belong together, spread_records() and
    // spread_json(); a change to the records needs the listing and the document changed with them.
    run_case(program_under_test(),
             {.args = {"--json", "spread.srec"},
              .given = {{"spread.srec", spread_records()}},
              .out = spread_json()},
             "spliceinfo");
}

// Quiet is the listing's problem lines, each whole and in order (a long
// run summed up as in the listing), and the same exit status.
TEST(spliceinfo_quiet, the_listing_s_problem_lines)
{
    // Four joins with different problem lists: a long one that ends in a summary line, a single
    // entry for a run of lines, several kinds of problem over two inputs, and none at all. The
    // last is needed for the case in which quiet prints nothing while the listing has a heading
    // and notes.
    const std::vector<std::vector<e2e_file>> joins = {
        {{"m.srec", many_checksums()}},
        {{"a.srec", HDR + E2000 + S7}, {"prog.elf", ELF}},
        {{"a.s19", HDR + D1000 + D1004 + S9 + "\n" + rec(5, 9, "")}, {"b.srec", NOT_RECORDS}},
        {{"boot.srec", BOOT}, {"app.srec", APP}},
    };
    // Fetched once for all the joins; the loop below runs the same target eight times.
    const e2e_target& target = program_under_test();
    // The Windows build is started under a name of its own. The two runs of a join share these
    // options, so the option -q is the one thing in which they differ.
    const run_options options{target.windows ? target.windows_name : "spliceinfo", false, ""};
    // Two runs to a join, the listing first and then quiet, whose output is expected to be a slice
    // of the first.
    for (const std::vector<e2e_file>& join : joins) {
        // Each join gets a directory of its own, so no file of an earlier join can be read by
        // mistake.
        std::string dir = make_temp_dir();
        // Declared inside the loop: the list starts empty for each join, without the -q that the
        // last pass put in front.
        std::vector<std::string> args;
        // Writes the inputs and names them in the same order, which makes the first file of the
        // list the first input.
        for (const e2e_file& f : join) {
            // The program is started in this directory and gets the bare name, so the messages
            // carry names without a path, alike in both runs.
            write_file(dir + "/" + f.name, f.content);
            // The name exactly as it was written, since the reports quote it at the start of their
            // problem lines.
            args.push_back(f.name);
        }
        // The run without the option is the measure: no expected text is typed here, so a reworded
        // problem needs no change in this test.
        const run_result whole = run_program(target, dir, args, "", options);
        // Added after the first run, to the same list, so the inputs and their order are the same
        // for both.
        args.insert(args.begin(), "-q");
        // Reads the same files again, which the first run has left as they were, since the program
        // writes no file.
        const run_result quiet = run_program(target, dir, args, "", options);
        // Both outputs are in memory by now. Removing the directory before the assertions matters
        // because a failed ASSERT leaves the function at once and would leave the files behind.
        remove_tree(dir);
        // The Windows build ends its lines in CR LF; with plain LF the searches below work for
        // both builds.
        const std::string listing = replace_all(whole.out, "\r\n", "\n");
        // The line feed in front ties the match to the start of a line, so the word inside another
        // line is not taken for the heading. The position found is that of the line feed, one
        // before the heading.
        const std::size_t heading = listing.find("\nproblems: ");
        // Without a heading the positions below would mean nothing, so the test stops and shows
        // the listing.
        ASSERT_NE(heading, std::string::npos) << listing;
        // The search starts one past the line feed found, or it would find that one again. The
        // next one ends the heading, and one more is the start of the first problem line.
        const std::size_t first = listing.find('\n', heading + 1) + 1;
        // The line feed found here is also the end of whatever line stands before the notes: the
        // last problem, or the heading when there is none.
        const std::size_t notes = listing.find("\nnotes: ", heading);
        // A position of npos would become 0 when 1 is added below, so it must be ruled out first.
        ASSERT_NE(notes, std::string::npos) << listing;
        // Say the heading's line feed is at 100. With "problems: none" the next is at 115, so
        // first is 116 and notes 115: nothing lies between, and the text is empty. With "problems:
        // 1" first is 113; a problem of 40 characters ends at 153, which is notes, and 153 + 1 -
        // 113 = 41 characters are taken, its line feed included.
        const std::string problems = first <= notes ? listing.substr(first, notes + 1 - first) : "";
        // Quiet leaves out text, not the verdict, so a script that looks at the status gets the
        // same answer. The first file's name tells which join failed.
        EXPECT_EQ(quiet.exit_status, whole.exit_status) << join[0].name;
        // Compared as one text, so a missing, added or moved line fails, and so does a heading or
        // note that quiet should leave out. For the clean join both sides are empty.
        EXPECT_EQ(replace_all(quiet.out, "\r\n", "\n"), problems) << join[0].name;
    }
}

// The picture's marks past the first 35 inputs and of inputs that share a
// cell: 37 inputs of one byte 64 bytes apart (more rows than are drawn at
// one byte a cell, so a cell holds 4), and one more beside the first.
TEST(spliceinfo_map, marks_of_many_inputs)
{
    // Used as a holder for the arguments and files; the run below does not go through run_case,
    // because only the end of the output is compared.
    e2e_case c{.name = "marks_of_many_inputs", .args = {"--map"}, .status = 0};
    // Inputs 0 to 36 are the row of single bytes and input 37 is the extra one that shares a cell
    // with input 0.
    for (unsigned k = 0; k < 38; ++k) {
        // A name such as i00.srec has 8 characters and a terminator, so 16 are enough.
        char name[16];
        // Two digits with a leading zero keep the names equally long, and the legend below prints
        // them with the same format.
        std::snprintf(name, sizeof name, "i%02u.srec", k);
        // Arguments and files are filled in the same pass, so the k-th argument is the k-th file
        // and input k gets mark k.
        c.args.push_back(name);
        // Input k writes one byte at k * 64, so input 36 lies at 900 hex. Input 37 writes address
        // 1: beside the byte at 0, not over it, so two inputs share the first cell of 4 bytes
        // without an overlap, which must give + and not the overlap mark, and exit status 0.
        c.given.push_back({name, HDR + rec(3, k < 37 ? k * 64 : 1, "01") + S7});
    }
    // The lines that explain the marks, for the 35 inputs that have a mark of their own.
    std::string legend;
    // Nine digits without the 0 and 26 letters make 35 marks, which is where the limit of 35
    // inputs comes from. The array also holds a terminator, so an index of 35 would put a zero
    // byte into the text.
    const char marks[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Stops at 35: the later inputs share the one line for @ that is added after these.
    for (unsigned k = 0; k < 35; ++k) {
        // A row takes 14 characters with its line feed, and a terminator.
        char row[24];
        // Input 0 is listed with its mark 1 although its cell in the picture shows +, because the
        // legend goes by input and not by what is left to see in the cells.
        std::snprintf(row, sizeof row, "  %c  i%02u.srec\n", marks[k], k);
        // Appended in the order of the inputs, which is the order the expected text wants.
        legend += row;
    }
    // At 4 bytes a cell, inputs 64 bytes apart are 16 cells apart, so a row of 64 cells holds four
    // and 37 inputs need ten rows. Input 35 at 8C0 is the thirty-sixth and the first to get @;
    // input 36 at 900 is alone in the last row. The first cell shows + for inputs 0 and 37.
    const std::string map = "map: a cell is 4 B, a row 256 B\n"
                            "00000000 +...............2...............3...............4...............\n"
                            "00000100 5...............6...............7...............8...............\n"
                            "00000200 9...............A...............B...............C...............\n"
                            "00000300 D...............E...............F...............G...............\n"
                            "00000400 H...............I...............J...............K...............\n"
                            "00000500 L...............M...............N...............O...............\n"
                            "00000600 P...............Q...............R...............S...............\n"
                            "00000700 T...............U...............V...............W...............\n"
                            "00000800 X...............Y...............Z...............@...............\n"
                            "00000900 @...............................................................\n" +
                            legend +
                            "  @  an input after the 35th\n"
                            "  +  more than one input\n"
                            "  .  nothing written\n";
    // Made only once the expected text is ready, shortly before the files are needed.
    const std::string dir = make_temp_dir();
    // The 38 inputs are written as collected above, under the names that the arguments give.
    for (const e2e_file& f : c.given)
        write_file(dir + "/" + f.name, f.content);
    // Tells below under which name to start the program.
    const e2e_target& target = program_under_test();
    run_options options{target.windows ? target.windows_name : "spliceinfo", false, ""};
    // Run directly and not by a row of the table: a row would need the full listing of 38 inputs,
    // while this test is about the picture after it.
    run_result r = run_program(target, dir, c.args, "", options);
    // Checked with EXPECT, so that the comparison of the picture still runs; standard error is
    // shown as the likely reason.
    EXPECT_EQ(r.exit_status, 0) << r.err;
    // The expected picture has plain LF, so the Windows build's line ends are turned into that
    // first.
    const std::string out = replace_all(r.out, "\r\n", "\n");
    // The picture begins with this word; what stands before it is the listing, which other tests
    // check.
    const std::size_t at = out.find("map: ");
    // Needed before substr, which throws for a position past the end of the text.
    ASSERT_NE(at, std::string::npos) << out;
    // Taken from the picture to the end of the output, so anything printed after the legend fails
    // the test as well.
    EXPECT_EQ(out.substr(at), map);
    remove_tree(dir);
}

// --json gives valid JSON in UTF-8 for any input: a header of bytes that are not
// UTF-8 and control characters, a wrong file, a problem of each kind, a
// file name that is not UTF-8, nothing at all.
struct json_row {
    // Tells the rows apart; it has no part in the run.
    std::string name;
    // The files to write, which are also the inputs in this order.
    std::vector<e2e_file> given;
    // Expected exit status: 0 for a sound join, 1 for a problem. The document must be valid in
    // either case.
    int status;
    // An exit status is not negative, so -1 can mean that the Windows build returns the same as
    // status.
    int status_win = -1; // the Windows build's, when another
};

// Inputs chosen for what they put into the document's strings, not for its exact text, which the
// rows with .out = CLEAN_JSON and the like already fix.
const std::vector<json_row>& json_rows()
{
    // Built at the first call and shared after that. In name_not_utf8 the Windows status is 2
    // because the input cannot be opened there, and even then the document must be valid. The
    // intel_hex and elf rows exit with 1 because their lines are not S-records, while an empty
    // input is only noted and gives 0.
    static const std::vector<json_row> rows = {
        {"header_not_utf8", {{"a.srec", rec(0, 0, "E9FF220A5C7F01C3") + E2000 + S7}}, 0},
        {"elf", {{"a.srec", HDR + E2000 + S7}, {"prog.elf", ELF}}, 1},
        {"problems_and_notes",
         {{"a.s19", HDR + D1000 + D1004 + S9 + "\n" + rec(5, 9, "")}, {"b.srec", NOT_RECORDS}},
         1},
        // Wine gives a Windows program its file names in the ANSI code page:
        // a UTF-8 name arrives as bytes that are not UTF-8, and a name that
        // is not UTF-8 names no file there.
        {"name_not_utf8", {{"caf\xE9.srec", HDR + E2000 + S7}}, 0, 2},
        {"name_utf8", {{"caf\xC3\xA9.srec", HDR + E2000 + S7}}, 0},
        {"intel_hex", {{"a.srec", HDR + E2000 + S9}, {"b.hex", IHEX}}, 1},
        {"empty", {{"empty.srec", ""}}, 0},
    };
    return rows;
}

// Without state: the directory and the output of a row live in the test body.
class spliceinfo_json : public ::testing::TestWithParam<json_row> {};

// Runs one row and asks four things of it: the exit status, that the output parses, that it is
// UTF-8 and that it fits the schema.
TEST_P(spliceinfo_json, is_valid)
{
    const json_row& row = GetParam();
    const e2e_target& target = program_under_test();
    std::string dir = make_temp_dir();
    // The option comes before the names, so the list can be filled with inputs behind it.
    std::vector<std::string> args = {"--json"};
    // Files and arguments are made in one pass, so they cannot get out of step.
    for (const e2e_file& f : row.given) {
        // The name goes to the file system byte for byte as the row has it, which the rows with
        // names outside ASCII depend on.
        write_file(dir + "/" + f.name, f.content);
        args.push_back(f.name);
    }
    run_options options{target.windows ? target.windows_name : "spliceinfo", false, ""};
    // Standard input is empty; none of the rows reads from it, as each names at least one file.
    run_result r = run_program(target, dir, args, "", options);
    // The Windows status is used only when the target is the Windows build and the row gives one.
    // For name_not_utf8 that is 2 in place of 0; for name_utf8, which leaves it at -1, it is 0 on
    // both.
    EXPECT_EQ(r.exit_status, target.windows && row.status_win >= 0 ? row.status_win : row.status) << r.err;
    // Parsed into a value whose content is not looked at: what counts here is whether the parser
    // accepts the text.
    json_value document;
    std::string error;
    // An EXPECT, so that the two checks after it still tell their part when the syntax is broken.
    // The output is printed through show_bytes because it can hold bytes that a terminal would not
    // show.
    EXPECT_TRUE(parse_json(r.out, &document, &error)) << error << "\n" << show_bytes(r.out);
    // A separate question from the syntax: a parser that takes strings as bytes would accept a
    // document with a stray E9 in it. npos means that no faulty position was found.
    EXPECT_EQ(utf8_fault(r.out), std::string::npos) << show_bytes(r.out);
    // Does nothing where the check cannot run on the machine, so this test passes there on the
    // other three points and is not skipped.
    expect_valid_json(target, r.out);
    remove_tree(dir);
}

// Gives the test its rows; a new kind of awkward input needs only a new entry in json_rows().
INSTANTIATE_TABLE_TESTS(spliceinfo_json, json_rows());

// The schema holds the JSON to its members: the document of a join with a
// problem and notes passes; without a member, with one more or with
// another schema_version it is refused.
TEST(spliceinfo_json_schema, refuses_a_document_it_does_not_describe)
{
    // An empty text means that the check can run here.
    const std::string& reason = json_schema_skip_reason();
    // Skipped and not passed: every expectation of this test needs the schema check. It comes
    // before the directory is made, so leaving here leaves nothing behind.
    if (!reason.empty())
        GTEST_SKIP() << reason;
    const e2e_target& target = program_under_test();
    // Empty when the program has no schema, which the next statement turns into a failure.
    const std::string schema = json_schema_of(target);
    // expect_valid_json lets a program without a schema pass, so a schema file that went missing
    // would go unnoticed in the other tests; here it fails, and the message names the file that is
    // looked for.
    ASSERT_FALSE(schema.empty()) << "spliceinfo/spliceinfo.schema.json";
    std::string dir = make_temp_dir();
    write_file(dir + "/a.srec", HDR + E2000 + S7);
    // The same file given twice: the second copy writes 2000 to 2003 again, which is an overlap,
    // so the document has an entry under problems and is not made of empty lists. The exit status
    // is left unchecked, as other tests cover it.
    run_result r = run_program(target, dir, {"--json", "a.srec", "a.srec"}, "",
                               run_options{target.windows ? target.windows_name : "spliceinfo", false, ""});
    // Removed as soon as the run is over, before the assertions that could leave the test early.
    remove_tree(dir);
    // The texts searched for below hold plain line feeds, so a document from the Windows build has
    // to be turned into that form first.
    const std::string document = replace_all(r.out, "\r\n", "\n");
    // The whole document has to pass first: against a schema that refuses everything, the refusals
    // below would prove nothing.
    EXPECT_EQ(json_schema_errors(schema, document), "");
    // The line feed and the four blanks single out the join's own start address; an input's stop
    // has a member of the same name, but in the middle of a line. The commas are part of the text,
    // so that taking the member out leaves the ones around it right.
    const std::string start = ",\n    \"start_address\": 0,\n";
    // If the text were not there, the first replacement would change nothing, and the failure
    // would look like a lenient schema. This says plainly that the document's layout has changed.
    ASSERT_NE(document.find(start), std::string::npos) << document;
    // Four changes, one to a document: a member missing, null turned into a number, a member too
    // many, another version. The texts are still well-formed JSON, so a refusal comes from the
    // schema and not from the parser.
    const std::string broken[] = {
        replace_all(document, start, ",\n"),
        replace_all(document, "\"start_record\": null", "\"start_record\": 0"),
        replace_all(document, "  \"problems\": [", "  \"verdict\": 1,\n  \"problems\": ["),
        replace_all(document, "\"schema_version\": 2,", "\"schema_version\": 1,"),
    };
    // Any complaint will do; its wording belongs to the checker and is not compared.
    for (const std::string& text : broken)
        EXPECT_NE(json_schema_errors(schema, text), "") << text;
}

// Files that other tools wrote, as a user gets them: GNU objcopy without
// --srec-forceS3 (S1 records, S9), srec_cat by default (S5 count records),
// an application linked over the bootloader's last 4 KiB; and files made
// as splicer wants them. Each row makes its files with the tools' command
// lines and gives the report's problems and notes, exactly.
struct tool_row {
    // Names the row in the test's output.
    std::string name;
    // The commands that must be found on the machine for the row to run; a tool missing here would
    // make the row fail at its command line instead of being skipped.
    std::vector<std::string> tools;
    // Run one after another in the test's directory, so a later one can read what an earlier one
    // wrote, as in the row that writes S1 files again as S3.
    std::vector<std::string> commands;
    // Names among the files that the commands write, in join order.
    std::vector<std::string> args;
    // 1 where the report has a problem, 0 where it has none or only notes.
    int status;
    std::string report; // from "problems:" to the end
    // What the join's start line says after its label. The default is right while no S9 comes
    // before splicer's closing S7; rows with an S9 give the address and the place of the first
    // one.
    std::string start = "00000000, splicer's closing S7 record";
};

// Joins of files that real tools made from three binaries whose bytes the test computes, so the
// line numbers in the reports follow from the sizes.
const std::vector<tool_row>& tool_rows()
{
    static const std::vector<tool_row> rows = {
        {"objcopy_s1_files_end_in_s9",
         {"objcopy"},
         {"objcopy -I binary -O srec boot.bin boot.srec",
          "objcopy -I binary -O srec --change-addresses 0x2000 app.bin app.srec"},
         {"boot.srec", "app.srec"},
         1,
         "problems: 1\n"
         "boot.srec:258: termination-inside: S9 (start 0000) in the join: a loader stops here, before 512 "
         "data records (8192 bytes)\n"
         "notes: 5\n"
         "boot.srec:2: narrow-data: S1/S2 data (256/0 records) ends with splicer's S7, meant for S3\n"
         "boot.srec:258: no-stop: no S7 line: copied to its end\n"
         "app.srec:2: narrow-data: S1/S2 data (512/0 records) ends with splicer's S7, meant for S3\n"
         "app.srec:514: termination-at-end: S9 (start 2000) with no data record after it in the join: a "
         "second termination record; the join starts at 00000000, from the S9 record at boot.srec:258\n"
         "app.srec:514: no-stop: no S7 line: copied to its end\n",
         "00000000, the S9 record at boot.srec:258"},
        {"objcopy_s19_file_alone",
         {"objcopy"},
         {"objcopy -I binary -O srec boot.bin boot.srec"},
         {"boot.srec"},
         0,
         "problems: none\n"
         "notes: 3\n"
         "boot.srec:2: narrow-data: S1/S2 data (256/0 records) ends with splicer's S7, meant for S3\n"
         "boot.srec:258: termination-at-end: S9 (start 0000) with no data record after it in the join: the "
         "first termination record, so the join starts at 00000000\n"
         "boot.srec:258: no-stop: no S7 line: copied to its end\n",
         "00000000, the S9 record at boot.srec:258"},
        // Every loader starts the join at the S9's E000, before splicer's S7.
        {"objcopy_s19_file_starts_at_its_s9",
         {"objcopy"},
         {"objcopy -I binary -O srec --change-addresses 0xE000 boot.bin hc11-boot.s19"},
         {"hc11-boot.s19"},
         0,
         "problems: none\n"
         "notes: 3\n"
         "hc11-boot.s19:2: narrow-data: S1/S2 data (256/0 records) ends with splicer's S7, meant for S3\n"
         "hc11-boot.s19:258: termination-at-end: S9 (start E000) with no data record after it in the join: "
         "the first termination record, so the join starts at 0000E000\n"
         "hc11-boot.s19:258: no-stop: no S7 line: copied to its end\n",
         "0000E000, the S9 record at hc11-boot.s19:258"},
        // The section asked for is missing: objcopy writes the header and
        // the entry's S9, and the join starts there.
        {"empty_section_after_the_application",
         {"objcopy", "arm-none-eabi-objcopy"},
         {"objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08000000 boot.bin arm-boot.srec",
          "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08004000 app.bin arm-app.srec",
          "arm-none-eabi-objcopy -I binary -O srec --srec-forceS3 -j .calibration --set-start 0xFC00 "
          "boot.bin "
          "arm-cfg-empty.srec"},
         {"arm-boot.srec", "arm-app.srec", "arm-cfg-empty.srec"},
         0,
         "problems: none\n"
         "notes: 4\n"
         "arm-boot.srec:258: start-address: start address 08000000 becomes 0000FC00 in the join, from the S9 "
         "record at arm-cfg-empty.srec:2\n"
         "arm-app.srec:514: start-address: start address 08004000 becomes 0000FC00 in the join, from the S9 "
         "record at arm-cfg-empty.srec:2\n"
         "arm-cfg-empty.srec:2: termination-at-end: S9 (start FC00) with no data record after it in the "
         "join: "
         "the first termination record, so the join starts at 0000FC00\n"
         "arm-cfg-empty.srec:2: no-stop: no S7 line: copied to its end\n",
         "0000FC00, the S9 record at arm-cfg-empty.srec:2"},
        {"application_with_cr_line_ends",
         {"objcopy"},
         {"objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08000000 boot.bin boot.srec",
          "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08004000 app.bin app.s3",
          "tr -d '\\n' < app.s3 > app.srec"},
         {"boot.srec", "app.srec"},
         1,
         "problems: 1\n"
         "app.srec:1: first-line-data: dropped by splicer: the first line runs on past a CR and holds 512 "
         "data "
         "records (8192 bytes), lost with it\n"
         "notes: 1\n"
         "boot.srec:258: start-address: start address 08000000 becomes 00000000 in the join\n"},
        {"srec_cat_writes_count_records",
         {"srec_cat"},
         {"srec_cat boot.bin -binary -offset 0x1000 -o boot.srec",
          "srec_cat app.bin -binary -offset 0x4000 -o app.srec"},
         {"boot.srec", "app.srec"},
         1,
         "problems: 1\n"
         "app.srec:258: count-record: S5 counts 256; 384 data records stand before it in the join\n"
         "notes: 4\n"
         "boot.srec:2: narrow-data: S1/S2 data (128/0 records) ends with splicer's S7, meant for S3\n"
         "boot.srec:130: no-stop: no S7 line: copied to its end\n"
         "app.srec:2: narrow-data: S1/S2 data (256/0 records) ends with splicer's S7, meant for S3\n"
         "app.srec:258: no-stop: no S7 line: copied to its end\n"},
        {"application_over_the_bootloader",
         {"objcopy"},
         {"objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08000000 big.bin boot.srec",
          "objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08003000 app.bin app.srec"},
         {"boot.srec", "app.srec"},
         1,
         "problems: 1\n"
         "app.srec:2-257: overlap: 08003000-08003FFF (4096 bytes) also written by boot.srec:770-1025\n"
         "notes: 2\n"
         "boot.srec:1026: start-address: start address 08000000 becomes 00000000 in the join\n"
         "app.srec:514: start-address: start address 08003000 becomes 00000000 in the join\n"},
        // Written again as S3 records that end in S7, S1 files lose their
        // S9, not an overlap that the link made.
        {"s1_files_written_again_as_s3_still_overlap",
         {"objcopy"},
         {"objcopy -I binary -O srec boot.bin boot.s19",
          "objcopy -I binary -O srec --change-addresses 0xF00 app.bin app.s19",
          "objcopy -I srec -O srec --srec-forceS3 boot.s19 boot.srec",
          "objcopy -I srec -O srec --srec-forceS3 app.s19 app.srec"},
         {"boot.srec", "app.srec"},
         1,
         "problems: 1\n"
         "app.srec:2-17: overlap: 00000F00-00000FFF (256 bytes) also written by boot.srec:242-257\n"
         "notes: 1\n"
         "app.srec:514: start-address: start address 00000F00 becomes 00000000 in the join\n"},
        {"s3_files_that_end_in_s7",
         {"objcopy", "srec_cat"},
         {"objcopy -I binary -O srec --srec-forceS3 --change-addresses 0x08000000 boot.bin boot.srec",
          "srec_cat app.bin -binary -offset 0x08004000 -o app.srec -address-length=4 -disable=data-count "
          "-execution-start-address=0"},
         {"boot.srec", "app.srec"},
         0,
         "problems: none\n"
         "notes: 1\n"
         "boot.srec:258: start-address: start address 08000000 becomes 00000000 in the join\n"},
    };
    return rows;
}

// Without state; the files of a row are made in the test body.
class spliceinfo_tools : public ::testing::TestWithParam<tool_row> {};

// Makes the files with the tools, runs the join and compares the end of the listing and its start
// line.
TEST_P(spliceinfo_tools, report)
{
    const tool_row& row = GetParam();
    // All the tools are looked for before anything is written, so a skipped row leaves no
    // directory. The message names the first one missing.
    for (const std::string& tool : row.tools)
        if (!installed(tool))
            GTEST_SKIP() << tool << " is not installed (command -v " << tool << " finds nothing)";
    std::string dir = make_temp_dir();
    // 4 KiB, 8 KiB and 16 KiB of bytes that are the same every run.
    std::string bytes;
    // The multiplication wraps at 32 bits and the top byte is kept, which gives varied bytes
    // without a random source: 00 for i = 0, 9E for 1 and 3C for 2. The reports do not depend on
    // the values, but the same files on each run make a failure easy to repeat.
    for (unsigned i = 0; i < 16384; ++i)
        bytes += static_cast<char>((i * 2654435761u) >> 24);
    // The bootloader: the first 4096 bytes.
    write_file(dir + "/boot.bin", bytes.substr(0, 4096));
    // The application: the 8192 bytes after the bootloader's, which is twice its size, so that the
    // two files' record counts and line numbers differ and cannot be mistaken for each other in a
    // report.
    write_file(dir + "/app.bin", bytes.substr(4096, 8192));
    // All 16384 bytes, a bootloader large enough for an application at 3000 hex to land on its
    // last 4096.
    write_file(dir + "/big.bin", bytes);
    // A command that fails ends the test here and is named; going on would show a puzzling report
    // of inputs that are missing or half written.
    for (const std::string& command : row.commands)
        ASSERT_EQ(shell_in(dir, command), 0) << command;
    const e2e_target& target = program_under_test();
    run_options options{target.windows ? target.windows_name : "spliceinfo", false, ""};
    // Only the join is run with the program under test; the commands before it run on the machine
    // itself, whichever target is tested.
    run_result r = run_program(target, dir, row.args, "", options);
    // With standard error beside it, since an input that could not be read gives 2 and is
    // explained there.
    EXPECT_EQ(r.exit_status, row.status) << r.err;
    // The report's end starts here. The part above it describes the inputs and the ranges, which
    // the main table checks with fixed files.
    const std::size_t at = r.out.find("problems:");
    // When the word is missing, the whole output is compared instead, so the failure shows what
    // was printed and substr is not called with a position past the end.
    const std::string report = at == std::string::npos ? r.out : r.out.substr(at);
    // Here the expected text is given the Windows line ends, and the output is left as it came, so
    // a line that ends in the wrong way fails. It runs to the end of the output, so nothing may
    // follow the notes.
    EXPECT_EQ(report, target.windows ? with_crlf(row.report) : row.report);
    // Starts and ends with a line end so that the whole line must match. Otherwise a start at
    // boot.srec:25 would be found inside one that says boot.srec:258.
    const std::string start = "\n  start        " + row.start + (target.windows ? "\r\n" : "\n");
    // Searched for by itself because the start stands above the problems, outside the part
    // compared before.
    EXPECT_NE(r.out.find(start), std::string::npos) << r.out;
    remove_tree(dir);
}

// The rows run in the order of the table, and each makes its files again, so none needs another to
// have run.
INSTANTIATE_TABLE_TESTS(spliceinfo_tools, tool_rows());

// Checks the one output that goes to standard output without any input being named.
TEST(spliceinfo_version, names_the_program_and_the_project)
{
    // The Windows build is started under its own name, yet the line expected below begins with the
    // plain one for both targets.
    run_options options{program_under_test().windows ? program_under_test().windows_name : "spliceinfo",
                        false, ""};
    // An empty directory to run in; no file is needed, as --version reads none.
    const std::string dir = make_temp_dir();
    // Standard input is empty, so a build that ignored the option and went on to read would print
    // a report, which the checks below refuse.
    run_result r = run_program(program_under_test(), dir, {"--version"}, "", options);
    remove_tree(dir);
    // Showing the version is a success, as --help is in the main table.
    EXPECT_EQ(r.exit_status, 0);
    // Only the start is held fixed: the version number after it changes with releases, and the
    // test should not have to change with it.
    EXPECT_TRUE(r.out.starts_with("spliceinfo (fwimage-tools) ")) << r.out;
    // Nothing may be said on standard error when the version was asked for properly.
    EXPECT_EQ(r.err, "");
}

} // namespace
