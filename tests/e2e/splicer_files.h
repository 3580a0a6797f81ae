#pragma once
// splicer's end-to-end fixtures, shared by its own table (splicer_e2e.cpp)
// and its rows in the tables by kind (memory_table.cpp and the others).

#include <cstddef>
#include <cstdio>
#include <string>

namespace splicer_files {

// Two small S-record files: header, data, termination with a start address.
const std::string A_HEAD = "S00700006170702E9F\n";
const std::string A_DATA = "S30900000000010203"
                           "04EC\n";
const std::string A_END = "S70500000100F9\n";
const std::string A = A_HEAD + A_DATA + A_END;
const std::string B_HEAD = "S0070000626F6F74A2\n";
const std::string B_DATA = "S30900001000050607"
                           "08C0\n";
const std::string B_END = "S70500001000EA\n";
const std::string B = B_HEAD + B_DATA + B_END;
const std::string CLOSE = "S70500000000FA\n";
const std::string CLOSE_CRLF = "S70500000000FA\r\n";

// A bootloader of S1 records that ends in S9, and an application after it
// with its S0 header (objcopy's S19 files): a loader stops at the S9.
const std::string BOOT_S19 = "S0070000626F6F7444\n"
                             "S1130000000102030405060708090A0B0C0D0E0F74\n"
                             "S9030000FC\n";
const std::string APP_S19 = "S0060000617070B8\n"
                            "S1130400101112131415161718191A1B1C1D1E1F70\n"
                            "S9030400F8\n";
const std::string BOOT_S19_TERMINATION =
    "boot.s19:3: termination-inside: S9 (start 0000) in the join: a loader stops here, before 1 data "
    "record (16 bytes)\n";
// A bootloader and an application of S3 records that join cleanly.
const std::string BOOT_S3 = "S0120000626F6F746C6F616465722E73726563E7\n"
                            "S31508000000424F4F544C4F414445522076312E3000D2\n"
                            "S315080000100020002009010008FEE7FEE7FEE7FEE7EC\n"
                            "S70508000000F2\n";
const std::string APP_S3 = "S01300006170706C69636174696F6E2E737265637D\n"
                           "S315080040004150504C49434154494F4E2076322E3345\n"
                           "S308080040402E0A0037\n"
                           "S70508004000B2\n";
const std::string CLEAN_JOIN = "S0120000626F6F746C6F616465722E73726563E7\n"
                               "S31508000000424F4F544C4F414445522076312E3000D2\n"
                               "S315080000100020002009010008FEE7FEE7FEE7FEE7EC\n"
                               "S315080040004150504C49434154494F4E2076322E3345\n"
                               "S308080040402E0A0037\n" +
                               CLOSE;

const std::string USAGE = "Merge multiple S Record files into one\n"
                          "usage: %P inpfile[1] ... infile[n] outfile\n";
const std::string HELP = "Usage: %P [--check] [-o outfile] [--] inpfile[1] ... infile[n] [outfile]\n"
                         "Joins Motorola S-record files into one: every input's lines in order, the\n"
                         "first line (S0 header) of each input after the first dropped, each input\n"
                         "cut at its first line that begins \"S7\", and one S7 record of its own at\n"
                         "the end. The output is the last name, or the name after -o.\n"
                         "  -o OUTFILE  the output; every other name is then an input\n"
                         "  --check     write the join only when spliceinfo finds no problem in it;\n"
                         "              the problems on standard error, exit status 1\n"
                         "  --          the words after it are names, also those that begin with -\n"
                         "  --help      this text\n"
                         "  --version   the version\n"
                         "Exit status: 0 joined, 1 not written for a problem (--check), 255 (-1)\n"
                         "the work could not be done.\n";

// A line of exactly `length` characters before its LF, starting "S3".
inline std::string long_line(std::size_t length, char fill = 'A')
{
    return "S3" + std::string(length - 2, fill) + "\n";
}

// 200,000 S3 records of 4 bytes at scattered addresses, none touching
// another: the check's address map holds a stretch for each.
inline std::string scattered_records()
{
    std::string text = "S0030000FC\n";
    char line[32];
    for (unsigned i = 0; i < 200000; ++i) {
        const unsigned address = (i * 2654435761u) & ~7u;
        unsigned sum = 9;
        for (int k = 0; k < 4; ++k)
            sum += address >> (8 * k) & 0xFF;
        std::snprintf(line, sizeof line, "S309%08X00000000%02X\n", address, ~sum & 0xFF);
        text += line;
    }
    return text;
}

// About 1.3 MB of data records between a header and a termination record.
inline std::string big_file()
{
    std::string text = A_HEAD;
    for (int i = 0; i < 20000; ++i)
        text += "S3250000000000112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF00\n";
    return text + A_END;
}

} // namespace splicer_files
