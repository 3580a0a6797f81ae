#include "listing.h"

#include <cstdlib>

#include "../tailswap/driver.h"
#include "../tailswap/hex_reader.h"
#include "../tailswap/image_types.h"
#include "../tailswap/section_walk.h"

namespace {

// The rows' columns; the page gives them as stable.
constexpr const char* ROW_FORMAT = "%7s %10s %10s %9s %10s %4s %8s %8s\n";

struct listing {
    std::FILE* out;
    const unsigned char* image;
    std::uint32_t byte_count;
    int rows;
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

void print_row(listing* l, const walk_report* r)
{
    if (l->rows++ == 0)
        std::fprintf(l->out, ROW_FORMAT, "section", "offset", "count", "companion", "words", "tail",
                     "stored", "as -le");
    char number[12], offset[12], count[12], companion[12], words[12], tail[12];
    char stored[12] = "-";
    char little[12] = "-";
    std::snprintf(number, sizeof number, "%lu", static_cast<unsigned long>(r->section));
    std::snprintf(offset, sizeof offset, "%lu", static_cast<unsigned long>(r->offset));
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(r->count));
    std::snprintf(companion, sizeof companion, "%08lX", static_cast<unsigned long>(r->companion));
    std::snprintf(words, sizeof words, "%lu", static_cast<unsigned long>(r->whole_words));
    std::snprintf(tail, sizeof tail, "%lu", static_cast<unsigned long>(r->tail_length));
    if (r->tail_length != 0) {
        // "-le" reverses only a tail word that lies wholly inside the data.
        const unsigned char* word = l->image + r->tail_offset;
        tail_text(word, r->tail_in_data, 0, stored);
        tail_text(word, r->tail_in_data, r->tail_in_data == 4, little);
    }
    std::fprintf(l->out, ROW_FORMAT, number, offset, count, companion, words, tail, stored, little);
}

const char* plural(std::uint32_t n)
{
    return n == 1 ? "" : "s";
}

void print_end(listing* l, const walk_report* r)
{
    const unsigned long at = r->at;
    if (r->status == STATUS_OK) {
        std::uint32_t after = l->byte_count - r->at - r->size;
        std::fprintf(l->out, "end: count word 0 at byte %lu, %lu byte%s after it\n", at,
                     static_cast<unsigned long>(after), plural(after));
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
    char where[24];
    if (r->item == WALK_LEAD_WORD)
        std::snprintf(where, sizeof where, "table");
    else
        std::snprintf(where, sizeof where, "section %lu", static_cast<unsigned long>(r->section));
    // After a cut-short tail word the next item starts past the data.
    char left[48];
    if (r->at <= l->byte_count) {
        std::uint32_t n = l->byte_count - r->at;
        std::snprintf(left, sizeof left, "%lu byte%s left", static_cast<unsigned long>(n), plural(n));
    } else {
        std::snprintf(left, sizeof left, "the data ends at byte %lu", static_cast<unsigned long>(l->byte_count));
    }
    std::fprintf(l->out, "broken: %s at byte %lu: expected %s, %s; tailswap: %s\n", where, at, what, left,
                 status_message(r->status));
}

void observe(void* context, const walk_report* report)
{
    listing* l = static_cast<listing*>(context);
    if (report->stopped)
        print_end(l, report);
    else
        print_row(l, report);
}

// Printable ASCII, so that the lead word can be shown as text.
int is_printable(unsigned char c)
{
    return c >= 0x20 && c <= 0x7E;
}

} // namespace

int print_listing(std::FILE* out, unsigned char* image, std::uint32_t byte_count)
{
    std::fprintf(out, "image: %lu byte%s", static_cast<unsigned long>(byte_count), plural(byte_count));
    std::uint32_t cursor = 0;
    int status = STATUS_OK;
    std::uint32_t lead = read_word32(image, byte_count, &cursor, &status);
    if (status == STATUS_OK) {
        std::fprintf(out, ", lead word %08lX", static_cast<unsigned long>(lead));
        if (is_printable(image[0]) && is_printable(image[1]) && is_printable(image[2]) &&
            is_printable(image[3]))
            std::fprintf(out, " \"%c%c%c%c\"", image[0], image[1], image[2], image[3]);
    }
    std::fputc('\n', out);

    listing l{out, image, byte_count, 0};
    return walk_section_table_observed(MODE_BIG, image, byte_count, observe, &l);
}

int is_reader_failure(int status)
{
    // The walk ends with one of three; anything else comes from the reader.
    return status != STATUS_OK && status != ERR_END_OF_DATA_32 && status != ERR_PAST_END;
}

int list_stream(std::FILE* in, std::FILE* out, const char* heading)
{
    std::uint32_t byte_count = 0;
    int status = STATUS_OK;
    unsigned char* image = read_hex_image(in, &byte_count, &status);
    if (image == nullptr)
        return status;
    if (heading != nullptr)
        std::fprintf(out, "%s\n", heading);
    status = print_listing(out, image, byte_count);
    release_image_block(image);
    return status;
}
