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
// the join's start, in the model and in the JSON document, is that of the
// join's first S8 or S9 record, or 0 (splicer's closing S7); the JSON
// document is valid JSON in UTF-8; the listing is written too, and quiet
// is its problem lines.
// With regions made from the join (one over the first half of its first
// range, one from its last range on): each region's use is the join's
// bytes in it, in the model and in the JSON; there is an outside-region
// problem exactly when a data record writes outside both, and the bytes
// outside they count (when none is summed up) are the records'; the
// picture of the join keeps within 80 columns.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/join_inputs.h"
#include "fuzz/join_scan.h"
#include "spliceinfo/listing.h"
#include "spliceinfo/listing_regions.h"
#include "spliceinfo/map_picture.h"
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
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;  // each data record's, in line order
    std::uint64_t data_records = 0;
    std::uint64_t wrong_counts = 0; // S5 and S6 records that count other than the records before them
    std::uint64_t terminations = 0; // S8 and S9 records
    std::uint64_t start = 0;        // the first one's start address; 0 for splicer's S7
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
            if (d.terminations++ == 0)
                for (std::size_t i = 1; i <= width; ++i)
                    d.start = d.start << 8 | bytes[i];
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
    d.spans = spans;
    std::sort(spans.begin(), spans.end());
    for (const auto& s : spans) {
        if (!d.ranges.empty() && s.first <= d.ranges.back().second + 1)
            d.ranges.back().second = std::max(d.ranges.back().second, s.second);
        else
            d.ranges.push_back(s);
    }
    return d;
}

// Bytes of first..last inside [start, start + size).
std::uint64_t bytes_inside(std::uint64_t first, std::uint64_t last, const memory_region& r)
{
    const std::uint64_t low = std::max(first, r.first);
    const std::uint64_t high = std::min(last, r.first + r.size - 1);
    return low <= high ? high - low + 1 : 0;
}

// Regions over the join: the first half of its first range, moved up by
// up to 3 bytes, and its last range with up to 15 bytes more.
region_table regions_of(const decoded& join, std::uint8_t seed)
{
    region_table table{};
    if (join.ranges.empty())
        return table;
    const auto& low = join.ranges.front();
    const auto& high = join.ranges.back();
    const std::uint64_t top = std::uint64_t{1} << 32;
    memory_region a{"a", 1, std::min(low.first + (seed & 3), top - 1), 0, 0};
    a.size = std::min((low.second - low.first) / 2 + 1, top - a.first);
    add_region(&table, a);
    if (high.first >= a.first + a.size) {
        memory_region b{"b", 1, high.first,
                        std::min(high.second - high.first + 1 + (seed >> 4), top - high.first), 0};
        add_region(&table, b);
    }
    settle_regions(&table, "spliceinfo_fuzz");
    return table;
}

// Every line of the text within `width` columns.
bool lines_within(const std::string& text, std::size_t width)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end - start > width)
            return false;
        start = end + 1;
    }
    return true;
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

    region_table regions = regions_of(join, data[0]);
    join_model model;
    init_join_model(&model);
    model.regions = regions.count > 0 ? &regions : nullptr;
    const std::vector<std::string> names(words.begin() + 1, words.end() - 1);
    scan_join(names, &model);
    if (model.regions != nullptr)
        measure_regions(&regions, &model.addresses);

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
    fuzz_check(model.start.from_input == (join.terminations > 0), "the join starts at its first termination");
    fuzz_check(!model.start.from_input || model.start.address == join.start,
               "the join's start is its first's");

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
    fuzz_check(document["join"]["start_address"].whole() == join.start, "the JSON has the join's start");
    const std::string listing =
        written([](std::FILE* f, const join_model* m) { write_listing(f, m, 0); }, &model);
    fuzz_check(!listing.empty(), "the listing is written");
    const std::string quiet =
        written([](std::FILE* f, const join_model* m) { write_listing(f, m, 1); }, &model);
    const std::size_t heading = listing.find("\nproblems: ");
    const std::size_t first = listing.find('\n', heading + 1) + 1;
    const std::size_t notes = listing.find("\nnotes: ", heading);
    fuzz_check(heading != std::string::npos && notes != std::string::npos &&
                   quiet == listing.substr(first, notes + 1 - first),
               "quiet is the listing's problem lines");

    if (model.regions != nullptr) {
        for (std::size_t k = 0; k < regions.count; ++k) {
            std::uint64_t used = 0;
            for (const auto& r : join.ranges)
                used += bytes_inside(r.first, r.second, regions.regions[k]);
            fuzz_check(regions.regions[k].used == used, "a region's use is the join's bytes in it");
        }
        std::uint64_t outside = 0;
        for (const auto& s : join.spans) {
            std::uint64_t in = 0;
            for (std::size_t k = 0; k < regions.count; ++k)
                in += bytes_inside(s.first, s.second, regions.regions[k]);
            outside += s.second - s.first + 1 - in;
        }
        std::uint64_t counted = 0, entries = 0;
        bool summed_up = false;
        for (std::size_t i = 0; i < model.entry_count; ++i) {
            const entry& e = model.entries[i];
            if (e.kind != KIND_OUTSIDE_REGION)
                continue;
            ++entries;
            counted += e.fields.outside_region.bytes;
            summed_up = summed_up || e.summary;
        }
        fuzz_check((entries > 0) == (outside > 0), "an outside-region problem when a record writes outside");
        fuzz_check(summed_up || counted == outside, "the bytes outside are the records'");
        const json_value& listed = document["regions"];
        fuzz_check(listed.items.size() == regions.count, "the JSON has every region");
        for (std::size_t k = 0; k < regions.count; ++k)
            fuzz_check(listed.items[k]["used"].whole() == regions.regions[k].used,
                       "the JSON has each region's use");
    }
    const std::string picture = written(write_map, &model);
    fuzz_check(lines_within(picture, 80), "the picture keeps within 80 columns");
    free_join_model(&model);
    return 0;
}
