/*
 * Pairs images in their hex text form with the exact reports tableinfo must give for them, so a
 * test can compare byte for byte. One pair is written out by hand. The long one is built by three
 * functions that share MANY and one layout: a 4-byte lead word, 12 bytes per section, a 4-byte
 * zero count word. A change to that layout in one of them must be made in the other two.
 */
#pragma once
// tableinfo's end-to-end fixtures, shared by its own table (tableinfo_e2e.cpp)
// and its rows in the tables by kind (memory_table.cpp and the others).

#include <cstdio>
#include <string>

#include "tests/kit/hex_layout.h"
#include "tests/kit/text.h"

namespace tableinfo_files {

// Stands before the strings built from it, since namespace-scope strings in one source file are
// initialized in order of definition.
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
// Offsets count decoded bytes, not text: section 1 starts at 4 and takes 8 bytes of header plus 10
// of payload padded to 12, so section 2 starts at 24. Its tail 18 19 00 00 reads 00001918 with the
// bytes reversed.
const std::string BOOT_LISTING = "image: 80 bytes, lead word 424F4F54 \"BOOT\"\n" + ROWS_HEADING +
                                 "      1          4         10  20000000          2    2 18190000 00001918\n"
                                 "      2         24          7  20000100          1    3 B1B2B300 00B3B2B1\n"
                                 "      3         40         12  20000200          3    0        -        -\n"
                                 "      4         60          3  20000300          0    3 E1E2E300 00E3E2E1\n"
                                 "end: count word 0 at byte 72, 4 bytes after it; 4 sections, 3 tail words\n";

const std::string ZERO_LEAD = "image: %s, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n";

// The caller supplies the unit too, as in "240008 bytes".
inline std::string zero_lead(const std::string& bytes)
{
    return replace_all(ZERO_LEAD, "%s", bytes);
}

// The system's reasons, as each C runtime words them.
const std::string NO_FILE = ": No such file or directory\n";

// A table of 20000 sections of one whole word each, and its listing: far
// more than one block of standard output.
constexpr int MANY = 20000;
inline std::string many_sections_image()
{
    std::string bytes(4, '\0');
    for (int i = 1; i <= MANY; ++i) {
        // The companion word holds i in its low two bytes, so MANY must stay below 65536: section
        // 300 gets 00 00 01 2C.
        const unsigned char words[12] = {
            0, 0, 0, 4, 0, 0, static_cast<unsigned char>(i >> 8), static_cast<unsigned char>(i), 1, 2, 3, 4};
        // The explicit length keeps the zero bytes, at which a C string would end.
        bytes.append(reinterpret_cast<const char*>(words), sizeof words);
    }
    return hex_layout(bytes + std::string(4, '\0'));
}
inline std::string many_sections_listing()
{
    std::string text = zero_lead(std::to_string(8 + 12 * MANY) + " bytes") + ROWS_HEADING;
    for (int i = 1; i <= MANY; ++i) {
        char row[96];
        // A count of 4 leaves no tail, hence the two hyphens. Section 300 is at 4 + 12 * 299 =
        // 3592.
        std::snprintf(row, sizeof row, "%7d %10d %10d  %08X %10d %4d %8s %8s\n", i, 4 + 12 * (i - 1), 4,
                      i & 0xFFFF, 1, 0, "-", "-");
        text += row;
    }
    return text + "end: count word 0 at byte " + std::to_string(4 + 12 * MANY) + ", 0 bytes after it; " +
           std::to_string(MANY) + " sections, 0 tail words\n";
}

// The report names its input, so the image has to be passed as many.hex.
inline std::string many_sections_json()
{
    std::string text = "[\n{\n  \"schema_version\": 1,\n  \"name\": \"many.hex\",\n  \"bytes\": " +
                       std::to_string(8 + 12 * MANY) + ",\n  \"lead_word\": \"00000000\",\n  \"sections\": [";
    for (int i = 1; i <= MANY; ++i) {
        char row[192];
        // The comma leads each entry but the first, so none trails the last. The longest row,
        // about 150 characters, fits the buffer; snprintf would cut a longer one silently.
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

} // namespace tableinfo_files
