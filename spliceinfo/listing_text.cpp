/*
 * Prints a filled join_model as the plain-text listing: a block for each input, then the block for
 * the join, then the problems and the notes. Each block is made of rows that start with a
 * fixed-width label, and the helpers finish their own rows, so the order of calls is the order on
 * the page. Quiet output skips the blocks and prints only the problem lines, through the same
 * entry writer that the full listing uses. The model is only read here, so its counts, ranges and
 * entries must be complete before the call.
 */
#include <cinttypes>

#include "common/lister_command_line.h"
#include "common/stream_print.h"
#include "common/text_escape.h"
#include "spliceinfo/listing.h"

namespace {

// The label column of the listing: two blanks, then 13 characters.
void label(std::FILE* out, const char* name)
{
    // The width pads but does not cut: a name of 13 characters or more would run into the value
    // after it.
    print_to(out, "  %-13s", name);
}

// The rows of ranges that `next` gives from `from`.
template <class From>
void write_ranges(std::FILE* out, const From* from, int (*next)(const From*, range_cursor*, address_range*))
{
    // The caller picks the walk: next_range for one input's ranges, next_merged_range for those of
    // the join. The row count tells an empty walk apart, which prints "none" on the label's row.
    label(out, "ranges");
    range_cursor cursor{};
    address_range r;
    int rows = 0;
    while (next(from, &cursor, &r)) {
        // The first range shares the label's row; later ones are indented by 15, the label's 2 +
        // 13 columns, to line up under it.
        if (rows++ > 0)
            print_to(out, "%15s", "");
        // Both ends belong to the range, hence the + 1: 00001000-0000100F is 16 bytes, and a range
        // with equal ends is 1 byte.
        const std::uint64_t bytes = r.last - r.first + 1;
        print_to(out, "%08" PRIX64 "-%08" PRIX64 " %10" PRIu64 " %s\n", r.first, r.last, bytes,
                 bytes == 1 ? "byte" : "bytes");
    }
    if (rows == 0)
        print_text(out, "none\n");
}

// The header's bytes between quotes, escaped as C writes a string.
void write_header(std::FILE* out, const unsigned char* bytes, std::size_t count)
{
    // The buffer has room for RECORD_DATA_MAX bytes in escaped form, so `count` must not be above
    // that.
    char text[escaped_size(RECORD_DATA_MAX)];
    escape_text(bytes, count, text);
    print_char(out, '"');
    print_text(out, text);
    print_text(out, "\"\n");
}

// The kept and none cases end their row themselves. The dropped cases leave it open, so that the
// data lost after a CR can be added before the line break.
void write_first_line(std::FILE* out, const input_summary& in)
{
    label(out, "first line");
    switch (in.first_line) {
    case FIRST_LINE_KEPT: print_text(out, "kept (first input)\n"); break;
    case FIRST_LINE_NONE: print_text(out, in.read ? "none: empty input\n" : "none: the read failed\n"); break;
    case FIRST_LINE_HEADER: print_text(out, "dropped: S0 header"); break;
    case FIRST_LINE_DATA:
        print_to(out, "dropped: S%d data record at %08" PRIX64 ", %" PRIu64 " bytes", in.first_line_type,
                 in.first_line_address, in.first_line_bytes);
        break;
    case FIRST_LINE_BLANK: print_text(out, "dropped: blank line"); break;
    case FIRST_LINE_OTHER: print_text(out, "dropped: neither an S0 header nor a data record"); break;
    }
    if (in.first_line == FIRST_LINE_KEPT || in.first_line == FIRST_LINE_NONE)
        return;
    if (in.first_line_lost_records > 0)
        print_to(out, ", then after a CR %" PRIu64 " data records, %" PRIu64 " bytes",
                 in.first_line_lost_records, in.first_line_lost_bytes);
    print_char(out, '\n');
}

// `records` is indexed by the digit of the S type and needs ten counts; types with a count of zero
// are left out.
void write_records(std::FILE* out, const std::uint64_t* records)
{
    label(out, "records");
    // Empty until a type has been printed, so it also serves as the test for "none" after the
    // loop. Counts of 1 for S0 and 20 for S3 give "1 S0, 20 S3".
    const char* separator = "";
    for (int type = 0; type < 10; ++type) {
        if (records[type] == 0)
            continue;
        print_to(out, "%s%" PRIu64 " S%d", separator, records[type], type);
        separator = ", ";
    }
    print_text(out, *separator == '\0' ? "none\n" : "\n");
}

void write_input(std::FILE* out, const input_summary& in)
{
    // An input that was not opened gets this one message in place of its block.
    if (!in.opened) {
        print_to(out, LISTER_NOT_READ, in.name);
        return;
    }
    print_to(out, "input %d: %s\n", in.position, in.name);
    label(out, "lines");
    print_to(out, "%" PRIu64 "%s\n", in.lines, in.read ? "" : ", then the read failed");
    label(out, "header");
    if (in.has_header)
        write_header(out, in.header, in.header_bytes);
    else
        print_text(out, "none\n");
    write_first_line(out, in);
    write_records(out, in.records);
    write_ranges(out, &in.ranges, next_range);
    label(out, "stop");
    // Without a stop, `read` decides between a copy that reached the end and one cut short by a
    // failed read. With a stop, the address is printed only when it is known.
    if (!in.stopped)
        print_text(out, in.read ? "none: copied to its end\n" : "none before the read failed\n");
    else if (in.stop_address_known)
        print_to(out, "line %" PRIu64 ", S7 start address %08" PRIX64 "\n", in.stop_line, in.stop_address);
    else
        print_to(out, "line %" PRIu64 ", an S7 line that is not a record\n", in.stop_line);
    label(out, "after stop");
    if (in.after_lines == 0)
        print_text(out, "nothing left out\n");
    else
        print_to(out, "%" PRIu64 " lines left out, %" PRIu64 " data records, %" PRIu64 " bytes\n",
                 in.after_lines, in.after_data_records, in.after_bytes);
}

// One line under "problems" or "notes": where, the kind, its text.
void write_entry(std::FILE* out, const join_model* model, const entry& e)
{
    print_to(out, "%s:%" PRIu64, model->inputs[e.input].name, e.line);
    // An entry for a single line shows one number, one that spans lines shows both, as in
    // name:12-15.
    if (e.last_line != e.line)
        print_to(out, "-%" PRIu64, e.last_line);
    entry_words words;
    entry_text(model, e, &words);
    print_to(out, ": %s: %s%s%s\n", kind_name(e.kind), words.head, words.name != nullptr ? words.name : "",
             words.tail);
}

// The problems or the notes, under their heading unless `headed` is 0.
void write_entries(std::FILE* out, const join_model* model, bool problems, bool headed)
{
    if (headed) {
        // Every entry is either a problem or a note, so the notes are what remains: 5 entries with
        // 2 problems give "notes: 3".
        const std::uint64_t problem_entries = problem_count(model);
        const std::uint64_t count = problems ? problem_entries : model->entry_count - problem_entries;
        const char* heading = problems ? "problems" : "notes";
        if (count == 0)
            print_to(out, "%s: none\n", heading);
        else
            print_to(out, "%s: %" PRIu64 "\n", heading, count);
    }
    for (std::size_t i = 0; i < model->entry_count; ++i) {
        const entry& e = model->entries[i];
        // Both lists come from the one array, each pass skipping the other kind, so entries keep
        // the model's order within their list.
        if (is_problem(e.kind) != problems)
            continue;
        write_entry(out, model, e);
    }
}

} // namespace

void write_listing(std::FILE* out, const join_model* model, int quiet)
{
    if (quiet) {
        write_problem_lines(out, model);
        return;
    }
    for (std::size_t i = 0; i < model->input_count; ++i)
        write_input(out, model->inputs[i]);
    print_text(out, "join\n");
    write_ranges(out, &model->addresses, next_merged_range);
    label(out, "bytes");
    print_to(out, "%" PRIu64 "\n", written_bytes(&model->addresses));
    label(out, "data records");
    print_to(out, "%" PRIu64 "\n", model->data_records);
    label(out, "start");
    // `input` and `line` of the start are used only when it came from an input.
    const join_start& start = model->start;
    if (start.from_input)
        print_to(out, "%08" PRIX64 ", the S%d record at %s:%" PRIu64 "\n", start.address, start.type,
                 model->inputs[start.input].name, start.line);
    else
        print_text(out, "00000000, splicer's closing S7 record\n");
    write_entries(out, model, true, true);
    write_entries(out, model, false, true);
}

// Without a heading, a join with no problems prints nothing at all.
void write_problem_lines(std::FILE* out, const join_model* model)
{
    write_entries(out, model, true, false);
}
