#include "join_model.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>

#include "record_parse.h"

namespace {

const char* const KIND_NAMES[KIND_COUNT] = {
    "not-a-record",    "checksum",    "termination-inside", "count-record",  "first-line-data",
    "data-after-stop", "overlap",     "address-wrap",       "start-address", "narrow-data",
    "blank-line",      "empty-input", "first-line-other",   "no-stop",       "header-inside",
};

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// "1 data record", "2 data records".
std::string counted(std::uint64_t n, const char* one, const char* many)
{
    return format("%" PRIu64 " %s", n, n == 1 ? one : many);
}

// An address as wide as its record type writes it.
std::string address_text(std::uint64_t address, int type)
{
    return format("%0*" PRIX64, 2 * address_bytes_of(type), address);
}

std::string not_a_record_text(const entry& e)
{
    switch (static_cast<record_fault>(e.a)) {
    case RECORD_NO_TYPE: return "does not begin with S and a type digit";
    case RECORD_NO_SUCH_TYPE: return "S4 is not a record type";
    case RECORD_NOT_HEX: return format("character %" PRIu64 " is not a hex digit", e.b);
    case RECORD_ODD_DIGITS: return "an odd number of hex digits";
    case RECORD_TOO_SHORT:
        return format("too short for S%d: %s after the byte count", static_cast<int>(e.e),
                      counted(e.d, "byte", "bytes").c_str());
    case RECORD_COUNT_MISMATCH:
        return format("byte count %02" PRIX64 " (%" PRIu64 ") but %s follow", e.c, e.c,
                      counted(e.d, "byte", "bytes").c_str());
    case RECORD_OK: break;
    }
    return "";
}

} // namespace

const char* kind_name(entry_kind kind)
{
    return KIND_NAMES[kind];
}

void init_join_model(join_model* model)
{
    model->inputs.clear();
    init_address_ranges(&model->addresses);
    model->data_records = 0;
    model->data_bytes = 0;
    model->entries.clear();
    model->last_entry.clear();
}

int add_input(join_model* model, const std::string& name, int position)
{
    input_summary in{};
    in.name = name;
    in.position = position;
    init_range_set(&in.ranges);
    model->inputs.push_back(std::move(in));
    // The moved map has an end of its own.
    model->inputs.back().ranges.last_grown = model->inputs.back().ranges.ranges.end();
    model->last_entry.resize(model->inputs.size() * KIND_COUNT, -1);
    return static_cast<int>(model->inputs.size()) - 1;
}

entry* last_entry(join_model* model, entry_kind kind, int input)
{
    long at = model->last_entry[static_cast<std::size_t>(input) * KIND_COUNT + kind];
    return at < 0 ? nullptr : &model->entries[static_cast<std::size_t>(at)];
}

void add_entry(join_model* model, entry_kind kind, int input, std::uint64_t line, bool continues,
               const entry& numbers)
{
    entry* last = last_entry(model, kind, input);
    if (last != nullptr && (last->summary || continues)) {
        last->last_line = line;
        ++last->lines;
        return;
    }
    input_summary& in = model->inputs[static_cast<std::size_t>(input)];
    entry e = numbers;
    e.kind = kind;
    e.input = input;
    e.line = line;
    e.last_line = line;
    e.lines = 1;
    e.summary = in.shown[kind] >= ENTRIES_SHOWN;
    ++in.shown[kind];
    model->last_entry[static_cast<std::size_t>(input) * KIND_COUNT + kind] =
        static_cast<long>(model->entries.size());
    model->entries.push_back(e);
}

void finish_join_model(join_model* model)
{
    // A count record whose count is right does no harm.
    std::vector<entry> kept;
    for (const entry& e : model->entries)
        if (!(e.kind == KIND_COUNT_RECORD && !e.summary && e.lines == 1 && e.b == model->data_records))
            kept.push_back(e);
    model->entries.swap(kept);
    model->last_entry.assign(model->last_entry.size(), -1);
}

std::uint64_t problem_count(const join_model* model)
{
    std::uint64_t n = 0;
    for (const entry& e : model->entries)
        n += is_problem(e.kind);
    return n;
}

std::string entry_text(const join_model* model, const entry& e)
{
    if (e.summary)
        return format("%" PRIu64 " more %s like this, not shown one by one", e.lines,
                      e.lines == 1 ? "line" : "lines");
    const int type = static_cast<int>(e.a);
    std::string text;
    switch (e.kind) {
    case KIND_NOT_A_RECORD: text = not_a_record_text(e); break;
    case KIND_CHECKSUM: text = format("checksum %02" PRIX64 ", computed %02" PRIX64, e.a, e.b); break;
    case KIND_TERMINATION_INSIDE:
        text =
            format("S%d (start %s) in the join: a loader stops here", type, address_text(e.b, type).c_str());
        if (model->data_records > e.c)
            text += format(", before %s (%s)",
                           counted(model->data_records - e.c, "data record", "data records").c_str(),
                           counted(model->data_bytes - e.d, "byte", "bytes").c_str());
        break;
    case KIND_COUNT_RECORD:
        text = format("S%d in the join counts %s, the join has %" PRIu64, type,
                      counted(e.b, "data record", "data records").c_str(), model->data_records);
        break;
    case KIND_FIRST_LINE_DATA:
        text = format("dropped by splicer: S%d data record at %s, %s; no S0 header", type,
                      address_text(e.b, type).c_str(), counted(e.c, "byte", "bytes").c_str());
        break;
    case KIND_DATA_AFTER_STOP:
        text = format("%s (%s) after the S7 on line %" PRIu64 " are left out",
                      counted(e.a, "data record", "data records").c_str(),
                      counted(e.b, "byte", "bytes").c_str(), e.c);
        break;
    case KIND_OVERLAP: {
        const std::string& earlier = model->inputs[static_cast<std::size_t>(e.earlier_input)].name;
        std::string lines = e.c == e.d ? format("%" PRIu64, e.c) : format("%" PRIu64 "-%" PRIu64, e.c, e.d);
        text = format("%08" PRIX64 "-%08" PRIX64 " (%s) also written by ", e.a, e.b,
                      counted(e.b - e.a + 1, "byte", "bytes").c_str()) +
               earlier + ":" + lines;
        break;
    }
    case KIND_ADDRESS_WRAP: {
        const std::uint64_t top = (std::uint64_t{1} << (8 * address_bytes_of(type))) - 1;
        text = format("S%d at %s with %s runs past %s; not counted", type, address_text(e.b, type).c_str(),
                      counted(e.c, "byte", "bytes").c_str(), address_text(top, type).c_str());
        break;
    }
    case KIND_START_ADDRESS:
        text = format("start address %08" PRIX64 " becomes 00000000 in the join", e.a);
        break;
    case KIND_NARROW_DATA: {
        const input_summary& in = model->inputs[static_cast<std::size_t>(e.input)];
        text = format("S1/S2 data (%" PRIu64 "/%" PRIu64 " records) ends with splicer's S7, meant for S3",
                      in.records[1], in.records[2]);
        break;
    }
    case KIND_BLANK_LINE: text = "blank line, copied into the join"; break;
    case KIND_EMPTY_INPUT: text = "empty input, nothing copied"; break;
    case KIND_FIRST_LINE_OTHER:
        if (e.a == FIRST_LINE_BLANK)
            text = "first line is blank, dropped: no S0 header";
        else if (e.b == 7)
            text = "first line is an S7 line, dropped unread: copying goes on";
        else
            text = "first line, dropped unread, is no S0 header or data record";
        break;
    case KIND_NO_STOP: text = "no S7 line: copied to its end"; break;
    case KIND_HEADER_INSIDE: text = "S0 header copied into the middle of the join"; break;
    case KIND_COUNT: break;
    }
    // An overlap's text already spans its run.
    if (e.lines > 1 && e.kind != KIND_OVERLAP)
        text += format(" (first of %" PRIu64 " lines)", e.lines);
    return text;
}
