#include <cinttypes>
#include <string>
#include <vector>

#include "../common/json_text.h"
#include "listing.h"

namespace {

void json_string(std::FILE* out, const std::string& text)
{
    json_write_string(out, text.data(), text.size());
}

void json_ranges(std::FILE* out, const std::vector<address_range>& ranges, const char* indent)
{
    std::fputs("[", out);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const address_range& r = ranges[i];
        std::fprintf(out, "%s\n%s  {\"first\": %" PRIu64 ", \"last\": %" PRIu64 ", \"bytes\": %" PRIu64 "}",
                     i > 0 ? "," : "", indent, r.first, r.last, r.last - r.first + 1);
    }
    std::fprintf(out, "%s]", ranges.empty() ? "" : (std::string("\n") + indent).c_str());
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
    return "other";
}

void json_input(std::FILE* out, const input_summary& in)
{
    std::fputs("    {\n      \"name\": ", out);
    json_string(out, in.name);
    std::fprintf(out, ",\n      \"lines\": %" PRIu64 ",\n      \"header\": ", in.lines);
    if (in.has_header)
        json_string(out, in.header);
    else
        std::fputs("null", out);
    std::fprintf(out, ",\n      \"first_line\": \"%s\",\n      \"ranges\": ", first_line_name(in.first_line));
    json_ranges(out, ranges_of(&in.ranges), "      ");
    std::fputs(",\n      \"records\": {", out);
    for (int type = 0; type < 10; ++type)
        std::fprintf(out, "%s\"S%d\": %" PRIu64, type > 0 ? ", " : "", type, in.records[type]);
    std::fputs("},\n      \"stop\": ", out);
    if (!in.stopped) {
        std::fputs("null", out);
    } else {
        std::fprintf(out, "{\"line\": %" PRIu64 ", \"start_address\": ", in.stop_line);
        if (in.stop_address_known)
            std::fprintf(out, "%" PRIu64 "}", in.stop_address);
        else
            std::fputs("null}", out);
    }
    std::fprintf(out,
                 ",\n      \"after_stop\": {\"lines\": %" PRIu64 ", \"data_records\": %" PRIu64
                 ", \"bytes\": %" PRIu64 "}\n    }",
                 in.after_lines, in.after_data_records, in.after_bytes);
}

void json_entries(std::FILE* out, const join_model* model, bool problems)
{
    std::fputs("[", out);
    const char* separator = "\n";
    for (const entry& e : model->entries) {
        if (is_problem(e.kind) != problems)
            continue;
        std::fprintf(out, "%s    {\"file\": ", separator);
        json_string(out, model->inputs[static_cast<std::size_t>(e.input)].name);
        std::fprintf(out, ", \"line\": %" PRIu64 ", \"last_line\": %" PRIu64 ", \"kind\": \"%s\", \"text\": ",
                     e.line, e.last_line, kind_name(e.kind));
        json_string(out, entry_text(model, e));
        std::fputs("}", out);
        separator = ",\n";
    }
    std::fputs(*separator == ',' ? "\n  ]" : "]", out);
}

} // namespace

void write_json(std::FILE* out, const join_model* model)
{
    std::fputs("{\n  \"inputs\": [", out);
    for (std::size_t i = 0; i < model->inputs.size(); ++i) {
        std::fputs(i > 0 ? ",\n" : "\n", out);
        json_input(out, model->inputs[i]);
    }
    std::fputs(model->inputs.empty() ? "],\n" : "\n  ],\n", out);
    const std::vector<address_range> ranges = merged_ranges(&model->addresses);
    std::fputs("  \"join\": {\n    \"ranges\": ", out);
    json_ranges(out, ranges, "    ");
    std::fprintf(out,
                 ",\n    \"bytes\": %" PRIu64 ",\n    \"data_records\": %" PRIu64
                 ",\n    \"start_address\": 0\n  },\n  \"problems\": ",
                 total_bytes(ranges), model->data_records);
    json_entries(out, model, true);
    std::fputs(",\n  \"notes\": ", out);
    json_entries(out, model, false);
    std::fputs("\n}\n", out);
}
