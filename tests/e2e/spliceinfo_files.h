/*
 * Builds S-record text to feed in, and the listing and JSON text expected back. Input starts in
 * rec, which computes byte counts and checksums, so fixtures state only type, address and data.
 * Expected text starts as a shown_input, usually made by small and adjusted by later or at, and
 * listing turns a vector of them into the full report. Nothing is parsed or derived from the
 * records, so the expected ranges and counts must be kept in step with the input by hand.
 */
#pragma once
// spliceinfo's end-to-end fixtures, shared by its own table
// (spliceinfo_e2e.cpp) and its rows in the tables by kind (memory_table.cpp
// and the others).

#include <cstdio>
#include <string>
#include <vector>

namespace spliceinfo_files {

// The listing of one input, row by row as the page documents it.
struct shown_input {
    // Each string holds just the text after its label, without a line end. The defaults describe a
    // first input with no header, no records and no S7 line, so a case sets only what differs.
    std::string name;
    std::string lines = "";
    std::string header = "none";
    std::string first_line = "kept (first input)";
    std::string records = "none";
    std::vector<std::string> ranges = {};
    std::string stop = "none: copied to its end";
    std::string after = "nothing left out";
    int position = 0;      // its place among the names; 0 for its place in the list
    bool not_read = false; // shown as "NAME: not read"
};

// Returns complete lines, the first range beside the label and later ones indented by 15 spaces,
// the label's width. An empty list still gives a line, ending in "none".
inline std::string rows(const std::vector<std::string>& ranges)
{
    std::string text = "  ranges       ";
    if (ranges.empty())
        return text + "none\n";
    for (std::size_t i = 0; i < ranges.size(); ++i)
        text += (i > 0 ? std::string(15, ' ') : "") + ranges[i] + "\n";
    return text;
}

// Joins the blocks in fixed order: inputs, join, problems, notes. The bytes and records totals are
// printed as passed, not summed from the inputs.
inline std::string listing(const std::vector<shown_input>& inputs,
                           const std::vector<std::string>& join_ranges, const std::string& bytes,
                           const std::string& records, const std::vector<std::string>& problems,
                           const std::vector<std::string>& notes,
                           const std::string& start = "00000000, splicer's closing S7 record")
{
    std::string text;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const shown_input& in = inputs[i];
        // An unread input takes one line and skips every other field, but still uses up its index:
        // with the first input unread, the second is shown as "input 2" unless position says
        // otherwise.
        if (in.not_read) {
            text += in.name + ": not read\n";
            continue;
        }
        text += "input " + std::to_string(in.position != 0 ? in.position : static_cast<int>(i) + 1) + ": " +
                in.name + "\n  lines        " + in.lines + "\n  header       " + in.header +
                "\n  first line   " + in.first_line + "\n  records      " + in.records + "\n" +
                rows(in.ranges) + "  stop         " + in.stop + "\n  after stop   " + in.after + "\n";
    }
    text += "join\n" + rows(join_ranges) + "  bytes        " + bytes + "\n  data records " + records +
            "\n  start        " + start + "\n";
    for (const auto* list : {&problems, &notes}) {
        const char* heading = list == &problems ? "problems" : "notes";
        // The heading counts vector elements, so each problem or note must be one string holding
        // one line, without its line end.
        text += std::string(heading) + ": " + (list->empty() ? "none" : std::to_string(list->size())) + "\n";
        for (const std::string& line : *list)
            text += line + "\n";
    }
    return text;
}

// One record: type, address, data in hex; the byte count and checksum
// computed, or the byte count changed by `count_off`.
inline std::string rec(int type, unsigned address, const std::string& data, int count_off = 0)
{
    // The address width follows the type: 2 bytes for S0, S1, S5 and S9, 4 for S3 and S7, 3 for
    // the rest. Higher address bits that do not fit are dropped.
    const int address_bytes = type == 0 || type == 1 || type == 5 || type == 9 ? 2
                              : type == 3 || type == 7                         ? 4
                                                                               : 3;
    std::string bytes;
    for (int i = address_bytes - 1; i >= 0; --i)
        bytes += static_cast<char>(address >> (8 * i));
    // Takes two hex digits at a time; an odd last digit is ignored, and a pair that does not start
    // with a hex digit makes stoi throw.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2)
        bytes += static_cast<char>(std::stoi(data.substr(i, 2), nullptr, 16));
    // The count covers address, data and the checksum byte. For D1000 that is 2 + 4 + 1 = 7, the
    // sum is 21 hex and its complement DE, giving S107100001020304DE.
    const unsigned count = static_cast<unsigned>(bytes.size()) + 1;
    unsigned sum = count;
    for (char c : bytes)
        sum += static_cast<unsigned char>(c);
    char text[16];
    // Only the printed count is shifted by count_off; the checksum is still computed from the true
    // count.
    std::snprintf(text, sizeof text, "S%d%02X", type, (count + static_cast<unsigned>(count_off)) & 0xFF);
    std::string line = text;
    for (char c : bytes) {
        // Without the cast, a byte such as A1 could be sign-extended where char is signed and
        // print as FFFFFFA1.
        std::snprintf(text, sizeof text, "%02X", static_cast<unsigned char>(c));
        line += text;
    }
    std::snprintf(text, sizeof text, "%02X\n", ~sum & 0xFF);
    return line + text;
}

// Small records: a header "HDR"; S1 data of 4 bytes at 1000, 1004, 1008;
// S3 data of 4 bytes at 2000 and 2004; terminations.
const std::string HDR = rec(0, 0, "484452");
const std::string D1000 = rec(1, 0x1000, "01020304");
const std::string D1004 = rec(1, 0x1004, "05060708");
const std::string D1008 = rec(1, 0x1008, "090A0B0C");
const std::string E2000 = rec(3, 0x2000, "A1A2A3A4");
const std::string E2004 = rec(3, 0x2004, "B1B2B3B4");
const std::string S9 = rec(9, 0x1000, "");
const std::string S7 = rec(7, 0, "");
const std::string S7_START = rec(7, 0x2000, "");

// The range of E2000 and E2004 together, which touch at 2004; R2000_4 is that of E2000 alone.
const std::string R2000_8 = "00002000-00002007          8 bytes";
const std::string R2000_4 = "00002000-00002003          4 bytes";

// One input of small records, as the listing shows it.
inline shown_input small(const std::string& name, const std::string& lines, const std::string& records,
                         const std::vector<std::string>& ranges, const std::string& stop_line)
{
    // An empty stop_line means no S7 was met. Otherwise the start address is fixed at 0, which
    // suits S7 but not S7_START.
    return {.name = name,
            .lines = lines,
            .header = "\"HDR\"",
            .records = records,
            .ranges = ranges,
            .stop = stop_line.empty() ? "none: copied to its end"
                                      : "line " + stop_line + ", S7 start address 00000000"};
}

// Works on a copy, so one shown_input can serve as first input in one case and later input in
// another.
inline shown_input later(shown_input in, const std::string& first_line = "dropped: S0 header")
{
    in.first_line = first_line;
    return in;
}

inline shown_input at(shown_input in, int position)
{
    in.position = position;
    return in;
}

const std::string USAGE = "Usage: %P [-q | --json] [--map] [--region NAME=START:SIZE]... [--] [input...]\n";

// 6000 records of 4 bytes 32 bytes apart: 6000 ranges, listed for the input
// and again for the join, in more than one block of standard output.
constexpr unsigned SPREAD = 6000;
// The 28-byte gaps keep neighbours from merging into one range. The last record starts at 5999 *
// 32, or 0002EDE0. A change here must be matched in spread_listing and spread_json.
inline std::string spread_records()
{
    std::string text = HDR;
    for (unsigned i = 0; i < SPREAD; ++i)
        text += rec(3, i * 32, "01020304");
    return text + S7;
}
inline std::string spread_listing()
{
    std::vector<std::string> ranges;
    for (unsigned i = 0; i < SPREAD; ++i) {
        char row[48];
        std::snprintf(row, sizeof row, "%08X-%08X %10u bytes", i * 32, i * 32 + 3, 4u);
        ranges.push_back(row);
    }
    // The header and the S7 add two lines. The S7 is the last one, so 6002 serves as both line
    // count and stop line.
    const std::string lines = std::to_string(SPREAD + 2);
    return listing({small("spread.srec", lines, "1 S0, " + std::to_string(SPREAD) + " S3", ranges, lines)},
                   ranges, std::to_string(4 * SPREAD), std::to_string(SPREAD), {}, {});
}

// The same as one JSON document.
inline std::string spread_json()
{
    // Writes addresses in decimal, unlike the listing. The closing bracket sits two spaces left of
    // the items, so indent must have at least two characters.
    auto ranges = [](const char* indent) {
        std::string text = "[";
        for (unsigned i = 0; i < SPREAD; ++i)
            text += std::string(i == 0 ? "\n" : ",\n") + indent + "{\"first\": " + std::to_string(i * 32) +
                    ", \"last\": " + std::to_string(i * 32 + 3) + ", \"bytes\": 4}";
        return text + "\n" + std::string(indent).substr(2) + "]";
    };
    const std::string n = std::to_string(SPREAD);
    return "{\n  \"schema_version\": 2,\n  \"inputs\": [\n"
           "    {\n      \"name\": \"spread.srec\",\n      \"lines\": " +
           std::to_string(SPREAD + 2) + ",\n      \"header\": \"HDR\",\n      \"first_line\": \"kept\",\n" +
           "      \"ranges\": " + ranges("        ") +
           ",\n      \"records\": {\"S0\": 1, \"S1\": 0, \"S2\": 0, \"S3\": " + n +
           ", \"S4\": 0, \"S5\": 0, \"S6\": 0, \"S7\": 0, \"S8\": 0, \"S9\": 0},\n      \"stop\": "
           "{\"line\": " +
           std::to_string(SPREAD + 2) + ", \"start_address\": 0},\n" +
           "      \"after_stop\": {\"lines\": 0, \"data_records\": 0, \"bytes\": 0},\n      \"error\": "
           "null\n    }\n  ],\n" +
           "  \"join\": {\n    \"ranges\": " + ranges("      ") +
           ",\n    \"bytes\": " + std::to_string(4 * SPREAD) + ",\n    \"data_records\": " + n +
           ",\n    \"start_address\": 0,\n    \"start_record\": null\n  },\n  \"problems\": [],\n  "
           "\"notes\": []\n}\n";
}

const std::string NO_MEMORY = ": Cannot allocate memory\n";

} // namespace spliceinfo_files
