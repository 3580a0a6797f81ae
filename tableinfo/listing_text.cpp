// The listing as text, in the stable layout of tableinfo(1).

#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "ascii_hex/status_messages.h"
#include "common/lister_command_line.h"
#include "common/stream_print.h"
#include "common/text_escape.h"
#include "tableinfo/listing_model.h"

namespace {

// The rows' columns; the page gives them as stable.
constexpr const char* ROW_FORMAT = "%7s %10s %10s %9s %10s %4s %8s %8s\n";

void image(std::FILE* out, const listing_model* m)
{
    if (m->headed)
        print_to(out, "%s:\n", shown_name(m->name));
    print_to(out, "image: %lu byte%s", ul(m->bytes), plural(m->bytes));
    if (m->has_lead_word) {
        // Room for four bytes at up to four characters each once escaped, and the terminator: 17.
        char text[4 * 4 + 1];
        escape_text(m->lead_bytes, 4, text);
        print_to(out, ", lead word %08lX \"%s\"", ul(m->lead_word), text);
    }
    print_char(out, '\n');
}

void row(std::FILE* out, const listing_model* m, const listing_row* r)
{
    // The column heading comes with the first row, so a table without sections prints none.
    if (m->sections == 0)
        print_to(out, ROW_FORMAT, "section", "offset", "count", "companion", "words", "tail", "stored",
                 "as-le");
    // The numbers become strings first so that heading and rows can share one format of %s
    // columns. A 32-bit value has at most 10 digits, which fits in 12.
    char number[12], offset[12], count[12], companion[12], words[12], tail[12];
    std::snprintf(number, sizeof number, "%lu", ul(r->number));
    std::snprintf(offset, sizeof offset, "%lu", ul(r->offset));
    std::snprintf(count, sizeof count, "%lu", ul(r->count));
    std::snprintf(companion, sizeof companion, "%08lX", ul(r->companion));
    std::snprintf(words, sizeof words, "%lu", ul(r->whole_words));
    std::snprintf(tail, sizeof tail, "%lu", ul(r->tail_length));
    print_to(out, ROW_FORMAT, number, offset, count, companion, words, tail, r->stored, r->little);
}

void verdict(std::FILE* out, const listing_model* m)
{
    const listing_verdict* v = &m->verdict;
    if (v->status == STATUS_OK) {
        // The bytes behind the count word 0: with 50 bytes and the 4-byte word at 40, 50 - 40 - 4
        // leaves 6.
        const std::uint32_t after = m->bytes - v->at - v->size;
        print_to(out, "end: count word 0 at byte %lu, %lu byte%s after it; %lu section%s, %lu tail word%s\n",
                 ul(v->at), ul(after), plural(after), ul(m->sections), plural(m->sections), ul(m->tails),
                 plural(m->tails));
        return;
    }
    char what[64];
    expected_text(v, what, sizeof what);
    char where[24];
    // A missing lead word comes before any section, so there is no section number to give.
    if (v->item == WALK_LEAD_WORD)
        std::snprintf(where, sizeof where, "table");
    else
        std::snprintf(where, sizeof where, "section %lu", ul(v->section));
    // After a cut-short tail word the next item starts past the data.
    char rest[48];
    // With 10 bytes of data and the next item due at byte 12, a count of bytes left would say
    // nothing, so the line gives the end, byte 10. An item due exactly at the end has "0 bytes
    // left".
    if (v->at <= m->bytes)
        std::snprintf(rest, sizeof rest, "%lu byte%s left", ul(v->bytes_left), plural(v->bytes_left));
    else
        std::snprintf(rest, sizeof rest, "the data ends at byte %lu", ul(m->bytes));
    print_to(out, "broken: %s at byte %lu (line %llu, column %llu): expected %s, %s; tailswap: %s\n", where,
             ul(v->at), ull(v->place.line), ull(v->place.column), what, rest, status_message(v->status));
}

void findings(std::FILE* out, const listing_model* m)
{
    const text_findings* f = m->findings;
    char text[FINDING_TEXT_SIZE];
    // Each line starts with line and column, as in "3:17: stray: ...". The loop stops once the
    // output has failed.
    for (std::size_t k = 0; k < f->count && !std::ferror(out); ++k) {
        const finding* item = &f->items[k];
        finding_text(f, item, text, sizeof text);
        print_to(out, "%llu:%llu: %s: %s\n", ull(item->where.line), ull(item->where.column),
                 finding_kind_name(item->kind), text);
    }
    // Findings past the limit were counted but not stored, so only their number can be told.
    if (f->not_kept != 0)
        print_to(out, "more: %llu further finding%s not listed\n", ull(f->not_kept), plural(f->not_kept));
}

// The error number goes unused: the driver reports the reason on standard error.
void not_read(std::FILE* out, const char* name, int)
{
    print_to(out, LISTER_NOT_READ, shown_name(name));
}

// The quiet listing: the text's own lines, and before the first of an
// input (the broken line, else the first finding) the blank line after an
// earlier input's lines and its heading.
void quiet_heading(std::FILE* out, const listing_model* m)
{
    // Set by the driver when an earlier input wrote a line, so the quiet output never begins with
    // a blank one.
    if (m->spaced)
        print_char(out, '\n');
    if (m->headed)
        print_to(out, "%s:\n", shown_name(m->name));
}

// Prints no heading yet: whether this input has any problem is known only after the walk or from
// the findings.
void quiet_image(std::FILE*, const listing_model*)
{}

// The walk still counts each section in the model, though no row is printed.
void quiet_row(std::FILE*, const listing_model*, const listing_row*)
{}

void quiet_verdict(std::FILE* out, const listing_model* m)
{
    if (m->verdict.status == STATUS_OK)
        return;
    // A broken table brings the heading out here, and quiet_findings then leaves it out.
    quiet_heading(out, m);
    verdict(out, m);
}

void quiet_findings(std::FILE* out, const listing_model* m)
{
    if (m->findings->count == 0 && m->findings->not_kept == 0)
        return;
    // A status other than STATUS_OK means quiet_verdict has already printed the heading; printing
    // it again would split one input's lines in two.
    if (m->verdict.status == STATUS_OK)
        quiet_heading(out, m);
    findings(out, m);
}

// The message on standard error tells of it.
void quiet_not_read(std::FILE*, const char*, int)
{}

} // namespace

const listing_writer LISTING_TEXT = {image, row, verdict, findings, not_read};
// The quiet functions call the full verdict and findings, so a change to those lines shows in both
// listings.
const listing_writer LISTING_QUIET = {quiet_image, quiet_row, quiet_verdict, quiet_findings, quiet_not_read};
