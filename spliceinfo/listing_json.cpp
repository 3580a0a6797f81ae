/*
 * Writes the finished model as JSON straight to the stream, without building the document first.
 * write_json sets the order of the members: json_input for each input, the join with its merged
 * ranges, then two passes over the same entries through json_entries, first for problems and then
 * for notes. The helpers and their callers share the work of commas, indents and closing brackets,
 * so a member that is moved must take its separators along. The model is only read.
 */
#include <cinttypes>
#include <cstring>

#include "common/json_text.h"
#include "common/stream_print.h"
#include "spliceinfo/listing.h"
#include "spliceinfo/listing_regions.h"

namespace {

// The ranges that `next` gives from `from`, as an array.
template <class From>
void json_ranges(std::FILE* out, const From* from, int (*next)(const From*, range_cursor*, address_range*),
                 const char* indent)
{
    print_text(out, "[");
    // The cursor starts zeroed and `next` moves it on. `last` is part of the range, so first 256
    // and last 511 give 256 bytes. The line break before the closing bracket comes only after an
    // item, so an empty list is "[]".
    range_cursor cursor{};
    address_range r;
    int items = 0;
    while (next(from, &cursor, &r)) {
        print_to(out, "%s\n%s  {\"first\": %" PRIu64 ", \"last\": %" PRIu64 ", \"bytes\": %" PRIu64 "}",
                 items++ > 0 ? "," : "", indent, r.first, r.last, r.last - r.first + 1);
    }
    if (items > 0)
        print_to(out, "\n%s", indent);
    print_text(out, "]");
}

const char* first_line_name(first_line_kind kind)
{
    switch (kind) {
    case FIRST_LINE_KEPT: return "kept";
    case FIRST_LINE_NONE: return "none";
    case FIRST_LINE_HEADER: return "header";
    case FIRST_LINE_DATA: return "data";
    case FIRST_LINE_BLANK: return "blank";
    case FIRST_LINE_OTHER: return "other";
    }
    // The switch has no default label, so a compiler can warn of a new kind without a name; this
    // line serves a value outside the enum.
    return "other";
}

void json_error(std::FILE* out, const input_summary& in)
{
    // This also closes the input's object, so it must be written last.
    print_text(out, ",\n      \"error\": ");
    if (in.error_number == 0)
        print_text(out, "null");
    else
        json_write_c_string(out, std::strerror(in.error_number));
    print_text(out, "\n    }");
}

void json_input(std::FILE* out, const input_summary& in)
{
    print_text(out, "    {\n      \"name\": ");
    json_write_c_string(out, in.name);
    // The members are the same as for an opened input, but null or empty. An input that failed
    // after it was opened goes on below, with its counts and its error.
    if (!in.opened) {
        // Nothing of it is known but why.
        print_text(out, ",\n      \"lines\": null,\n      \"header\": null,\n      \"first_line\": null,\n"
                        "      \"ranges\": [],\n      \"records\": null,\n      \"stop\": null,\n"
                        "      \"after_stop\": null");
        json_error(out, in);
        return;
    }
    print_to(out, ",\n      \"lines\": %" PRIu64 ",\n      \"header\": ", in.lines);
    // Written by length, since header data may hold zero bytes. An S0 record without data gives an
    // empty string, no S0 record gives null.
    if (in.has_header)
        json_write_string(out, reinterpret_cast<const char*>(in.header), in.header_bytes);
    else
        print_text(out, "null");
    print_to(out, ",\n      \"first_line\": \"%s\",\n      \"ranges\": ", first_line_name(in.first_line));
    json_ranges(out, &in.ranges, next_range, "      ");
    print_text(out, ",\n      \"records\": {");
    for (int type = 0; type < 10; ++type)
        print_to(out, "%s\"S%d\": %" PRIu64, type > 0 ? ", " : "", type, in.records[type]);
    print_text(out, "},\n      \"stop\": ");
    if (!in.stopped) {
        print_text(out, "null");
    } else {
        print_to(out, "{\"line\": %" PRIu64 ", \"start_address\": ", in.stop_line);
        if (in.stop_address_known)
            print_to(out, "%" PRIu64 "}", in.stop_address);
        else
            print_text(out, "null}");
    }
    print_to(out,
             ",\n      \"after_stop\": {\"lines\": %" PRIu64 ", \"data_records\": %" PRIu64
             ", \"bytes\": %" PRIu64 "}",
             in.after_lines, in.after_data_records, in.after_bytes);
    json_error(out, in);
}

void json_entries(std::FILE* out, const join_model* model, bool problems)
{
    print_text(out, "[");
    // The separator also tells whether an entry was written: it begins with a comma only after the
    // first. Entries of the other sort are passed over before it is used, so they leave no stray
    // comma.
    const char* separator = "\n";
    for (std::size_t i = 0; i < model->entry_count; ++i) {
        const entry& e = model->entries[i];
        if (is_problem(e.kind) != problems)
            continue;
        print_to(out, "%s    {\"file\": ", separator);
        json_write_c_string(out, model->inputs[e.input].name);
        print_to(out,
                 ", \"line\": %" PRIu64 ", \"last_line\": %" PRIu64 ", \"kind\": \"%s\", \"text\": ", e.line,
                 e.last_line, kind_name(e.kind));
        entry_words words;
        entry_text(model, e, &words);
        // The three pieces make one string. The name is only pointed to, so its length is not
        // bound by the buffers.
        const char* const pieces[] = {words.head, words.name, words.tail};
        json_write_pieces(out, pieces, 3);
        print_text(out, "}");
        separator = ",\n";
    }
    print_text(out, *separator == ',' ? "\n  ]" : "]");
}

} // namespace

void write_json(std::FILE* out, const join_model* model)
{
    print_to(out, "{\n  \"schema_version\": %d,\n  \"inputs\": [", SPLICEINFO_SCHEMA_VERSION);
    for (std::size_t i = 0; i < model->input_count; ++i) {
        print_text(out, i > 0 ? ",\n" : "\n");
        json_input(out, model->inputs[i]);
    }
    print_text(out, model->input_count == 0 ? "],\n" : "\n  ],\n");
    print_text(out, "  \"join\": {\n    \"ranges\": ");
    json_ranges(out, &model->addresses, next_merged_range, "    ");
    // start.address counts only with from_input; otherwise the address is written as 0 and the
    // record as null.
    const join_start& start = model->start;
    print_to(out,
             ",\n    \"bytes\": %" PRIu64 ",\n    \"data_records\": %" PRIu64
             ",\n    \"start_address\": %" PRIu64 ",\n    \"start_record\": ",
             written_bytes(&model->addresses), model->data_records, start.from_input ? start.address : 0);
    if (start.from_input) {
        print_text(out, "{\"file\": ");
        json_write_c_string(out, model->inputs[start.input].name);
        print_to(out, ", \"line\": %" PRIu64 ", \"type\": \"S%d\"}", start.line, start.type);
    } else {
        print_text(out, "null");
    }
    print_text(out, "\n  },\n  \"problems\": ");
    json_entries(out, model, true);
    print_text(out, ",\n  \"notes\": ");
    json_entries(out, model, false);
    // Without regions the member is absent, not empty. write_json_regions writes its own leading
    // comma, so it must follow another member.
    if (model->regions != nullptr)
        write_json_regions(out, model);
    print_text(out, "\n}\n");
}
