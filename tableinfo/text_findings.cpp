#include "tableinfo/text_findings.h"

#include <cstdlib>
#include <cstring>

#include "ascii_hex/hex_writer.h"
#include "common/growing_array.h"
#include "common/text_escape.h"

namespace {

enum {
    HEADER_NOT_STX = 1,
    HEADER_NOT_ADDRESS,
    HEADER_NO_LINE_2,
    HEADER_EMPTY,
    LONG_LINE_1,       // its rest skipped as the address line, line 2 decoded
    LONG_LINE_1_TWICE, // longer than both skips, its rest decoded
    LONG_LINE_2,
};

int is_lower_case_digit(int c)
{
    return c >= 'a' && c <= 'f';
}

// A character of a place: a run of lower-case digits or of stray
// characters goes on one finding while its characters are adjacent.
int grows_a_place(int kind)
{
    return kind == FINDING_LOWER_CASE || kind == FINDING_STRAY;
}

// A long run of the same finding is told once, with a count.
int repeats(int kind)
{
    return kind == FINDING_LOWER_CASE || kind == FINDING_LONE_DIGIT || kind == FINDING_STRAY;
}

finding* last_finding(text_findings* f)
{
    if (f->spare_held)
        return &f->spare;
    return f->count == 0 ? nullptr : &f->items[f->count - 1];
}

// The set of a finding's characters, a bit each.
void note_character(finding* item, int character)
{
    if (character >= 0)
        item->characters[character >> 3] |= static_cast<unsigned char>(1u << (character & 7));
}

int holds_character(const finding* item, int c)
{
    return (item->characters[c >> 3] >> (c & 7)) & 1;
}

// Adds a finding, or the character to the last one's place, or one more
// occurrence to it. `character` is -1 for none. Returns the finding (the
// spare one when it is not kept), or null when memory ran out.
finding* add(text_findings* f, int kind, int variant, std::uint64_t offset, int character)
{
    // An S-record file is named once; what the reader makes of it says no more.
    if (f->not_a_boot_image)
        return nullptr;
    finding* last = last_finding(f);
    if (last != nullptr && last->kind == kind && repeats(kind)) {
        note_character(last, character);
        if (grows_a_place(kind) && last->end == offset) {
            if (last->times == 1 && last->place_length < PLACE_SHOWN)
                last->place[last->place_length] = static_cast<unsigned char>(character);
            if (last->times == 1)
                ++last->place_length;
        } else {
            ++last->times;
            last->last = offset;
            last->last_where = place_now(&f->positions, offset);
        }
        last->end = offset + 1;
        return last;
    }
    finding* item = &f->spare;
    if (f->count == FINDINGS_KEPT) {
        ++f->not_kept;
        f->spare_held = 1;
    } else if (!make_room(&f->items, &f->capacity, f->count, 64)) {
        f->out_of_memory = 1;
        return nullptr;
    } else {
        item = &f->items[f->count++];
    }
    *item = finding{};
    item->kind = kind;
    item->variant = variant;
    item->offset = offset;
    item->last = offset;
    item->where = place_now(&f->positions, offset);
    item->last_where = item->where;
    item->end = offset + 1;
    item->times = 1;
    if (character >= 0) {
        item->place[0] = static_cast<unsigned char>(character);
        item->place_length = 1;
        note_character(item, character);
    }
    return item;
}

std::uint64_t digits_in(const unsigned char* text, std::size_t length)
{
    std::uint64_t n = 0;
    for (std::size_t k = 0; k < length; ++k)
        n += is_hex_digit(text[k]) != 0;
    return n;
}

// The characters of a header skip before its line end (LF or CR LF).
std::size_t line_content(const hex_text_report* r)
{
    std::size_t content = r->length - (r->line_end ? 1 : 0);
    if (r->line_end && content != 0 && r->text[content - 1] == '\r')
        --content;
    return content;
}

// A line that reads as an S-record: "S", the type digit, then pairs of hex
// digits, the first the count of the pairs after it, the last the checksum
// that makes the sum of them all FF.
int is_srecord_line(const unsigned char* text, std::size_t length)
{
    if (length < 10 || length % 2 != 0 || text[0] != 'S' || text[1] < '0' || text[1] > '9')
        return 0;
    unsigned sum = 0;
    for (std::size_t k = 2; k < length; k += 2) {
        const int high = hex_digit_value(text[k]);
        const int low = hex_digit_value(text[k + 1]);
        if (high < 0 || low < 0)
            return 0;
        sum += static_cast<unsigned>(high * 16 + low);
    }
    const std::size_t count =
        static_cast<std::size_t>(hex_digit_value(text[2]) * 16 + hex_digit_value(text[3]));
    return count == (length - 4) / 2 && (sum & 0xFF) == 0xFF;
}

// Line 1 read as an S-record, and line 2 as one too or the text ended
// before it: the text is an S-record file. Its one finding takes the place
// of those line 1 had; no other is made.
void srecord_lines(text_findings* f, const hex_text_report* r)
{
    const int line_2_whole = r->line_end || r->length < SKIP_LINE_MAX;
    if (!f->line_1_srecord ||
        (r->length != 0 && !(line_2_whole && is_srecord_line(r->text, line_content(r)))))
        return;
    f->count = 0;
    f->not_kept = 0;
    f->spare_held = 0;
    finding* item = add(f, FINDING_NOT_A_BOOT_IMAGE, 0, 0, -1);
    if (item == nullptr)
        return;
    item->where = text_place{1, 1};
    item->last_where = item->where;
    std::memcpy(item->place, f->line_1, f->line_1_length < PLACE_SHOWN ? f->line_1_length : PLACE_SHOWN);
    item->place_length = f->line_1_length;
    f->not_a_boot_image = 1;
    f->layout.judged = 1;
    f->layout.expected = 0;
}

// An address line that begins "$A" but is not the one the writer writes:
// tailswap writes its own in its place, and the image moves without a word.
// A CR before the line feed is the CR LF line end, as in line 1.
void address_line(text_findings* f, const hex_text_report* r)
{
    const std::size_t content = line_content(r);
    const std::size_t written = sizeof HEX_ADDRESS_LINE - 1;
    if (content == written && std::memcmp(r->text, HEX_ADDRESS_LINE, written) == 0)
        return;
    finding* item = add(f, FINDING_ADDRESS_LINE, 0, r->offset, -1);
    if (item == nullptr)
        return;
    std::memcpy(item->place, r->text, content < PLACE_SHOWN ? content : PLACE_SHOWN);
    item->place_length = content;
}

// The line feed that ends a header skip counts after the findings at the
// skip's start and before those after it.
void end_header_line(text_findings* f, const hex_text_report* r)
{
    if (r->line_end)
        add_line_feed(&f->positions, r->offset + r->length - 1);
}

void header(text_findings* f, const hex_text_report* r)
{
    int index = f->headers_seen++;
    const std::uint64_t digits = digits_in(r->text, r->length);
    const int at_limit = !r->line_end && r->length == SKIP_LINE_MAX;
    if (index == 0) {
        // The skip ended with line 1 when it met a line feed or the end of
        // the text; the STX line is the STX alone before its line end.
        f->first_header_ended = r->line_end || r->length < SKIP_LINE_MAX;
        const std::size_t content = line_content(r);
        f->line_1_srecord = f->first_header_ended && is_srecord_line(r->text, content);
        if (f->line_1_srecord) {
            std::memcpy(f->line_1, r->text, content < PLACE_SHOWN ? content : PLACE_SHOWN);
            f->line_1_length = content;
        }
        const int stx_line = content == 1 && r->text[0] == 0x02;
        if (r->length == 0) {
            add(f, FINDING_HEADER, HEADER_EMPTY, 0, -1);
        } else if (!stx_line) {
            finding* item = add(f, FINDING_HEADER, HEADER_NOT_STX, 0, -1);
            if (item != nullptr)
                item->number = digits;
        }
        f->first_header_at_limit = at_limit;
        end_header_line(f, r);
        return;
    }
    if (f->first_header_ended) {
        srecord_lines(f, r);
        if (r->length == 0) {
            if (r->offset != 0) // else the text is empty, told already
                add(f, FINDING_HEADER, HEADER_NO_LINE_2, r->offset, -1);
        } else if (r->length < 2 || r->text[0] != '$' || r->text[1] != 'A') {
            finding* item = add(f, FINDING_HEADER, HEADER_NOT_ADDRESS, r->offset, -1);
            if (item != nullptr)
                item->number = digits;
        } else {
            address_line(f, r);
        }
        end_header_line(f, r);
        if (at_limit)
            add(f, FINDING_LONG_HEADER, LONG_LINE_2, r->offset + r->length, -1);
        return;
    }
    end_header_line(f, r);
    if (!f->first_header_at_limit || r->length == 0)
        return;
    // The second skip goes on in line 1.
    if (f->count != 0 && f->items[0].kind == FINDING_HEADER)
        f->items[0].number += digits;
    if (r->line_end)
        add(f, FINDING_LONG_HEADER, LONG_LINE_1, r->offset + r->length, -1);
    else if (at_limit)
        add(f, FINDING_LONG_HEADER, LONG_LINE_1_TWICE, r->offset + r->length, -1);
}

// An uneven line kept apart, or one more of the run before it: a run of
// them with the same pairs is told once.
void keep_uneven(text_findings* f, const finding* line)
{
    line_layout* y = &f->layout;
    finding* last = y->uneven_count == 0 ? nullptr : &y->uneven[y->uneven_count - 1];
    if (last != nullptr && last->number == line->number && y->uneven_not_kept == 0) {
        ++last->times;
        last->last = line->offset;
        last->last_where = line->where;
    } else if (y->uneven_count == FINDINGS_KEPT) {
        if (y->not_kept_pairs != line->number)
            ++y->uneven_not_kept;
        y->not_kept_pairs = line->number;
    } else if (!make_room(&y->uneven, &y->uneven_capacity, y->uneven_count, 16)) {
        f->out_of_memory = 1;
    } else {
        y->uneven[y->uneven_count++] = *line;
    }
}

// A data line ends: judged against the width, and the line before it, when
// that one differed, now that the line after it is known.
void end_data_line(text_findings* f)
{
    line_layout* y = &f->layout;
    // The pairs of the line are the bytes read since the last line end.
    const std::uint32_t pairs = f->positions.bytes - y->line_start;
    if (y->judged || pairs == 0)
        return;
    y->line_start = f->positions.bytes;
    if (y->width == 0) {
        y->width = pairs;
    } else if (y->candidate) {
        y->candidate = 0;
        if (pairs == y->width)
            keep_uneven(f, &y->uneven_line);
        else
            y->irregular = y->judged = 1;
    } else if (pairs != y->width) {
        y->candidate = 1;
        finding* item = &y->uneven_line;
        *item = finding{};
        item->kind = FINDING_UNEVEN_LINE;
        // Its line feed is not yet told: the line is the one in hand.
        item->where = text_place{f->positions.line_feeds + 1, 1};
        item->offset = f->positions.line_feeds != 0 ? f->positions.last_feed + 1 : 0;
        item->last = item->offset;
        item->end = item->offset + 1;
        item->times = 1;
        item->number = pairs;
        item->last_where = item->where;
    }
    y->expected = y->judged || y->candidate ? 0 : y->width;
}

// The data lines end at the first ETX or at the end of the text; the last
// line that holds pairs may be shorter, and is not judged.
void end_data_lines(text_findings* f)
{
    end_data_line(f);
    f->layout.judged = 1;
    f->layout.candidate = 0;
    f->layout.expected = 0;
}

// The uneven lines of a regular layout go among the findings, in the
// order of the text; the first FINDINGS_KEPT are kept, the rest counted.
void tell_uneven_lines(text_findings* f)
{
    line_layout* y = &f->layout;
    if (y->irregular || y->uneven_count == 0)
        return;
    const std::size_t total = f->count + y->uneven_count;
    const std::size_t kept = total < FINDINGS_KEPT ? total : FINDINGS_KEPT;
    while (f->capacity < kept) {
        if (!make_room(&f->items, &f->capacity, f->capacity, 64)) {
            f->out_of_memory = 1;
            return;
        }
    }
    // Merged from the back, so that no item is overwritten before it moves.
    std::size_t i = f->count, j = y->uneven_count, w = total;
    while (j != 0) {
        --w;
        const finding* from =
            i != 0 && f->items[i - 1].offset >= y->uneven[j - 1].offset ? &f->items[--i] : &y->uneven[--j];
        if (w < kept)
            f->items[w] = *from;
    }
    f->count = kept;
    f->not_kept += total - kept + y->uneven_not_kept;
}

void skipped(text_findings* f, const hex_text_report* r)
{
    const int c = r->character;
    if (c == 0x03 && !f->etx_seen) {
        f->etx_seen = 1;
        end_data_lines(f);
        return;
    }
    // Tabs and carriage returns are blanks and line ends too.
    if (c == '\t' || c == '\r')
        return;
    add(f, is_lower_case_digit(c) ? FINDING_LOWER_CASE : FINDING_STRAY, 0, r->offset, c);
}

void dropped(text_findings* f, const hex_text_report* r)
{
    // A digit split off by a lower-case one goes with it.
    const finding* last = last_finding(f);
    const int beside_lower = last != nullptr && last->kind == FINDING_LOWER_CASE && last->end == r->offset;
    if (is_lower_case_digit(r->next) || beside_lower)
        add(f, FINDING_LOWER_CASE, 0, r->offset, r->character);
    else
        add(f, FINDING_LONE_DIGIT, 0, r->offset, r->character);
}

void pairs(text_findings* f, const hex_text_report* r)
{
    add_pairs(&f->positions, r->image, r->byte, r->count, r->offset, r->stride);
    if (!f->etx_seen)
        return;
    if (f->after_etx == FINDINGS_KEPT) {
        const finding* item = add(f, FINDING_AFTER_ETX, 0, r->offset, -1);
        if (item == nullptr)
            return;
        f->after_etx = item == &f->spare ? AFTER_ETX_NOT_KEPT : f->count - 1;
    }
    if (f->after_etx != AFTER_ETX_NOT_KEPT)
        f->items[f->after_etx].number += r->count;
}

void observe(void* context, const hex_text_report* r)
{
    text_findings* f = static_cast<text_findings*>(context);
    switch (r->event) {
    case HEX_TEXT_HEADER: header(f, r); break;
    case HEX_TEXT_LINE_END: {
        // A line of the width, after one of it, needs no more than its
        // count, and a line without pairs nothing.
        line_layout* y = &f->layout;
        const std::uint32_t pairs = f->positions.bytes - y->line_start;
        if (pairs == y->expected)
            y->line_start = f->positions.bytes;
        else if (pairs != 0)
            end_data_line(f);
        add_line_feed(&f->positions, r->offset);
        break;
    }
    case HEX_TEXT_PAIRS: pairs(f, r); break;
    case HEX_TEXT_SKIPPED: skipped(f, r); break;
    case HEX_TEXT_DROPPED: dropped(f, r); break;
    default:
        set_text_end(&f->positions, r->offset);
        end_data_lines(f);
        tell_uneven_lines(f);
        if (!f->etx_seen)
            add(f, FINDING_NO_ETX, 0, r->offset, -1);
        break;
    }
}

const char* plural(std::uint64_t n)
{
    return n == 1 ? "" : "s";
}

} // namespace

hex_text_observer findings_observer(text_findings* findings)
{
    findings->after_etx = FINDINGS_KEPT;
    return hex_text_observer{observe, findings};
}

const char* finding_kind_name(int kind)
{
    switch (kind) {
    case FINDING_HEADER: return "header";
    case FINDING_LONG_HEADER: return "long-header";
    case FINDING_ADDRESS_LINE: return "address-line";
    case FINDING_LOWER_CASE: return "lower-case";
    case FINDING_LONE_DIGIT: return "lone-digit";
    case FINDING_STRAY: return "stray";
    case FINDING_AFTER_ETX: return "after-etx";
    case FINDING_NO_ETX: return "no-etx";
    case FINDING_UNEVEN_LINE: return "uneven-line";
    default: return "not-a-boot-image";
    }
}

void finding_text(const text_findings* f, const finding* item, char* text, std::size_t size)
{
    char place[4 * PLACE_SHOWN + 8];
    std::size_t shown = item->place_length < PLACE_SHOWN ? item->place_length : PLACE_SHOWN;
    escape_text(item->place, shown, place);
    if (shown < item->place_length)
        std::strcat(place, "...");
    const unsigned long long n = item->number;
    switch (item->kind) {
    case FINDING_HEADER:
        if (item->variant == HEADER_NOT_STX)
            std::snprintf(text, size,
                          "line 1 is not the STX line (the STX character alone): the reader "
                          "skips it unread, and %llu hex digit%s in it",
                          n, plural(n));
        else if (item->variant == HEADER_NOT_ADDRESS)
            std::snprintf(text, size,
                          "line 2 does not begin \"$A\": the reader skips it unread as the "
                          "address line, and %llu hex digit%s in it",
                          n, plural(n));
        else if (item->variant == HEADER_NO_LINE_2)
            std::snprintf(text, size, "the text ends before line 2, the address line");
        else
            std::snprintf(text, size, "the text is empty: no STX line");
        break;
    case FINDING_LONG_HEADER:
        if (item->variant == LONG_LINE_1)
            std::snprintf(text, size,
                          "line 1 is longer than the 130 characters the reader skips: its rest "
                          "is skipped as the address line, and this line is decoded as data");
        else if (item->variant == LONG_LINE_1_TWICE)
            std::snprintf(text, size,
                          "line 1 is longer than the 260 characters the reader skips for both "
                          "header lines: the rest of it is decoded as data");
        else
            std::snprintf(text, size,
                          "line 2 is longer than the 130 characters the reader skips: the rest "
                          "of it is decoded as data");
        break;
    case FINDING_ADDRESS_LINE:
        std::snprintf(text, size,
                      "\"%s\": the reader skips the address line unread, and tailswap writes \"%s\" "
                      "in its place",
                      place, HEX_ADDRESS_LINE);
        break;
    case FINDING_LOWER_CASE:
        std::snprintf(text, size,
                      "\"%s\": the reader drops these, as a to f in lower case are not hex digits", place);
        break;
    case FINDING_LONE_DIGIT:
        std::snprintf(text, size, "\"%s\": a digit without its pair, which the reader drops", place);
        break;
    case FINDING_STRAY:
        std::snprintf(text, size, "\"%s\": not a hex digit, a blank or a line end; the reader skips it",
                      place);
        break;
    case FINDING_AFTER_ETX:
        std::snprintf(text, size, "%llu byte%s after the ETX, which the reader decodes as data", n,
                      plural(n));
        break;
    case FINDING_NO_ETX: std::snprintf(text, size, "the text has no ETX: it may have been cut short"); break;
    case FINDING_UNEVEN_LINE:
        std::snprintf(text, size,
                      "%llu pair%s, where the lines before and after it have %llu: pairs lost or added here "
                      "move every byte after them",
                      n, plural(n), static_cast<unsigned long long>(f->layout.width));
        break;
    default:
        std::snprintf(text, size,
                      "\"%s\": the text begins with S-records, not with the STX line of an ASCII-hex boot "
                      "image; the reader takes their digits as data, and nothing more is listed",
                      place);
        break;
    }
    if (item->times > 1) {
        text_place last = item->last_where;
        std::size_t used = std::strlen(text);
        std::snprintf(text + used, size - used, "; %llu times, the last at %llu:%llu",
                      static_cast<unsigned long long>(item->times),
                      static_cast<unsigned long long>(last.line),
                      static_cast<unsigned long long>(last.column));
    }
    // Every character of the run, once each, where the quote leaves one
    // out: one of a later place, or one past the characters quoted.
    unsigned char all[256];
    std::size_t distinct = 0;
    int unquoted = 0;
    for (int c = 0; c < 256; ++c) {
        if (!holds_character(item, c))
            continue;
        all[distinct++] = static_cast<unsigned char>(c);
        unquoted |= std::memchr(item->place, c, shown) == nullptr;
    }
    if (unquoted) {
        char listed[4 * 256 + 1];
        escape_text(all, distinct, listed);
        std::size_t used = std::strlen(text);
        std::snprintf(text + used, size - used, "; the characters: \"%s\"", listed);
    }
}

void free_findings(text_findings* findings)
{
    std::free(findings->items);
    findings->items = nullptr;
    std::free(findings->layout.uneven);
    findings->layout.uneven = nullptr;
}
