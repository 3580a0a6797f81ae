#include "spliceinfo/input_scan.h"

#include <cerrno>
#include <cstring>

#include "common/block_size.h"
#include "common/hex_digits.h"
#include "s_record/record_parse.h"

namespace {

// One line as the scan hands it on: its characters without the line end;
// `length` counts them all, `held` those at `text`.
struct line_view {
    const char* text;
    std::size_t held;
    std::size_t length;
};

void add_pending(input_scan* s);

// The piece ends: a data record in it is one more lost.
void end_piece(after_cr_pieces* p)
{
    if (p->length == 0 || p->stopped)
        return;
    if (stop_at_line(p->text, p->held, false) == LINE_STOPS) {
        p->stopped = true;
        return;
    }
    srecord r;
    parse_record(p->text, p->held, p->length, &r);
    if (r.fault == RECORD_OK && is_data_type(r.type)) {
        ++p->data_records;
        p->data_bytes += r.data_bytes;
    }
}

// More characters of the first line, its LF not among them.
void feed_pieces(after_cr_pieces* p, const char* text, std::size_t n)
{
    while (n > 0) {
        const char* cr = static_cast<const char*>(std::memchr(text, '\r', n));
        const std::size_t part = cr != nullptr ? static_cast<std::size_t>(cr - text) : n;
        if (p->after_cr) {
            const std::size_t room = LINE_HOLD - p->held;
            std::memcpy(p->text + p->held, text, part < room ? part : room);
            p->held += part < room ? part : room;
            p->length += part;
        }
        if (cr == nullptr)
            return;
        if (p->after_cr)
            end_piece(p);
        p->after_cr = true;
        p->held = p->length = 0;
        text += part + 1;
        n -= part + 1;
    }
}

bool is_blank(const line_view& v)
{
    if (v.held < v.length)
        return false;
    for (std::size_t i = 0; i < v.length; ++i)
        if (v.text[i] != ' ' && v.text[i] != '\t')
            return false;
    return true;
}

// Every entry is added after the overlaps of the records before it.
void note(input_scan* s, entry_kind kind, std::uint64_t line, bool continues, const entry_fields& fields = {})
{
    add_pending(s);
    if (add_entry(s->model, kind, s->input, line, continues, fields) != 0)
        s->out_of_memory = ENOMEM;
}

// Whether this line continues the last run of `kind`: that run ended on
// the last line that was marked, with nothing but blank lines since.
bool continues_run(input_scan* s, entry_kind kind)
{
    const entry* last = last_entry(s->model, kind, s->input);
    return last != nullptr && s->last_marked != 0 && last->last_line == s->last_marked;
}

inline void flush_blanks(input_scan* s)
{
    if (s->blank_first == 0)
        return;
    for (std::uint64_t l = s->blank_first; l != 0 && l <= s->blank_last; ++l)
        note(s, KIND_BLANK_LINE, l, l != s->blank_first || continues_run(s, KIND_BLANK_LINE));
    s->blank_first = s->blank_last = 0;
}

void keep_header(input_scan* s, const line_view& v, const srecord& r)
{
    s->in->has_header = true;
    s->in->header_bytes = r.data_bytes;
    decode_hex(v.text + r.data_offset, r.data_bytes, s->in->header);
}

void first_line(input_scan* s, line_view v)
{
    input_summary* in = s->in;
    // Only what stands before a CR is judged as the line; the rest was
    // counted as it came.
    if (s->pieces.after_cr)
        end_piece(&s->pieces);
    const std::uint64_t lost = s->pieces.data_records;
    in->first_line_lost_records = lost;
    in->first_line_lost_bytes = s->pieces.data_bytes;
    if (const void* cr = std::memchr(v.text, '\r', v.held)) {
        v.held = v.length = static_cast<std::size_t>(static_cast<const char*>(cr) - v.text);
    }
    srecord r;
    parse_record(v.text, v.held, v.length, &r);
    if (is_blank(v)) {
        in->first_line = FIRST_LINE_BLANK;
        note(s, KIND_FIRST_LINE_OTHER, 1, false, {.first_line_other = {.blank = true, .type = r.type}});
    } else if (r.fault == RECORD_OK && r.type == 0) {
        in->first_line = FIRST_LINE_HEADER;
        keep_header(s, v, r);
    } else if (r.fault == RECORD_OK && is_data_type(r.type)) {
        in->first_line = FIRST_LINE_DATA;
        in->first_line_type = r.type;
        in->first_line_address = r.address;
        in->first_line_bytes = r.data_bytes;
        note(s, KIND_FIRST_LINE_DATA, 1, false,
             {.first_line_data = {.type = r.type,
                                  .address = r.address,
                                  .bytes = r.data_bytes,
                                  .lost_records = lost > 0 ? lost + 1 : 0,
                                  .lost_bytes = lost > 0 ? s->pieces.data_bytes + r.data_bytes : 0}});
        return;
    } else {
        in->first_line = FIRST_LINE_OTHER;
        note(s, KIND_FIRST_LINE_OTHER, 1, false, {.first_line_other = {.blank = false, .type = r.type}});
    }
    if (lost > 0)
        note(s, KIND_FIRST_LINE_DATA, 1, false,
             {.first_line_data = {.type = 0,
                                  .address = 0,
                                  .bytes = 0,
                                  .lost_records = lost,
                                  .lost_bytes = s->pieces.data_bytes}});
}

// The record's bytes outside every region are a problem. Records on
// lines one after another whose bytes outside follow each other are one
// entry, as long as the same region is the nearest.
void check_regions(input_scan* s, std::uint64_t first, std::uint64_t length)
{
    outside_part part;
    if (!find_outside(s->model->regions, first, length, &part))
        return;
    entry* last = last_entry(s->model, KIND_OUTSIDE_REGION, s->input);
    const bool run = continues_run(s, KIND_OUTSIDE_REGION) &&
                     (last->summary || (last->fields.outside_region.last + 1 == part.first &&
                                        last->fields.outside_region.nearest == part.nearest));
    if (!run) {
        note(s, KIND_OUTSIDE_REGION, s->in->lines, false,
             entry_fields{
                 .outside_region = {
                     .first = part.first, .last = part.last, .bytes = part.bytes, .nearest = part.nearest}});
        return;
    }
    // A run grows without a new entry: the records waiting need not go
    // first, and a file far outside is read at the speed of one inside.
    if (last->summary) {
        note(s, KIND_OUTSIDE_REGION, s->in->lines, true);
        return;
    }
    last->last_line = s->in->lines;
    ++last->lines;
    last->fields.outside_region.last = part.last;
    last->fields.outside_region.bytes += part.bytes;
}

void data_record(input_scan* s, const srecord& r)
{
    join_model* model = s->model;
    input_summary* in = s->in;
    ++model->data_records;
    if ((r.type == 1 || r.type == 2) && !s->narrow_noted) {
        s->narrow_noted = true;
        note(s, KIND_NARROW_DATA, s->in->lines, false);
    }
    // In 64 bits, so that nothing wraps. Past the top of its width an S1
    // or S2 record's bytes lie at their linear addresses, where loaders of
    // the 32-bit space put them; past FFFFFFFF an S3 record's have none.
    const std::uint64_t top = std::uint64_t{1} << (8 * r.address_bytes);
    std::uint64_t placed = r.data_bytes;
    if (std::uint64_t{r.address} + r.data_bytes > top) {
        // An S3 record's text says what is left out: it runs with S3 alone.
        const entry* last = last_entry(model, KIND_ADDRESS_WRAP, s->input);
        const bool run =
            continues_run(s, KIND_ADDRESS_WRAP) && (last->fields.address_wrap.type == 3) == (r.type == 3);
        note(s, KIND_ADDRESS_WRAP, s->in->lines, run,
             {.address_wrap = {.type = r.type, .address = r.address, .bytes = r.data_bytes}});
        if (r.type == 3)
            placed = top - r.address;
    }
    model->data_bytes += placed;
    if (placed == 0)
        return;
    if (model->regions != nullptr)
        check_regions(s, r.address, placed);
    // Records wait in a batch until they touch each other (record_batch.h)
    // and are added in address order: records that come out of order then
    // meet the map's stretches in order, mostly one after the other, and
    // the map holds few stretches on the way.
    const pending_record waiting{r.address, in->lines, placed};
    int added = batch_add(&s->pending, waiting);
    if (added == EOVERFLOW) {
        add_pending(s);
        added = batch_add(&s->pending, waiting);
    }
    if (added != 0) {
        s->out_of_memory = ENOMEM;
        return;
    }
    if (batch_ready(&s->pending))
        add_pending(s);
}

// Adds a record to the map in its line's turn, and its overlaps as entries.
void add_in_turn(input_scan* s, const pending_record& p)
{
    join_model* model = s->model;
    std::size_t overlaps = 0;
    if (add_record(&model->addresses, p.first, p.length, s->input, p.line, s->overlaps, &overlaps) != 0) {
        s->out_of_memory = ENOMEM;
        return;
    }
    for (std::size_t k = 0; k < overlaps; ++k) {
        const overlap_part& part = s->overlaps[k];
        // A run of records over the same earlier stretch is one entry.
        entry* last = last_entry(model, KIND_OVERLAP, s->input);
        overlap_fields* run = last != nullptr ? &last->fields.overlap : nullptr;
        if (run != nullptr && !last->summary && part.first == run->last + 1 &&
            part.earlier_input == run->earlier_input &&
            (last->last_line == s->last_data_line || last->last_line == p.line)) {
            run->last = part.last;
            run->earlier_last_line = part.earlier_last_line;
            if (last->last_line != p.line) {
                last->last_line = p.line;
                ++last->lines;
            }
            continue;
        }
        const entry_fields fields{.overlap = {.first = part.first,
                                              .last = part.last,
                                              .earlier_first_line = part.earlier_first_line,
                                              .earlier_last_line = part.earlier_last_line,
                                              .earlier_input = part.earlier_input}};
        if (add_entry(model, KIND_OVERLAP, s->input, p.line, false, fields) != 0)
            s->out_of_memory = ENOMEM;
    }
    s->last_data_line = p.line;
}

// Adds the waiting records. Without an overlap among them or with the map,
// the map ends as it would have had they come one by one (see
// address_map.h), and they go in address order; else in line order.
void add_pending(input_scan* s)
{
    const std::size_t n = s->pending.count;
    if (n == 0 || s->out_of_memory != 0)
        return;
    // Sorted, the batch no longer ends with the last record's line.
    const record_batch* b = &s->pending;
    const std::uint64_t last_line = b->last_line;
    sort_by_address(&s->pending);
    // The input's ranges take the batch's touching records as one.
    const ordered_tree<stretch>* map = &s->model->addresses.stretches;
    bool overlap = false;
    for (std::size_t i = 0; i < n && s->out_of_memory == 0;) {
        const std::uint64_t run_first = batch_record(b, i).first;
        std::uint64_t run_end = run_first + batch_record(b, i).length;
        for (++i; i < n && batch_record(b, i).first <= run_end; ++i) {
            const pending_record p = batch_record(b, i);
            overlap = overlap || p.first < run_end;
            run_end = p.first + p.length > run_end ? p.first + p.length : run_end;
        }
        if (add_range(&s->in->ranges, run_first, run_end - run_first) != 0)
            s->out_of_memory = ENOMEM;
        // The last stretch that starts in the run or before it is the one
        // that would reach into it.
        const std::uint32_t at = tree_last_at_most(map, run_end - 1);
        overlap = overlap || (at != NO_NODE && map->nodes[at].end > run_first);
    }
    if (overlap)
        sort_by_line(&s->pending);
    for (std::size_t i = 0; i < n && s->out_of_memory == 0; ++i)
        add_in_turn(s, batch_record(b, i));
    s->last_data_line = last_line;
    batch_clear(&s->pending);
}

// A line splicer copies; `parsed`, when not null, is its record, read as
// the line was found.
void kept_line(input_scan* s, const line_view& v, const srecord* parsed)
{
    ++s->kept_lines;
    // Only an empty line is blank: blanks or tabs are no record to a loader.
    if (v.length == 0) {
        if (s->blank_first == 0)
            s->blank_first = s->in->lines;
        s->blank_last = s->in->lines;
        return;
    }
    srecord r;
    if (parsed != nullptr)
        r = *parsed;
    else
        parse_record(v.text, v.held, v.length, &r);
    if (r.fault != RECORD_OK) {
        // Blank lines inside a run of lines that are not records belong to
        // it; Intel HEX lines are one entry of their own.
        const bool intel_hex = r.fault == RECORD_NO_TYPE && reads_as_intel_hex(v.text, v.held, v.length);
        const bool run = !intel_hex && continues_run(s, KIND_NOT_A_RECORD);
        if (run)
            s->blank_first = s->blank_last = 0;
        else
            flush_blanks(s);
        note(s, KIND_NOT_A_RECORD, s->in->lines, run,
             {.not_a_record = {.fault = r.fault,
                               .column = r.column,
                               .stated_count = r.stated_count,
                               .following_bytes = r.following_bytes,
                               .type = r.type,
                               .intel_hex = intel_hex}});
        s->last_marked = s->in->lines;
        return;
    }
    flush_blanks(s);
    input_summary* in = s->in;
    ++in->records[r.type];
    if (r.stored_checksum != r.computed_checksum)
        note(s, KIND_CHECKSUM, s->in->lines, continues_run(s, KIND_CHECKSUM),
             {.checksum = {.stored = r.stored_checksum, .computed = r.computed_checksum}});
    switch (r.type) {
    case 0:
        if (s->in->lines == 1)
            keep_header(s, v, r);
        else
            note(s, KIND_HEADER_INSIDE, s->in->lines, continues_run(s, KIND_HEADER_INSIDE));
        break;
    case 1:
    case 2:
    case 3: data_record(s, r); break;
    case 5:
    case 6: {
        // The count is the whole field after the byte count, however wide
        // a tool wrote it, against the data records before it in the join.
        std::uint64_t count = r.address;
        unsigned char bytes[RECORD_DATA_MAX + 2];
        decode_hex(v.text + r.data_offset, r.data_bytes, bytes);
        for (std::size_t i = 0; i < r.data_bytes; ++i)
            count = count > (UINT64_MAX >> 8) ? UINT64_MAX : count << 8 | bytes[i];
        if (count != s->model->data_records)
            note(
                s, KIND_COUNT_RECORD, s->in->lines, false,
                {.count_record = {.type = r.type, .count = count, .records_before = s->model->data_records}});
        break;
    }
    case 8:
    case 9:
        // The join starts where a loader stops: at the first of them.
        if (!s->model->start.from_input)
            s->model->start = join_start{true, s->input, s->in->lines, r.type, r.address};
        note(s, KIND_TERMINATION_INSIDE, s->in->lines, false,
             {.termination = {.type = r.type,
                              .start = r.address,
                              .records_before = s->model->data_records,
                              .bytes_before = s->model->data_bytes}});
        break;
    default: break;
    }
    s->last_marked = s->in->lines;
}

void stop_line(input_scan* s, const line_view& v)
{
    flush_blanks(s);
    input_summary* in = s->in;
    in->stopped = true;
    in->stop_line = s->in->lines;
    srecord r;
    parse_record(v.text, v.held, v.length, &r);
    if (r.fault == RECORD_OK) {
        in->stop_address_known = true;
        in->stop_address = r.address;
        note(s, KIND_START_ADDRESS, s->in->lines, false, {.start_address = {.address = r.address}});
    }
}

void after_stop(input_scan* s, const line_view& v)
{
    input_summary* in = s->in;
    ++in->after_lines;
    srecord r;
    parse_record(v.text, v.held, v.length, &r);
    if (r.fault == RECORD_OK && is_data_type(r.type)) {
        if (in->after_data_records == 0)
            s->first_after_data = s->in->lines;
        ++in->after_data_records;
        in->after_bytes += r.data_bytes;
    }
}

// One line, without its LF: `lf` when it had one, `ends_in_cr` when its
// last character is a CR, held or not.
void scan_line(input_scan* s, line_view v, bool ends_in_cr, bool lf, const srecord* parsed = nullptr)
{
    ++s->in->lines;
    // A CR before the LF is part of the line end, as a reader of the join
    // takes it. A last line without one gets splicer's line end, and its CR
    // is part of that line end only when the line end splicer adds is a
    // lone LF (on Windows the text stream writes every LF as CR LF).
    const bool strip_cr = ends_in_cr && (lf || last_cr_joins_added_line_end(s->state));
    const bool stop = stop_at_line(v.text, v.held, false) == LINE_STOPS;
    if (strip_cr) {
        if (v.held == v.length)
            --v.held;
        --v.length;
    }
    if (s->later && s->in->lines == 1) {
        first_line(s, v);
    } else if (s->in->stopped) {
        after_stop(s, v);
    } else if (stop) {
        stop_line(s, v);
    } else {
        kept_line(s, v, parsed);
        // What splicer writes of the line, for the line ends it adds.
        if (lf) {
            note_line_written(s->state, ends_in_cr);
        } else {
            const char last = ends_in_cr ? '\r' : '\0';
            note_written(s->state, &last, 1);
        }
    }
}

void finish_input(input_scan* s)
{
    add_pending(s);
    flush_blanks(s);
    input_summary* in = s->in;
    if (in->lines == 0) {
        in->first_line = FIRST_LINE_NONE;
        note(s, KIND_EMPTY_INPUT, 0, false);
    } else if (!s->later) {
        in->first_line = FIRST_LINE_KEPT;
    }
    if (!in->stopped && s->kept_lines > 0)
        note(s, KIND_NO_STOP, in->lines, false);
    if (in->after_data_records > 0)
        note(s, KIND_DATA_AFTER_STOP, s->first_after_data, false,
             {.data_after_stop = {
                  .records = in->after_data_records, .bytes = in->after_bytes, .stop_line = in->stop_line}});
    if (const char* end = line_end_to_finish(s->state))
        note_written(s->state, end, std::strlen(end));
}

// Whether `text` begins with an S1, S2 or S3 record that parse_record
// finds whole, then an LF or a CR LF: its length (without the line end)
// and the record when it does.
bool whole_data_record(const char* text, std::size_t n, std::size_t* length, srecord* r)
{
    if (n < 4 || text[0] != 'S' || text[1] < '1' || text[1] > '3')
        return false;
    const int high = any_case_hex_digit_value(text[2]);
    const int low = any_case_hex_digit_value(text[3]);
    if (high < 0 || low < 0)
        return false;
    const std::size_t end = 4 + 2 * static_cast<std::size_t>(high << 4 | low);
    if (end >= n || (text[end] != '\n' && (text[end] != '\r' || end + 1 >= n || text[end + 1] != '\n')))
        return false;
    parse_record(text, end, end, r);
    *length = end;
    return r->fault == RECORD_OK;
}

} // namespace

void start_scan(input_scan* scan, join_model* model, int input, bool later, join_line_end* state)
{
    init_record_batch(&scan->pending);
    scan->model = model;
    scan->input = input;
    scan->later = later;
    scan->state = state;
    scan->in = &model->inputs[static_cast<std::size_t>(input)];
}

int scan_text(input_scan* scan, const char* block, std::size_t n)
{
    input_scan& s = *scan;
    // The held line's state in locals while the block is read: stored in
    // the scan, it would be loaded again after every line. A line is held
    // while `length` is not 0: what is held is never empty.
    std::size_t held = s.held;
    std::size_t length = s.length;
    char last_byte = s.last_byte;
    std::size_t pos = 0;
    while (pos < n && s.out_of_memory == 0) {
        // A data record ends where its byte count says: when a line end
        // stands there and the record is whole, no line end can stand
        // before it, and the line is read once, without a search.
        if (length == 0 && (s.in->lines > 0 || !s.later)) {
            std::size_t size = 0;
            srecord r;
            if (whole_data_record(block + pos, n - pos, &size, &r)) {
                const bool cr = block[pos + size] == '\r';
                scan_line(&s, line_view{block + pos, size + cr, size + cr}, cr, true, &r);
                pos += size + cr + 1;
                continue;
            }
        }
        const char* lf = static_cast<const char*>(std::memchr(block + pos, '\n', n - pos));
        const std::size_t end = lf != nullptr ? static_cast<std::size_t>(lf - block) : n;
        // A later input's first line: what stands after a CR in it.
        if (s.later && s.in->lines == 0)
            feed_pieces(&s.pieces, block + pos, end - pos);
        if (length == 0 && lf != nullptr) {
            scan_line(&s, line_view{block + pos, end - pos, end - pos}, end > pos && block[end - 1] == '\r',
                      true);
        } else {
            const std::size_t piece = end - pos;
            const std::size_t room = LINE_HOLD - held;
            std::memcpy(s.hold + held, block + pos, piece < room ? piece : room);
            held += piece < room ? piece : room;
            length += piece;
            if (piece > 0)
                last_byte = block[end - 1];
            if (lf != nullptr) {
                scan_line(&s, line_view{s.hold, held, length}, length > 0 && last_byte == '\r', true);
                held = length = 0;
            }
        }
        pos = end + (lf != nullptr ? 1 : 0);
    }
    s.held = held;
    s.length = length;
    s.last_byte = last_byte;
    return s.out_of_memory;
}

int finish_scan(input_scan* scan, int failure)
{
    input_scan& s = *scan;
    // What was read is not whole: the scan stops.
    if (s.out_of_memory == 0 && failure != 0) {
        // The lines read whole are shown; a line the failure cut short is
        // not judged, and what the rest holds is not known.
        add_pending(&s);
        flush_blanks(&s);
        if (s.in->lines == 0)
            s.in->first_line = FIRST_LINE_NONE;
    } else if (s.out_of_memory == 0) {
        if (s.length > 0)
            scan_line(&s, line_view{s.hold, s.held, s.length}, s.length > 0 && s.last_byte == '\r', false);
        finish_input(&s);
    }
    return s.out_of_memory != 0 ? s.out_of_memory : failure;
}

int scan_input(std::FILE* in, join_model* model, int input, bool later, char* block, join_line_end* state)
{
    input_scan scan{};
    start_scan(&scan, model, input, later, state);
    int failure = 0;
    for (;;) {
        errno = 0;
        const std::size_t n = std::fread(block, 1, IO_BLOCK_SIZE, in);
        // What arrived before a failed read is scanned all the same.
        if (std::ferror(in))
            failure = errno != 0 ? errno : EIO;
        if (scan_text(&scan, block, n) != 0 || failure != 0 || std::feof(in))
            break;
    }
    return finish_scan(&scan, failure);
}
