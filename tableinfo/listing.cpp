#include "tableinfo/listing.h"

#include <cerrno>
#include <cstring>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "common/lister_command_line.h"
#include "tableinfo/text_findings.h"

namespace {

// The model being filled and where its writer writes.
struct listing {
    std::FILE* out;
    const listing_writer* writer;
    const unsigned char* image;
    listing_model model;
};

// The tail word's bytes as stored, or reversed; a byte past the data is "..".
void tail_text(const unsigned char* word, std::uint32_t in_data, int reversed, char* text)
{
    // Bytes 11 22 33 44 give "11223344", or "44332211" when reversed; with only two bytes in the
    // data, the stored form is "1122....". Each step writes a terminator that the next one
    // overwrites, so text needs room for 9 characters.
    for (std::uint32_t k = 0; k < 4; ++k) {
        std::uint32_t from = reversed ? 3 - k : k;
        if (from < in_data)
            std::snprintf(text + 2 * k, 3, "%02X", word[from]);
        else
            std::snprintf(text + 2 * k, 3, "..");
    }
}

void take_section(void* context, const walk_section* r)
{
    listing* l = static_cast<listing*>(context);
    // After a failed write nothing more is written: what reached the output
    // stays a prefix of the listing, and a full device costs no formatting.
    if (std::ferror(l->out))
        return;
    listing_row row{r->number, r->offset, r->count, r->companion, r->whole_words, r->tail_length, "-", "-"};
    if (r->tail_length != 0) {
        // "-le" reverses only a tail word that lies wholly inside the data.
        const unsigned char* word = l->image + r->tail_offset;
        tail_text(word, r->tail_in_data, 0, row.stored);
        tail_text(word, r->tail_in_data, r->tail_in_data == 4, row.little);
    }
    l->writer->row(l->out, &l->model, &row);
    ++l->model.sections;
    l->model.tails += r->tail_length != 0;
}

void take_end(void* context, const walk_end* r)
{
    listing* l = static_cast<listing*>(context);
    listing_verdict* v = &l->model.verdict;
    const std::uint32_t bytes = l->model.bytes;
    v->status = r->status;
    v->at = r->at;
    v->size = r->size;
    v->item = r->item;
    v->section = r->section;
    if (r->status != STATUS_OK) {
        // The item due, or where the data ends when it starts past the data.
        v->place = place_of_break(&l->model.findings->positions, r->at, bytes);
        v->bytes_left = r->at <= bytes ? bytes - r->at : 0;
    }
    if (!std::ferror(l->out))
        l->writer->verdict(l->out, &l->model);
}

} // namespace

// Only for text and messages; the JSON name of standard input is "-".
const char* shown_name(const char* name)
{
    return name != nullptr ? name : "standard input";
}

void expected_text(const listing_verdict* v, char* what, std::size_t size)
{
    switch (v->item) {
    case WALK_LEAD_WORD: std::snprintf(what, size, "a lead word"); break;
    case WALK_COUNT_WORD: std::snprintf(what, size, "a count word"); break;
    case WALK_COMPANION_WORD: std::snprintf(what, size, "a companion word"); break;
    case WALK_PAYLOAD:
        std::snprintf(what, size, "%lu payload bytes and a byte after them",
                      static_cast<unsigned long>(v->size));
        break;
    default: std::snprintf(what, size, "a tail word"); break;
    }
}

namespace {

const listing_writer* writer_for(const list_form* form)
{
    if (form->json)
        return &LISTING_JSON;
    return form->quiet ? &LISTING_QUIET : &LISTING_TEXT;
}

} // namespace

void print_not_read(std::FILE* out, const char* name, const list_form* form, int error_number)
{
    writer_for(form)->not_read(out, name, error_number);
}

int list_stream(std::FILE* in, std::FILE* out, const char* name, const list_form* form, list_result* result)
{
    *result = list_result{};
    const listing_writer* writer = writer_for(form);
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
        result->shown = writer != &LISTING_QUIET;
        writer->not_read(out, name, error_number);
        return LISTER_EXIT_TROUBLE;
    }

    listing l{out, writer, image, listing_model{}};
    listing_model* m = &l.model;
    m->name = name;
    m->headed = form->headed;
    m->spaced = form->spaced;
    m->bytes = byte_count;
    m->findings = &findings;
    std::uint32_t cursor = 0;
    int lead_status = STATUS_OK;
    m->lead_word = read_word32(image, byte_count, &cursor, &lead_status);
    m->has_lead_word = lead_status == STATUS_OK;
    if (m->has_lead_word)
        std::memcpy(m->lead_bytes, image, 4);
    l.writer->image(out, m);
    const walk_observer walk{take_section, take_end, &l};
    result->walk_status = walk_section_table_observed(MODE_BIG, image, byte_count, &walk);
    l.writer->findings(out, m);
    result->findings = findings.count + findings.not_kept;
    // The quiet writer writes the lines of a broken table and of findings alone.
    result->shown = writer != &LISTING_QUIET || result->walk_status != STATUS_OK || result->findings != 0;
    release_image_block(image);
    free_findings(&findings);
    return result->walk_status == STATUS_OK && result->findings == 0 ? LISTER_EXIT_GOOD : LISTER_EXIT_PROBLEM;
}
