/*
 * Turns a problem or note of the join into words. entry_text empties the three parts of an
 * entry_words, then calls the writer that the KINDS table holds for the entry's kind; the writer
 * picks its own struct out of the entry's fields and appends to the head. Where the text refers to
 * another input, its name is handed over as a pointer and the line numbers go to the tail, so the
 * whole reads head, name, tail. Some writers also take totals, the join's start or the regions
 * from the model, which therefore has to be complete before they run. The same table answers for a
 * kind's name and class.
 */
#include <cinttypes>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "spliceinfo/entry_kinds.h"
#include "spliceinfo/join_model.h"

namespace {

// Appends to a text of `size` bytes (a NUL-terminated string).
void append_args(char* text, std::size_t size, const char* pattern, va_list args)
    __attribute__((format(printf, 3, 0)));

void append_args(char* text, std::size_t size, const char* pattern, va_list args)
{
    // The text must be terminated already, as its present length says where to go on. vsnprintf
    // cuts what does not fit and still terminates, so a full text has size - used equal to 1 and
    // later appends leave it as it is.
    const std::size_t used = std::strlen(text);
    std::vsnprintf(text + used, size - used, pattern, args);
}

void append(char* text, std::size_t size, const char* pattern, ...) __attribute__((format(printf, 3, 4)));

void append(char* text, std::size_t size, const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    append_args(text, size, pattern, args);
    va_end(args);
}

// Appends to an entry's head.
void say(entry_words* words, const char* pattern, ...) __attribute__((format(printf, 2, 3)));

void say(entry_words* words, const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    // The room is taken with sizeof, which is right only while head is an array inside
    // entry_words; for a pointer it would give the pointer's size.
    append_args(words->head, sizeof words->head, pattern, args);
    va_end(args);
}

// "1 data record", "2 data records".
struct counted {
    // Room for the longest use here: 20 digits of a 64-bit number, a space, the 18 characters of
    // "data records stand" and the NUL make 40.
    char text[48];
};

// The text is returned by value, so several counts can stand in one say call: each temporary lives
// until the call is over. A pointer to its text must not be kept longer. Zero takes the plural, "0
// bytes".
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
    // Two digits for each address byte, filled with zeros: 1F0 in an S1 record, with its two
    // address bytes, gives 01F0. The width is a minimum, so a larger address is shown whole and
    // not cut.
    std::snprintf(d.text, sizeof d.text, "%0*" PRIX64, 2 * address_bytes_of(type), address);
    return d;
}

// The texts, one writer a kind.

void not_a_record_text(const join_model*, const entry& e, entry_words* words)
{
    const not_a_record_fields& f = e.fields.not_a_record;
    // Tested before the fault, because this one entry speaks for all such lines of the input; its
    // count comes from e.lines, and entry_text adds no count of its own.
    if (f.intel_hex) {
        say(words,
            "Intel HEX, not S-records: %" PRIu64
            " %s of this input %s; convert it with objcopy -I ihex -O srec "
            "--srec-forceS3 IN OUT or srec_cat IN -intel -o OUT -address-length=4",
            e.lines, e.lines == 1 ? "line" : "lines",
            e.lines == 1 ? "is an Intel HEX record" : "are Intel HEX records");
        return;
    }
    switch (f.fault) {
    case RECORD_NO_TYPE: say(words, "does not begin with S and a type digit"); break;
    case RECORD_NO_SUCH_TYPE: say(words, "S4 is not a record type"); break;
    case RECORD_NOT_HEX: say(words, "character %" PRIu64 " is not a hex digit", f.column); break;
    case RECORD_ODD_DIGITS: say(words, "an odd number of hex digits"); break;
    case RECORD_TOO_SHORT:
        say(words, "too short for S%d: %s after the byte count", f.type,
            count_of(f.following_bytes, "byte", "bytes").text);
        break;
    case RECORD_COUNT_MISMATCH:
        // The count is given as the record writes it, in hex, and then in decimal to compare with
        // the bytes found: a stated 13 with 17 bytes reads "byte count 13 (19) but 17 bytes
        // follow".
        say(words, "byte count %02" PRIX64 " (%" PRIu64 ") but %s follow", f.stated_count, f.stated_count,
            count_of(f.following_bytes, "byte", "bytes").text);
        break;
    case RECORD_OK: break;
    }
}

void checksum_text(const join_model*, const entry& e, entry_words* words)
{
    say(words, "checksum %02X, computed %02X", e.fields.checksum.stored, e.fields.checksum.computed);
}

void termination_inside_text(const join_model* model, const entry& e, entry_words* words)
{
    const termination_fields& f = e.fields.termination;
    // What a loader would miss is the join's total less what stood before this record: 10 data
    // records in all and 4 before it give 6. The totals must be final by now, and never below the
    // counts in the entry, or the unsigned difference wraps.
    say(words, "S%d (start %s) in the join: a loader stops here, before %s (%s)", f.type,
        address_text(f.start, f.type).text,
        count_of(model->data_records - f.records_before, "data record", "data records").text,
        count_of(model->data_bytes - f.bytes_before, "byte", "bytes").text);
}

// Names the record the join starts from: "the S9 record at " NAME ":5".
void name_start_record(const join_model* model, entry_words* words)
{
    const join_start& start = model->start;
    say(words, "the S%d record at ", start.type);
    // Only the pointer is set, so a long name takes none of the head's room. The head has to end
    // just where the name belongs; nothing may be said after this call.
    words->name = model->inputs[start.input].name;
    append(words->tail, sizeof words->tail, ":%" PRIu64, start.line);
}

void termination_at_end_text(const join_model* model, const entry& e, entry_words* words)
{
    const termination_fields& f = e.fields.termination;
    say(words, "S%d (start %s) with no data record after it in the join: ", f.type,
        address_text(f.start, f.type).text);
    const join_start& start = model->start;
    // Input and line together identify a record, so a match means that this entry is itself the
    // record the join starts from, and naming it again would say nothing new.
    if (start.input == e.input && start.line == e.line) {
        say(words, "the first termination record, so the join starts at %08" PRIX64, start.address);
        return;
    }
    say(words, "a second termination record; the join starts at %08" PRIX64 ", from ", start.address);
    name_start_record(model, words);
}

void count_record_text(const join_model*, const entry& e, entry_words* words)
{
    const count_record_fields& f = e.fields.count_record;
    // The verb is part of the counted words so that it agrees with the number: "1 data record
    // stands", "3 data records stand".
    say(words, "S%d counts %" PRIu64 "; %s before it in the join", f.type, f.count,
        count_of(f.records_before, "data record stands", "data records stand").text);
}

void first_line_data_text(const join_model*, const entry& e, entry_words* words)
{
    const first_line_data_fields& f = e.fields.first_line_data;
    // Zero lost records means that the line held just the one data record, which is described by
    // type and address. Otherwise the lost counts include that record already, so it is not shown
    // apart.
    if (f.lost_records == 0) {
        say(words, "dropped by splicer: S%d data record at %s, %s; no S0 header", f.type,
            address_text(f.address, f.type).text, count_of(f.bytes, "byte", "bytes").text);
        return;
    }
    // The line runs on past a CR: every record after it is lost too.
    say(words, "dropped by splicer: the first line runs on past a CR and holds %s (%s), lost with it",
        count_of(f.lost_records, "data record", "data records").text,
        count_of(f.lost_bytes, "byte", "bytes").text);
}

void data_after_stop_text(const join_model*, const entry& e, entry_words* words)
{
    const data_after_stop_fields& f = e.fields.data_after_stop;
    say(words, "%s (%s) after the S7 on line %" PRIu64 " %s left out",
        count_of(f.records, "data record", "data records").text, count_of(f.bytes, "byte", "bytes").text,
        f.stop_line, f.records == 1 ? "is" : "are");
}

void overlap_text(const join_model* model, const entry& e, entry_words* words)
{
    const overlap_fields& f = e.fields.overlap;
    // Both ends belong to the range, hence the 1 added: 00001000-0000100F is 16 bytes.
    say(words, "%08" PRIX64 "-%08" PRIX64 " (%s) also written by ", f.first, f.last,
        count_of(f.last - f.first + 1, "byte", "bytes").text);
    words->name = model->inputs[f.earlier_input].name;
    if (f.earlier_first_line == f.earlier_last_line)
        append(words->tail, sizeof words->tail, ":%" PRIu64, f.earlier_first_line);
    else
        append(words->tail, sizeof words->tail, ":%" PRIu64 "-%" PRIu64, f.earlier_first_line,
               f.earlier_last_line);
}

void address_wrap_text(const join_model*, const entry& e, entry_words* words)
{
    const address_wrap_fields& f = e.fields.address_wrap;
    // The last address the type can write: FFFF for S1, FFFFFFFF for S3. The 1 is 64 bits wide
    // because S3 shifts by 32. An S3 record at FFFFFFF8 with 16 bytes thus has 8 past the top,
    // while an S1 record at FFF8 with 16 is counted at 0000FFF8-00010007.
    const std::uint64_t top = (std::uint64_t{1} << (8 * address_bytes_of(f.type))) - 1;
    say(words, "S%d at %s with %s runs past %s", f.type, address_text(f.address, f.type).text,
        count_of(f.bytes, "byte", "bytes").text, address_text(top, f.type).text);
    // S1 and S2 bytes lie on at their linear addresses, as loaders of the
    // 32-bit space place them; past FFFFFFFF there is no address.
    if (f.type == 3)
        say(words, "; %s past it left out", count_of(f.address + f.bytes - top - 1, "byte", "bytes").text);
    else
        say(words, "; counted at %08" PRIX64 "-%08" PRIX64, f.address, f.address + f.bytes - 1);
}

void outside_region_text(const join_model* model, const entry& e, entry_words* words)
{
    const outside_region_fields& f = e.fields.outside_region;
    // An entry of this kind needs a model with a region table, since the pointer is followed
    // without a test; the driver leaves it null when no region was given.
    const memory_region& near = model->regions->regions[f.nearest];
    say(words, "%s at %08" PRIX64 "-%08" PRIX64 " outside every region; nearest %s %08" PRIX64 "-%08" PRIX64,
        count_of(f.bytes, "byte", "bytes").text, f.first, f.last, region_name(near).text, near.first,
        near.first + near.size - 1);
}

void start_address_text(const join_model* model, const entry& e, entry_words* words)
{
    const join_start& start = model->start;
    // When no input supplies a start address the join's is shown as 0, and the text ends there, as
    // there is no record to name.
    say(words, "start address %08" PRIX64 " becomes %08" PRIX64 " in the join",
        e.fields.start_address.address, start.from_input ? start.address : 0);
    if (!start.from_input)
        return;
    say(words, ", from ");
    name_start_record(model, words);
}

void narrow_data_text(const join_model* model, const entry& e, entry_words* words)
{
    // The records are counted by type, so index 1 is S1 and index 2 is S2.
    const input_summary& in = model->inputs[e.input];
    say(words, "S1/S2 data (%" PRIu64 "/%" PRIu64 " records) ends with splicer's S7, meant for S3",
        in.records[1], in.records[2]);
}

void blank_line_text(const join_model*, const entry&, entry_words* words)
{
    say(words, "blank line, copied into the join");
}

void empty_input_text(const join_model*, const entry&, entry_words* words)
{
    say(words, "empty input, nothing copied");
}

void first_line_other_text(const join_model*, const entry& e, entry_words* words)
{
    const first_line_other_fields& f = e.fields.first_line_other;
    // Blank is asked first, so the type matters only for a line with something on it; a type of -1
    // falls through to the last text.
    if (f.blank)
        say(words, "first line is blank, dropped: no S0 header");
    else if (f.type == 7)
        say(words, "first line is an S7 line, dropped unread: copying goes on");
    else
        say(words, "first line, dropped unread, is no S0 header or data record");
}

void no_stop_text(const join_model*, const entry&, entry_words* words)
{
    say(words, "no S7 line: copied to its end");
}

void header_inside_text(const join_model*, const entry&, entry_words* words)
{
    say(words, "S0 header copied into the middle of the join");
}

// Every kind: its name, its class and its text. A problem makes the exit
// status 1; a note leaves it as it is.
struct kind_row {
    // Lookups go by a row's position, not by this field; it is there for rows_follow_kinds to
    // compare.
    entry_kind kind;
    const char* name;
    bool problem;
    // Called with the words already emptied; a writer appends to them and sets a name only if it
    // needs one.
    void (*text)(const join_model* model, const entry& e, entry_words* words);
};

constexpr kind_row KINDS[] = {
    {KIND_NOT_A_RECORD, "not-a-record", true, not_a_record_text},
    {KIND_CHECKSUM, "checksum", true, checksum_text},
    {KIND_TERMINATION_INSIDE, "termination-inside", true, termination_inside_text},
    {KIND_COUNT_RECORD, "count-record", true, count_record_text},
    {KIND_FIRST_LINE_DATA, "first-line-data", true, first_line_data_text},
    {KIND_DATA_AFTER_STOP, "data-after-stop", true, data_after_stop_text},
    {KIND_OVERLAP, "overlap", true, overlap_text},
    {KIND_ADDRESS_WRAP, "address-wrap", true, address_wrap_text},
    {KIND_OUTSIDE_REGION, "outside-region", true, outside_region_text},
    {KIND_START_ADDRESS, "start-address", false, start_address_text},
    {KIND_NARROW_DATA, "narrow-data", false, narrow_data_text},
    {KIND_BLANK_LINE, "blank-line", false, blank_line_text},
    {KIND_EMPTY_INPUT, "empty-input", false, empty_input_text},
    {KIND_FIRST_LINE_OTHER, "first-line-other", false, first_line_other_text},
    {KIND_NO_STOP, "no-stop", false, no_stop_text},
    {KIND_HEADER_INSIDE, "header-inside", false, header_inside_text},
    {KIND_TERMINATION_AT_END, "termination-at-end", false, termination_at_end_text},
};

// A row for every kind, each in its kind's place.
constexpr bool rows_follow_kinds()
{
    // The size is compared first, which also keeps the loop below inside the table.
    if (sizeof KINDS / sizeof KINDS[0] != KIND_COUNT)
        return false;
    for (int i = 0; i < KIND_COUNT; ++i)
        if (KINDS[i].kind != i)
            return false;
    return true;
}
static_assert(rows_follow_kinds(), "KINDS holds one row for each entry_kind, in the enum's order");

} // namespace

const char* kind_name(entry_kind kind)
{
    // The kind is the index, with no range check: KIND_COUNT itself is not a valid argument.
    return KINDS[kind].name;
}

int is_problem(entry_kind kind)
{
    return KINDS[kind].problem ? 1 : 0;
}

void entry_text(const join_model* model, const entry& e, entry_words* words)
{
    // Appending starts at the end of the present string, so head and tail must be made empty
    // strings before any writer runs. A null name afterwards means that the text has no name in
    // it.
    words->head[0] = '\0';
    words->name = nullptr;
    words->tail[0] = '\0';
    // A summary entry is worded alike for all kinds and returns before the table is used, so its
    // fields are not read.
    if (e.summary) {
        say(words, "%" PRIu64 " more %s like this, not shown one by one", e.lines,
            e.lines == 1 ? "line" : "lines");
        return;
    }
    KINDS[e.kind].text(model, e, words);
    // An overlap's text and an outside-region's already span their run, and
    // Intel HEX lines' count.
    const bool counted = e.kind == KIND_OVERLAP || e.kind == KIND_OUTSIDE_REGION ||
                         (e.kind == KIND_NOT_A_RECORD && e.fields.not_a_record.intel_hex);
    // Five lines with the same fault end in " (first of 5 lines)". This goes to the head, in front
    // of any name and tail, so a new kind that sets a name and can span several lines belongs
    // among the counted ones.
    if (e.lines > 1 && !counted)
        say(words, " (first of %" PRIu64 " lines)", e.lines);
}
