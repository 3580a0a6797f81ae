#include "tableinfo/listing.h"

#include <cerrno>
#include <cstring>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "ascii_hex/status_messages.h"
#include "common/json_text.h"
#include "common/lister_command_line.h"
#include "common/stream_print.h"
#include "common/text_escape.h"
#include "tableinfo/text_findings.h"

namespace {

// The rows' columns; the page gives them as stable.
constexpr const char* ROW_FORMAT = "%7s %10s %10s %9s %10s %4s %8s %8s\n";

struct listing {
    std::FILE* out;
    int json;
    int quiet;             // the text's problem lines alone
    const list_form* form; // for the heading of a quiet listing
    const char* name;
    int shown; // a line written
    const unsigned char* image;
    std::uint32_t byte_count;
    const text_findings* findings;
    std::uint32_t sections;
    std::uint32_t tails;
};

// The tail word's bytes as stored, or reversed; a byte past the data is "..".
void tail_text(const unsigned char* word, std::uint32_t in_data, int reversed, char* text)
{
    for (std::uint32_t k = 0; k < 4; ++k) {
        std::uint32_t from = reversed ? 3 - k : k;
        if (from < in_data)
            std::snprintf(text + 2 * k, 3, "%02X", word[from]);
        else
            std::snprintf(text + 2 * k, 3, "..");
    }
}

// Before each line of a quiet listing: the blank line after an earlier
// input's lines and the input's heading come before its first.
void quiet_line(listing* l)
{
    if (l->shown)
        return;
    l->shown = 1;
    if (l->form->spaced)
        print_char(l->out, '\n');
    if (l->form->headed)
        print_to(l->out, "%s:\n", shown_name(l->name));
}

unsigned long long ull(std::uint64_t n)
{
    return static_cast<unsigned long long>(n);
}

void print_section(void* context, const walk_section* r)
{
    listing* l = static_cast<listing*>(context);
    // After a failed write nothing more is written: what reached the output
    // stays a prefix of the listing, and a full device costs no formatting.
    if (std::ferror(l->out))
        return;
    char stored[12] = "-";
    char little[12] = "-";
    if (r->tail_length != 0) {
        // "-le" reverses only a tail word that lies wholly inside the data.
        const unsigned char* word = l->image + r->tail_offset;
        tail_text(word, r->tail_in_data, 0, stored);
        tail_text(word, r->tail_in_data, r->tail_in_data == 4, little);
        ++l->tails;
    }
    if (l->json) {
        print_to(l->out,
                 "%s\n    {\"number\": %lu, \"offset\": %lu, \"count\": %lu, \"companion\": \"%08lX\", "
                 "\"whole_words\": %lu, \"tail_bytes\": %lu, ",
                 l->sections == 0 ? "" : ",", static_cast<unsigned long>(r->number),
                 static_cast<unsigned long>(r->offset), static_cast<unsigned long>(r->count),
                 static_cast<unsigned long>(r->companion), static_cast<unsigned long>(r->whole_words),
                 static_cast<unsigned long>(r->tail_length));
        if (r->tail_length != 0)
            print_to(l->out, "\"tail_stored\": \"%s\", \"tail_le\": \"%s\"}", stored, little);
        else
            print_to(l->out, "\"tail_stored\": null, \"tail_le\": null}");
        ++l->sections;
        return;
    }
    if (l->quiet) {
        ++l->sections;
        return;
    }
    if (l->sections++ == 0)
        print_to(l->out, ROW_FORMAT, "section", "offset", "count", "companion", "words", "tail", "stored",
                 "as-le");
    char number[12], offset[12], count[12], companion[12], words[12], tail[12];
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(r->number));
    std::snprintf(offset, sizeof offset, "%lu", static_cast<unsigned long>(r->offset));
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(r->count));
    std::snprintf(companion, sizeof companion, "%08lX", static_cast<unsigned long>(r->companion));
    std::snprintf(words, sizeof words, "%lu", static_cast<unsigned long>(r->whole_words));
    std::snprintf(tail, sizeof tail, "%lu", static_cast<unsigned long>(r->tail_length));
    print_to(l->out, ROW_FORMAT, number, offset, count, companion, words, tail, stored, little);
}

const char* plural(std::uint64_t n)
{
    return n == 1 ? "" : "s";
}

void print_end(void* context, const walk_end* r)
{
    listing* l = static_cast<listing*>(context);
    if (std::ferror(l->out))
        return;
    if (l->json)
        print_to(l->out, "%s],\n", l->sections == 0 ? "" : "\n  ");
    if (r->status == STATUS_OK) {
        std::uint32_t after = l->byte_count - r->at - r->size;
        if (l->json)
            print_to(l->out, "  \"end\": {\"offset\": %lu, \"bytes_after\": %lu},\n  \"broken\": null,\n",
                     static_cast<unsigned long>(r->at), static_cast<unsigned long>(after));
        else if (!l->quiet)
            print_to(l->out,
                     "end: count word 0 at byte %lu, %lu byte%s after it; %lu section%s, %lu tail word%s\n",
                     static_cast<unsigned long>(r->at), static_cast<unsigned long>(after), plural(after),
                     static_cast<unsigned long>(l->sections), plural(l->sections),
                     static_cast<unsigned long>(l->tails), plural(l->tails));
        return;
    }
    char what[64];
    switch (r->item) {
    case WALK_LEAD_WORD: std::snprintf(what, sizeof what, "a lead word"); break;
    case WALK_COUNT_WORD: std::snprintf(what, sizeof what, "a count word"); break;
    case WALK_COMPANION_WORD: std::snprintf(what, sizeof what, "a companion word"); break;
    case WALK_PAYLOAD:
        std::snprintf(what, sizeof what, "%lu payload bytes and a byte after them",
                      static_cast<unsigned long>(r->size));
        break;
    default: std::snprintf(what, sizeof what, "a tail word"); break;
    }
    // The item due, or where the data ends when it starts past the data.
    const text_place place = place_of_break(&l->findings->positions, r->at, l->byte_count);
    const std::uint32_t left = r->at <= l->byte_count ? l->byte_count - r->at : 0;
    if (l->json) {
        print_to(l->out,
                 "  \"end\": null,\n  \"broken\": {\"section\": %lu, \"offset\": %lu, \"line\": %llu, "
                 "\"column\": %llu, \"expected\": \"%s\", \"bytes_left\": %lu, \"tailswap_message\": ",
                 static_cast<unsigned long>(r->section), static_cast<unsigned long>(r->at), ull(place.line),
                 ull(place.column), what, static_cast<unsigned long>(left));
        json_write_c_string(l->out, status_message(r->status));
        print_to(l->out, "},\n");
        return;
    }
    char where[24];
    if (r->item == WALK_LEAD_WORD)
        std::snprintf(where, sizeof where, "table");
    else
        std::snprintf(where, sizeof where, "section %lu", static_cast<unsigned long>(r->section));
    // After a cut-short tail word the next item starts past the data.
    char rest[48];
    if (r->at <= l->byte_count)
        std::snprintf(rest, sizeof rest, "%lu byte%s left", static_cast<unsigned long>(left), plural(left));
    else
        std::snprintf(rest, sizeof rest, "the data ends at byte %lu",
                      static_cast<unsigned long>(l->byte_count));
    if (l->quiet)
        quiet_line(l);
    print_to(l->out, "broken: %s at byte %lu (line %llu, column %llu): expected %s, %s; tailswap: %s\n",
             where, static_cast<unsigned long>(r->at), ull(place.line), ull(place.column), what, rest,
             status_message(r->status));
}

void print_findings(listing* l, const text_findings* f)
{
    std::FILE* out = l->out;
    const int json = l->json;
    char text[FINDING_TEXT_SIZE];
    if (json)
        print_to(out, "  \"findings\": [");
    for (std::size_t k = 0; k < f->count && !std::ferror(out); ++k) {
        const finding* item = &f->items[k];
        const text_place place = item->where;
        finding_text(f, item, text, sizeof text);
        if (json) {
            print_to(out, "%s\n    {\"line\": %llu, \"column\": %llu, \"kind\": \"%s\", \"text\": ",
                     k == 0 ? "" : ",", ull(place.line), ull(place.column), finding_kind_name(item->kind));
            json_write_c_string(out, text);
            print_char(out, '}');
        } else {
            if (l->quiet)
                quiet_line(l);
            print_to(out, "%llu:%llu: %s: %s\n", ull(place.line), ull(place.column),
                     finding_kind_name(item->kind), text);
        }
    }
    if (json)
        print_to(out, "%s],\n  \"findings_not_listed\": %llu,\n  \"error\": null\n}",
                 f->count == 0 ? "" : "\n  ", ull(f->not_kept));
    else if (f->not_kept != 0) {
        if (l->quiet)
            quiet_line(l);
        print_to(out, "more: %llu further finding%s not listed\n", ull(f->not_kept), plural(f->not_kept));
    }
}

void print_json_name(std::FILE* out, const char* name)
{
    print_to(out, "{\n  \"schema_version\": %d,\n  \"name\": ", TABLEINFO_SCHEMA_VERSION);
    json_write_c_string(out, name != nullptr ? name : "-");
    print_to(out, ",\n");
}

void print_image_line(listing* l)
{
    std::uint32_t cursor = 0;
    int status = STATUS_OK;
    std::uint32_t lead = read_word32(l->image, l->byte_count, &cursor, &status);
    if (l->json) {
        print_to(l->out, "  \"bytes\": %lu,\n  \"lead_word\": ", static_cast<unsigned long>(l->byte_count));
        if (status == STATUS_OK)
            print_to(l->out, "\"%08lX\",\n", static_cast<unsigned long>(lead));
        else
            print_to(l->out, "null,\n");
        print_to(l->out, "  \"sections\": [");
        return;
    }
    if (l->quiet)
        return;
    print_to(l->out, "image: %lu byte%s", static_cast<unsigned long>(l->byte_count), plural(l->byte_count));
    if (status == STATUS_OK) {
        char text[4 * 4 + 1];
        escape_text(l->image, 4, text);
        print_to(l->out, ", lead word %08lX \"%s\"", static_cast<unsigned long>(lead), text);
    }
    print_char(l->out, '\n');
}

} // namespace

const char* shown_name(const char* name)
{
    return name != nullptr ? name : "standard input";
}

void print_not_read(std::FILE* out, const char* name, const list_form* form, int error_number)
{
    const int json = form->json;
    if (!json && form->quiet)
        return;
    if (!json) {
        print_to(out, LISTER_NOT_READ, shown_name(name));
        return;
    }
    print_json_name(out, name);
    print_to(out, "  \"bytes\": null,\n  \"lead_word\": null,\n  \"sections\": [],\n  \"end\": null,\n"
                  "  \"broken\": null,\n  \"findings\": [],\n  \"findings_not_listed\": 0,\n  \"error\": ");
    json_write_c_string(out, std::strerror(error_number));
    print_to(out, "\n}");
}

int list_stream(std::FILE* in, std::FILE* out, const char* name, const list_form* form, list_result* result)
{
    const int json = form->json;
    *result = list_result{};
    text_findings findings{};
    const hex_text_observer observer = findings_observer(&findings);
    hex_read_options options = HEX_READ_DEFAULT;
    options.observer = &observer;
    std::uint32_t byte_count = 0;
    int status = STATUS_OK;
    errno = 0;
    unsigned char* image = read_hex_image(in, &byte_count, &status, &options);
    int error_number = errno;
    errno = 0; // from here errno tells of `out`
    if (image != nullptr && findings.out_of_memory) {
        release_image_block(image);
        image = nullptr;
        status = ERR_GROW_ALLOC;
    }
    if (image == nullptr) {
        // The reader fails for memory or for a read error.
        if (status == ERR_INITIAL_ALLOC || status == ERR_GROW_ALLOC)
            error_number = ENOMEM;
        else if (error_number == 0)
            error_number = EIO;
        free_findings(&findings);
        result->read_status = status;
        result->error_number = error_number;
        print_not_read(out, name, form, error_number);
        result->shown = !form->quiet || json;
        return LISTER_EXIT_TROUBLE;
    }
    const int quiet = form->quiet && !json;
    if (json)
        print_json_name(out, name);
    else if (form->headed && !quiet)
        print_to(out, "%s:\n", shown_name(name));

    listing l{out, json, quiet, form, name, !quiet, image, byte_count, &findings, 0, 0};
    print_image_line(&l);
    const walk_observer walk{print_section, print_end, &l};
    result->walk_status = walk_section_table_observed(MODE_BIG, image, byte_count, &walk);
    print_findings(&l, &findings);
    result->shown = l.shown;
    result->findings = findings.count + findings.not_kept;
    release_image_block(image);
    free_findings(&findings);
    return result->walk_status == STATUS_OK && result->findings == 0 ? LISTER_EXIT_GOOD : LISTER_EXIT_PROBLEM;
}
