// The listing as one JSON object, as tableinfo.schema.json describes it.

#include <cstring>

#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "ascii_hex/status_messages.h"
#include "common/json_text.h"
#include "common/stream_print.h"
#include "tableinfo/listing_model.h"

namespace {

// Opens the object and leaves it open after a comma; image and not_read both start with it.
// Standard input is named "-" here, unlike in the text listing.
void name(std::FILE* out, const char* name)
{
    print_to(out, "{\n  \"schema_version\": %d,\n  \"name\": ", TABLEINFO_SCHEMA_VERSION);
    json_write_c_string(out, name != nullptr ? name : "-");
    print_to(out, ",\n");
}

// Leaves the "sections" array open: row fills it and verdict must close it, so the calls have to
// come in that order.
void image(std::FILE* out, const listing_model* m)
{
    name(out, m->name);
    print_to(out, "  \"bytes\": %lu,\n  \"lead_word\": ", ul(m->bytes));
    if (m->has_lead_word)
        print_to(out, "\"%08lX\",\n", ul(m->lead_word));
    else
        print_to(out, "null,\n");
    print_to(out, "  \"sections\": [");
}

void row(std::FILE* out, const listing_model* m, const listing_row* r)
{
    // The comma goes before a row, not after it, because no row knows whether another follows. The
    // model counts only earlier rows, so 0 marks the first.
    print_to(out,
             "%s\n    {\"number\": %lu, \"offset\": %lu, \"count\": %lu, \"companion\": \"%08lX\", "
             "\"whole_words\": %lu, \"tail_bytes\": %lu, ",
             m->sections == 0 ? "" : ",", ul(r->number), ul(r->offset), ul(r->count), ul(r->companion),
             ul(r->whole_words), ul(r->tail_length));
    if (r->tail_length != 0)
        print_to(out, "\"tail_stored\": \"%s\", \"tail_le\": \"%s\"}", r->stored, r->little);
    else
        print_to(out, "\"tail_stored\": null, \"tail_le\": null}");
}

void verdict(std::FILE* out, const listing_model* m)
{
    const listing_verdict* v = &m->verdict;
    // Without rows this gives "[]" on one line.
    print_to(out, "%s],\n", m->sections == 0 ? "" : "\n  ");
    if (v->status == STATUS_OK) {
        // With 100 bytes and a 4-byte count word 0 at byte 92, bytes_after is 100 - 92 - 4 = 4.
        print_to(out, "  \"end\": {\"offset\": %lu, \"bytes_after\": %lu},\n  \"broken\": null,\n", ul(v->at),
                 ul(m->bytes - v->at - v->size));
        return;
    }
    // The longest text, a payload size of ten digits, takes 46 characters. It holds no quotes or
    // backslashes, so it goes into the JSON unescaped.
    char what[64];
    expected_text(v, what, sizeof what);
    print_to(out,
             "  \"end\": null,\n  \"broken\": {\"section\": %lu, \"offset\": %lu, \"line\": %llu, "
             "\"column\": %llu, \"expected\": \"%s\", \"bytes_left\": %lu, \"tailswap_message\": ",
             ul(v->section), ul(v->at), ull(v->place.line), ull(v->place.column), what, ul(v->bytes_left));
    json_write_c_string(out, status_message(v->status));
    print_to(out, "},\n");
}

void findings(std::FILE* out, const listing_model* m)
{
    const text_findings* f = m->findings;
    char text[FINDING_TEXT_SIZE];
    print_to(out, "  \"findings\": [");
    for (std::size_t k = 0; k < f->count && !std::ferror(out); ++k) {
        const finding* item = &f->items[k];
        finding_text(f, item, text, sizeof text);
        print_to(out,
                 "%s\n    {\"line\": %llu, \"column\": %llu, \"kind\": \"%s\", \"text\": ", k == 0 ? "" : ",",
                 ull(item->where.line), ull(item->where.column), finding_kind_name(item->kind));
        // A finding's text can quote characters of the input and has quotation marks of its own,
        // so it needs escaping.
        json_write_c_string(out, text);
        print_char(out, '}');
    }
    // No line feed follows the brace: the driver writes the comma or the closing bracket next.
    print_to(out, "%s],\n  \"findings_not_listed\": %llu,\n  \"error\": null\n}", f->count == 0 ? "" : "\n  ",
             ull(f->not_kept));
}

// Writes a complete object by itself, with the same members as a listed image, so that a consumer
// finds every key either way.
void not_read(std::FILE* out, const char* input, int error_number)
{
    name(out, input);
    print_to(out, "  \"bytes\": null,\n  \"lead_word\": null,\n  \"sections\": [],\n  \"end\": null,\n"
                  "  \"broken\": null,\n  \"findings\": [],\n  \"findings_not_listed\": 0,\n  \"error\": ");
    json_write_c_string(out, std::strerror(error_number));
    print_to(out, "\n}");
}

} // namespace

// The order must match the function pointers in listing_writer.
const listing_writer LISTING_JSON = {image, row, verdict, findings, not_read};
