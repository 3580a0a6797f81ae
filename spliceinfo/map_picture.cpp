#include "spliceinfo/map_picture.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "common/stream_print.h"

namespace {

// An input's mark by its place in the list; inputs past the last share '@'.
constexpr char INPUT_MARKS[] = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::size_t MARKED_INPUTS = sizeof INPUT_MARKS - 1;
constexpr int NO_INPUT = -1;
constexpr int MANY_INPUTS = -2;

// A legend line's name is cut to this, from its end, to fit 80 columns.
constexpr std::size_t LEGEND_NAME_MAX = 72;

struct cell {
    int input; // the input that writes in it, NO_INPUT or MANY_INPUTS
    bool overlap;
    bool outside;
};

struct picture {
    int cell_shift;               // a cell holds 2^cell_shift addresses
    int row_shift;                // a row 2^row_shift
    std::uint64_t rows[MAP_ROWS]; // the rows with data, by number, rising
    int row_count;
    cell cells[MAP_ROWS][MAP_CELLS];
};

// The smallest cell size whose rows with data are at most MAP_ROWS; in
// one walk through the join, counting the rows of each size at once.
int choose_cell_shift(const address_ranges* join)
{
    constexpr int SHIFTS = 33 - 6; // a row of 64 addresses up to one of 2^32
    std::uint64_t rows[SHIFTS] = {};
    std::uint64_t last_row[SHIFTS] = {};
    range_cursor cursor{};
    address_range r;
    bool first = true;
    while (next_merged_range(join, &cursor, &r)) {
        for (int s = 0; s < SHIFTS; ++s) {
            const int shift = s + 6;
            const std::uint64_t low = r.first >> shift;
            const std::uint64_t high = r.last >> shift;
            rows[s] += high - low + 1 - (!first && low == last_row[s] ? 1 : 0);
            last_row[s] = high;
        }
        first = false;
    }
    for (int s = 0; s < SHIFTS; ++s)
        if (rows[s] <= MAP_ROWS)
            return s;
    return SHIFTS - 1;
}

int row_slot(const picture* p, std::uint64_t row)
{
    int low = 0;
    int high = p->row_count;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (p->rows[middle] < row)
            low = middle + 1;
        else
            high = middle;
    }
    return low < p->row_count && p->rows[low] == row ? low : -1;
}

enum paint_kind { PAINT_INPUT, PAINT_OVERLAP, PAINT_OUTSIDE };

// Marks the cells of first..last, every one in a row with data.
void paint(picture* p, std::uint64_t first, std::uint64_t last, paint_kind kind, int input)
{
    for (std::uint64_t row = first >> p->row_shift; row <= last >> p->row_shift; ++row) {
        const int slot = row_slot(p, row);
        if (slot < 0)
            continue;
        const std::uint64_t row_first = row << p->row_shift;
        const std::uint64_t row_last = row_first + (std::uint64_t{1} << p->row_shift) - 1;
        const std::uint64_t low = (first > row_first ? first : row_first) - row_first;
        const std::uint64_t high = (last < row_last ? last : row_last) - row_first;
        for (std::uint64_t c = low >> p->cell_shift; c <= high >> p->cell_shift; ++c) {
            cell& into = p->cells[slot][c];
            if (kind == PAINT_OVERLAP)
                into.overlap = true;
            else if (kind == PAINT_OUTSIDE)
                into.outside = true;
            else if (into.input == NO_INPUT || into.input == input)
                into.input = input;
            else
                into.input = MANY_INPUTS;
        }
    }
}

// The parts of the join outside every region.
void paint_outside(picture* p, const join_model* model)
{
    const region_table* table = model->regions;
    range_cursor cursor{};
    address_range r;
    std::size_t at = 0;
    while (next_merged_range(&model->addresses, &cursor, &r)) {
        std::uint64_t pos = r.first;
        while (at < table->count && region_end(table->regions[at]) <= pos)
            ++at;
        for (std::size_t k = at; pos <= r.last; ++k) {
            const std::uint64_t next = k < table->count ? table->regions[k].first : UINT64_MAX;
            if (pos < next)
                paint(p, pos, next - 1 < r.last ? next - 1 : r.last, PAINT_OUTSIDE, 0);
            if (k >= table->count || next > r.last)
                break;
            pos = region_end(table->regions[k]);
        }
    }
}

// A gap's size for a person: "244 KB" when whole, else "about 384 MB",
// to the nearest of the largest unit it reaches.
size_text rough_size(std::uint64_t bytes)
{
    size_text t;
    int shift = 30;
    while (shift > 0 && bytes < std::uint64_t{1} << shift)
        shift -= 10;
    const std::uint64_t unit = std::uint64_t{1} << shift;
    const char* const names[] = {"B", "KB", "MB", "GB"};
    std::snprintf(t.text, sizeof t.text, "%s%" PRIu64 " %s", bytes % unit == 0 ? "" : "about ",
                  (bytes + unit / 2) / unit, names[shift / 10]);
    return t;
}

char mark_of(const cell& c)
{
    if (c.overlap)
        return '!';
    if (c.outside)
        return '#';
    if (c.input == NO_INPUT)
        return '.';
    if (c.input == MANY_INPUTS)
        return '+';
    return static_cast<std::size_t>(c.input) < MARKED_INPUTS ? INPUT_MARKS[c.input] : '@';
}

void write_rows(std::FILE* out, const picture* p, bool* seen)
{
    const std::uint64_t row_size = std::uint64_t{1} << p->row_shift;
    for (int slot = 0; slot < p->row_count; ++slot) {
        if (slot > 0 && p->rows[slot] > p->rows[slot - 1] + 1) {
            const std::uint64_t empty = p->rows[slot] - p->rows[slot - 1] - 1;
            const std::uint64_t gap_first = (p->rows[slot - 1] + 1) << p->row_shift;
            // One row without data is drawn; a longer gap is one row.
            if (empty == 1)
                print_to(out, "%08" PRIX64 " %.*s\n", gap_first, MAP_CELLS,
                         "................................................................");
            else
                print_to(out, "%08" PRIX64 " ~~ %08" PRIX64 " bytes without data (%s) ~~\n", gap_first,
                         empty * row_size, rough_size(empty * row_size).text);
        }
        char text[MAP_CELLS + 1];
        for (int c = 0; c < MAP_CELLS; ++c) {
            text[c] = mark_of(p->cells[slot][c]);
            seen[static_cast<unsigned char>(text[c])] = true;
        }
        text[MAP_CELLS] = '\0';
        print_to(out, "%08" PRIX64 " %s\n", p->rows[slot] << p->row_shift, text);
    }
}

void write_legend(std::FILE* out, const join_model* model, const bool* seen)
{
    for (std::size_t i = 0; i < model->input_count && i < MARKED_INPUTS; ++i) {
        // Every input that writes, also where overlaps or bytes outside
        // the regions hide its mark.
        range_cursor cursor{};
        address_range r;
        if (!next_range(&model->inputs[i].ranges, &cursor, &r))
            continue;
        const char* name = model->inputs[i].name;
        const std::size_t length = std::strlen(name);
        if (length > LEGEND_NAME_MAX)
            print_to(out, "  %c  ...%s\n", INPUT_MARKS[i], name + length - (LEGEND_NAME_MAX - 3));
        else
            print_to(out, "  %c  %s\n", INPUT_MARKS[i], name);
    }
    if (seen['@'])
        print_text(out, "  @  an input after the 35th\n");
    if (seen['+'])
        print_text(out, "  +  more than one input\n");
    if (seen['!'])
        print_text(out, "  !  an address written twice: overlap\n");
    if (seen['#'])
        print_text(out, "  #  outside every region: outside-region\n");
    print_text(out, "  .  nothing written\n");
}

} // namespace

void write_map(std::FILE* out, const join_model* model)
{
    if (written_bytes(&model->addresses) == 0) {
        print_text(out, "map: nothing written\n");
        return;
    }
    picture p;
    p.cell_shift = choose_cell_shift(&model->addresses);
    p.row_shift = p.cell_shift + 6;
    p.row_count = 0;
    for (auto& row : p.cells)
        for (cell& c : row)
            c = cell{NO_INPUT, false, false};
    range_cursor cursor{};
    address_range r;
    while (next_merged_range(&model->addresses, &cursor, &r))
        for (std::uint64_t row = r.first >> p.row_shift; row <= r.last >> p.row_shift; ++row)
            if ((p.row_count == 0 || p.rows[p.row_count - 1] != row) && p.row_count < MAP_ROWS)
                p.rows[p.row_count++] = row;
    for (std::size_t i = 0; i < model->input_count; ++i) {
        range_cursor at{};
        while (next_range(&model->inputs[i].ranges, &at, &r))
            paint(&p, r.first, r.last, PAINT_INPUT, static_cast<int>(i));
    }
    // The overlaps the problems name; of a run summed up, its first.
    for (std::size_t k = 0; k < model->entry_count; ++k)
        if (model->entries[k].kind == KIND_OVERLAP)
            paint(&p, model->entries[k].fields.overlap.first, model->entries[k].fields.overlap.last,
                  PAINT_OVERLAP, 0);
    if (model->regions != nullptr)
        paint_outside(&p, model);
    print_to(out, "map: a cell is %s, a row %s\n", region_size_text(std::uint64_t{1} << p.cell_shift).text,
             region_size_text(std::uint64_t{1} << p.row_shift).text);
    bool seen[256] = {};
    write_rows(out, &p, &seen[0]);
    write_legend(out, model, &seen[0]);
}
