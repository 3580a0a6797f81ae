// spliceinfo's report of a join against the join itself. The fuzz input
// makes up to six input files as for splicer's harness (join_inputs.h).
// splicer runs in-process (splicer_main) and writes
// the join; a plain decoder here reads the join back as a flash programmer
// would. Properties: spliceinfo's join ranges, in its model and in its JSON
// document, are exactly the addresses the join's data records write, and
// its count of data records is theirs; its count-record problems are the
// S5 and S6 records whose whole count field is not the number of data
// records before them; its termination records are the join's S8 and S9
// records, and one is a problem exactly when a data record follows one;
// the JSON document is valid JSON in UTF-8; the listing is written too.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/block_size.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/join_inputs.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/listing.h"
#include "splicer/driver.h"
#include "tests/kit/argv.h"
#include "tests/kit/files.h"
#include "tests/kit/json_value.h"
#include "tests/kit/utf8_check.h"

namespace {

int digit_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

struct decoded {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges; // first, last; merged
    std::uint64_t data_records = 0;
    std::uint64_t wrong_counts = 0; // S5 and S6 records that count other than the records before them
    std::uint64_t terminations = 0; // S8 and S9 records
    bool data_after_termination = false;
};

// The join read back line by line: a record is S, a type digit, hex digits
// in pairs, a byte count that matches. A data record (S1, S2, S3) places
// its data at its linear addresses, an S3 record's only up to FFFFFFFF.
// A count record (S5, S6) counts with its whole field. The checksum is
// not asked.
decoded decode_join(const std::string& text)
{
    decoded d;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t lf = text.find('\n', start);
        std::size_t end = lf == std::string::npos ? text.size() : lf;
        std::string line = text.substr(start, end - start);
        start = lf == std::string::npos ? text.size() : lf + 1;
        if (lf != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() < 4 || line[0] != 'S' || line[1] < '1' || line[1] > '9' || line[1] == '4' ||
            line[1] == '7' || line.size() % 2 != 0)
            continue;
        std::vector<unsigned> bytes;
        bool hex = true;
        for (std::size_t i = 2; i < line.size(); i += 2) {
            int hi = digit_value(line[i]);
            int lo = digit_value(line[i + 1]);
            hex = hex && hi >= 0 && lo >= 0;
            bytes.push_back(static_cast<unsigned>(hi * 16 + lo));
        }
        const int type = line[1] - '0';
        // The address field: 2 bytes for S1, S5, S9; 3 for S2, S6, S8; 4 for S3.
        const std::size_t width = type == 3 ? 4 : type == 2 || type == 6 || type == 8 ? 3 : 2;
        if (!hex || bytes[0] != bytes.size() - 1 || bytes.size() < width + 2)
            continue;
        if (type == 5 || type == 6) {
            std::uint64_t count = 0;
            for (std::size_t i = 1; i + 1 < bytes.size(); ++i)
                count = count > (UINT64_MAX >> 8) ? UINT64_MAX : count << 8 | bytes[i];
            d.wrong_counts += count != d.data_records;
            continue;
        }
        if (type == 8 || type == 9) {
            ++d.terminations;
            continue;
        }
        ++d.data_records;
        d.data_after_termination = d.data_after_termination || d.terminations > 0;
        std::uint64_t address = 0;
        for (std::size_t i = 1; i <= width; ++i)
            address = address << 8 | bytes[i];
        std::uint64_t count = bytes.size() - width - 2;
        if (type == 3 && address + count > (std::uint64_t{1} << 32))
            count = (std::uint64_t{1} << 32) - address;
        if (count == 0)
            continue;
        spans.emplace_back(address, address + count - 1);
    }
    std::sort(spans.begin(), spans.end());
    for (const auto& s : spans) {
        if (!d.ranges.empty() && s.first <= d.ranges.back().second + 1)
            d.ranges.back().second = std::max(d.ranges.back().second, s.second);
        else
            d.ranges.push_back(s);
    }
    return d;
}

// What a listing function writes, through a file of the scratch directory.
std::string written(void (*write)(std::FILE*, const join_model*), const join_model* model)
{
    const std::string name = scratch_dir() + "/report";
    std::FILE* f = std::fopen(name.c_str(), "w");
    fuzz_check(f != nullptr, "the report file opens");
    write(f, model);
    fuzz_check(std::fclose(f) == 0, "the report is written");
    bool exists = false;
    return read_file(name, &exists);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> inputs = join_inputs(data, size);
    std::vector<std::string> words = join_command(inputs);
    std::vector<char*> argv = argv_of(words);
    fuzz_check(splicer_main(static_cast<int>(words.size()), argv.data()) == 0, "splicer succeeds");
    bool exists = false;
    const decoded join = decode_join(read_file(words.back(), &exists));
    fuzz_check(exists, "splicer wrote the join");

    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    join_line_end state = JOIN_START;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::FILE* in = std::fopen(words[i + 1].c_str(), "r");
        fuzz_check(in != nullptr, "the input opens");
        const int input = add_input(&model, words[i + 1].c_str(), static_cast<int>(i) + 1);
        fuzz_check(input >= 0, "the input is added");
        fuzz_check(scan_input(in, &model, input, i > 0, block, &state) == 0, "the input is read");
        std::fclose(in);
    }
    finish_join_model(&model);

    std::vector<address_range> ranges;
    range_cursor cursor{};
    for (address_range r; next_merged_range(&model.addresses, &cursor, &r);)
        ranges.push_back(r);
    fuzz_check(ranges.size() == join.ranges.size(), "as many ranges as the join has");
    for (std::size_t i = 0; i < ranges.size(); ++i)
        fuzz_check(ranges[i].first == join.ranges[i].first && ranges[i].last == join.ranges[i].second,
                   "each range is the join's");
    fuzz_check(model.data_records == join.data_records, "as many data records as the join has");
    std::uint64_t wrong_counts = 0, inside = 0, at_end = 0;
    for (std::size_t i = 0; i < model.entry_count; ++i) {
        const entry& e = model.entries[i];
        wrong_counts += e.kind == KIND_COUNT_RECORD ? e.lines : 0;
        inside += e.kind == KIND_TERMINATION_INSIDE ? e.lines : 0;
        at_end += e.kind == KIND_TERMINATION_AT_END ? e.lines : 0;
    }
    fuzz_check(wrong_counts == join.wrong_counts, "the wrong counts are the join's");
    fuzz_check(inside + at_end == join.terminations, "the termination records are the join's");
    fuzz_check((inside > 0) == join.data_after_termination,
               "a termination is a problem when data follows it");

    const std::string json = written(write_json, &model);
    json_value document;
    std::string error;
    fuzz_check(parse_json(json, &document, &error), "the JSON parses");
    fuzz_check(utf8_fault(json) == std::string::npos, "the JSON is UTF-8");
    const json_value& json_ranges = document["join"]["ranges"];
    fuzz_check(json_ranges.items.size() == join.ranges.size(), "the JSON has the join's ranges");
    for (std::size_t i = 0; i < join.ranges.size(); ++i)
        fuzz_check(json_ranges.items[i]["first"].whole() == join.ranges[i].first &&
                       json_ranges.items[i]["last"].whole() == join.ranges[i].second,
                   "each JSON range is the join's");
    fuzz_check(document["join"]["data_records"].whole() == join.data_records,
               "the JSON counts the join's records");
    fuzz_check(!written(write_listing, &model).empty(), "the listing is written");
    free_join_model(&model);
    return 0;
}
