#include "spliceinfo/join_model.h"

#include <cerrno>
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/growing_array.h"
#include "s_record/record_parse.h"

namespace {

const char* const KIND_NAMES[KIND_COUNT] = {
    "not-a-record",       "checksum",    "termination-inside", "count-record",  "first-line-data",
    "data-after-stop",    "overlap",     "address-wrap",       "start-address", "narrow-data",
    "blank-line",         "empty-input", "first-line-other",   "no-stop",       "header-inside",
    "termination-at-end",
};

// Appends to a text of `size` bytes (a NUL-terminated string).
void append(char* text, std::size_t size, const char* pattern, ...) __attribute__((format(printf, 3, 4)));

void append(char* text, std::size_t size, const char* pattern, ...)
{
    const std::size_t used = std::strlen(text);
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text + used, size - used, pattern, args);
    va_end(args);
}

// "1 data record", "2 data records".
struct counted {
    char text[48];
};

counted count_of(std::uint64_t n, const char* one, const char* many)
{
    counted c;
    std::snprintf(c.text, sizeof c.text, "%" PRIu64 " %s", n, n == 1 ? one : many);
    return c;
}

// An address as wide as its record type writes it.
struct address_digits {
    char text[24];
};

address_digits address_text(std::uint64_t address, int type)
{
    address_digits d;
    std::snprintf(d.text, sizeof d.text, "%0*" PRIX64, 2 * address_bytes_of(type), address);
    return d;
}

void not_a_record_text(const entry& e, char* text, std::size_t size)
{
    switch (static_cast<record_fault>(e.a)) {
    case RECORD_NO_TYPE: append(text, size, "does not begin with S and a type digit"); break;
    case RECORD_NO_SUCH_TYPE: append(text, size, "S4 is not a record type"); break;
    case RECORD_NOT_HEX: append(text, size, "character %" PRIu64 " is not a hex digit", e.b); break;
    case RECORD_ODD_DIGITS: append(text, size, "an odd number of hex digits"); break;
    case RECORD_TOO_SHORT:
        append(text, size, "too short for S%d: %s after the byte count", static_cast<int>(e.e),
               count_of(e.d, "byte", "bytes").text);
        break;
    case RECORD_COUNT_MISMATCH:
        append(text, size, "byte count %02" PRIX64 " (%" PRIu64 ") but %s follow", e.c, e.c,
               count_of(e.d, "byte", "bytes").text);
        break;
    case RECORD_OK: break;
    }
}

} // namespace

const char* kind_name(entry_kind kind)
{
    return KIND_NAMES[kind];
}

void init_join_model(join_model* model)
{
    *model = join_model{};
    init_address_ranges(&model->addresses);
}

void free_join_model(join_model* model)
{
    for (std::size_t i = 0; i < model->input_count; ++i)
        free_range_set(&model->inputs[i].ranges);
    std::free(model->inputs);
    std::free(model->entries);
    free_address_ranges(&model->addresses);
    *model = join_model{};
}

int add_input(join_model* model, const char* name, int position)
{
    if (!make_room(&model->inputs, &model->input_room, model->input_count, 16))
        return -1;
    input_summary* in = &model->inputs[model->input_count];
    *in = input_summary{};
    in->name = name;
    in->position = position;
    init_range_set(&in->ranges);
    for (long& at : in->last_entry)
        at = -1;
    return static_cast<int>(model->input_count++);
}

entry* last_entry(join_model* model, entry_kind kind, int input)
{
    const long at = model->inputs[input].last_entry[kind];
    return at < 0 ? nullptr : &model->entries[at];
}

int add_entry(join_model* model, entry_kind kind, int input, std::uint64_t line, bool continues,
              const entry& numbers)
{
    entry* last = last_entry(model, kind, input);
    if (last != nullptr && (last->summary || continues)) {
        last->last_line = line;
        ++last->lines;
        return 0;
    }
    if (!make_room(&model->entries, &model->entry_room, model->entry_count, 16))
        return ENOMEM;
    input_summary& in = model->inputs[input];
    entry e = numbers;
    e.kind = kind;
    e.input = input;
    e.line = line;
    e.last_line = line;
    e.lines = 1;
    e.summary = in.shown[kind] >= ENTRIES_SHOWN;
    ++in.shown[kind];
    in.last_entry[kind] = static_cast<long>(model->entry_count);
    model->entries[model->entry_count++] = e;
    return 0;
}

void finish_join_model(join_model* model)
{
    // A loader that stops at a termination record with no data record
    // after it in the join has every byte. Of a run summed up, the first
    // stands for all: when data follows it, some of them lose that data.
    for (std::size_t i = 0; i < model->entry_count; ++i) {
        entry& e = model->entries[i];
        if (e.kind == KIND_TERMINATION_INSIDE && e.c == model->data_records)
            e.kind = KIND_TERMINATION_AT_END;
    }
    for (std::size_t i = 0; i < model->input_count; ++i)
        for (long& at : model->inputs[i].last_entry)
            at = -1;
}

std::uint64_t problem_count(const join_model* model)
{
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < model->entry_count; ++i)
        n += is_problem(model->entries[i].kind);
    return n;
}

void entry_text(const join_model* model, const entry& e, entry_words* words)
{
    char* text = words->head;
    const std::size_t size = sizeof words->head;
    text[0] = '\0';
    words->name = nullptr;
    words->tail[0] = '\0';
    if (e.summary) {
        append(text, size, "%" PRIu64 " more %s like this, not shown one by one", e.lines,
               e.lines == 1 ? "line" : "lines");
        return;
    }
    const int type = static_cast<int>(e.a);
    switch (e.kind) {
    case KIND_NOT_A_RECORD: not_a_record_text(e, text, size); break;
    case KIND_CHECKSUM: append(text, size, "checksum %02" PRIX64 ", computed %02" PRIX64, e.a, e.b); break;
    case KIND_TERMINATION_INSIDE:
        append(text, size, "S%d (start %s) in the join: a loader stops here, before %s (%s)", type,
               address_text(e.b, type).text,
               count_of(model->data_records - e.c, "data record", "data records").text,
               count_of(model->data_bytes - e.d, "byte", "bytes").text);
        break;
    case KIND_TERMINATION_AT_END:
        append(text, size,
               "S%d (start %s) with no data record after it in the join: a second termination record", type,
               address_text(e.b, type).text);
        break;
    case KIND_COUNT_RECORD:
        append(text, size, "S%d counts %" PRIu64 "; %s before it in the join", type, e.b,
               count_of(e.c, "data record stands", "data records stand").text);
        break;
    case KIND_FIRST_LINE_DATA:
        if (e.d == 0) {
            append(text, size, "dropped by splicer: S%d data record at %s, %s; no S0 header", type,
                   address_text(e.b, type).text, count_of(e.c, "byte", "bytes").text);
            break;
        }
        // The line runs on past a CR: every record after it is lost too.
        append(text, size,
               "dropped by splicer: the first line runs on past a CR and holds %s (%s), lost with it",
               count_of(e.d, "data record", "data records").text, count_of(e.e, "byte", "bytes").text);
        break;
    case KIND_DATA_AFTER_STOP:
        append(text, size, "%s (%s) after the S7 on line %" PRIu64 " %s left out",
               count_of(e.a, "data record", "data records").text, count_of(e.b, "byte", "bytes").text, e.c,
               e.a == 1 ? "is" : "are");
        break;
    case KIND_OVERLAP:
        append(text, size, "%08" PRIX64 "-%08" PRIX64 " (%s) also written by ", e.a, e.b,
               count_of(e.b - e.a + 1, "byte", "bytes").text);
        words->name = model->inputs[e.earlier_input].name;
        if (e.c == e.d)
            append(words->tail, sizeof words->tail, ":%" PRIu64, e.c);
        else
            append(words->tail, sizeof words->tail, ":%" PRIu64 "-%" PRIu64, e.c, e.d);
        break;
    case KIND_ADDRESS_WRAP: {
        const std::uint64_t top = (std::uint64_t{1} << (8 * address_bytes_of(type))) - 1;
        append(text, size, "S%d at %s with %s runs past %s", type, address_text(e.b, type).text,
               count_of(e.c, "byte", "bytes").text, address_text(top, type).text);
        // S1 and S2 bytes lie on at their linear addresses, as loaders of
        // the 32-bit space place them; past FFFFFFFF there is no address.
        if (type == 3)
            append(text, size, "; %s past it left out", count_of(e.b + e.c - top - 1, "byte", "bytes").text);
        else
            append(text, size, "; counted at %08" PRIX64 "-%08" PRIX64, e.b, e.b + e.c - 1);
        break;
    }
    case KIND_START_ADDRESS:
        append(text, size, "start address %08" PRIX64 " becomes 00000000 in the join", e.a);
        break;
    case KIND_NARROW_DATA: {
        const input_summary& in = model->inputs[e.input];
        append(text, size,
               "S1/S2 data (%" PRIu64 "/%" PRIu64 " records) ends with splicer's S7, meant for S3",
               in.records[1], in.records[2]);
        break;
    }
    case KIND_BLANK_LINE: append(text, size, "blank line, copied into the join"); break;
    case KIND_EMPTY_INPUT: append(text, size, "empty input, nothing copied"); break;
    case KIND_FIRST_LINE_OTHER:
        if (e.a == FIRST_LINE_BLANK)
            append(text, size, "first line is blank, dropped: no S0 header");
        else if (e.b == 7)
            append(text, size, "first line is an S7 line, dropped unread: copying goes on");
        else
            append(text, size, "first line, dropped unread, is no S0 header or data record");
        break;
    case KIND_NO_STOP: append(text, size, "no S7 line: copied to its end"); break;
    case KIND_HEADER_INSIDE: append(text, size, "S0 header copied into the middle of the join"); break;
    case KIND_COUNT: break;
    }
    // An overlap's text already spans its run.
    if (e.lines > 1 && e.kind != KIND_OVERLAP)
        append(text, size, " (first of %" PRIu64 " lines)", e.lines);
}
