/*
 * Prints how full each memory region is and which inputs write into it, as a table in columns or
 * as a JSON member. Both forms take the regions in table order, ask writes_into about each input's
 * own ranges, and name an input by its position, not its index. model->regions must not be null
 * here; write_json tests it before its call.
 */
#include "spliceinfo/listing_regions.h"

#include <cinttypes>
#include <cstring>

#include "common/stream_print.h"

namespace {

// The inputs column starts here; what passes column 80 is left out.
constexpr int INPUTS_COLUMN = 64;
constexpr int LINE_WIDTH = 80;

// Hundredths of a per cent, rounded down: a region shows 100.00% only
// when it is full.
std::uint64_t used_hundredths(const memory_region& r)
{
    // With 4095 of 4096 bytes used this gives 9997, shown as 99.97%. The size must not be 0. The
    // product fits in 64 bits up to about 1.8e15 used bytes, far above what 32-bit addresses
    // reach.
    return r.used * 10000 / r.size;
}

} // namespace

void write_region_table(std::FILE* out, const join_model* model)
{
    const region_table* table = model->regions;
    print_to(out, "%-16s %-8s %12s %12s %10s  %s\n", "Memory region", "Start", "Used Size", "Region Size",
             "%age Used", "Inputs");
    for (std::size_t k = 0; k < table->count; ++k) {
        const memory_region& r = table->regions[k];
        const std::uint64_t hundredths = used_hundredths(r);
        print_to(out, "%15s: %08" PRIX64 " %12s %12s %6" PRIu64 ".%02" PRIu64 "%%  ", region_name(r).text,
                 r.first, region_size_text(r.used).text, region_size_text(r.size).text, hundredths / 100,
                 hundredths % 100);
        // The places of the inputs that write into it, "1,2", as many as fit.
        int column = INPUTS_COLUMN;
        const char* separator = "";
        bool any = false;
        for (std::size_t i = 0; i < model->input_count; ++i) {
            if (!writes_into(&model->inputs[i].ranges, r))
                continue;
            char place[24];
            std::snprintf(place, sizeof place, "%s%d", separator, model->inputs[i].position);
            const int width = static_cast<int>(std::strlen(place));
            // Four columns are kept for ",...". After "1,2,3,4,5,6" the line is 75 wide; ",7"
            // would make it 77, past 76, so the dots are printed instead, even when 7 is the last
            // input.
            if (column + width > LINE_WIDTH - 4) {
                print_text(out, ",...");
                break;
            }
            print_text(out, place);
            column += width;
            separator = ",";
            any = true;
        }
        print_text(out, any ? "\n" : "none\n");
    }
}

void write_json_regions(std::FILE* out, const join_model* model)
{
    const region_table* table = model->regions;
    print_text(out, ",\n  \"regions\": [");
    for (std::size_t k = 0; k < table->count; ++k) {
        const memory_region& r = table->regions[k];
        print_text(out, k > 0 ? ",\n    {\"name\": \"" : "\n    {\"name\": \"");
        // The name is letters, digits, '_', '.' and '-': nothing to escape.
        print_to(out,
                 "%s\", \"first\": %" PRIu64 ", \"last\": %" PRIu64 ", \"size\": %" PRIu64
                 ", \"used\": %" PRIu64 ", \"inputs\": [",
                 region_name(r).text, r.first, region_end(r) - 1, r.size, r.used);
        const char* separator = "";
        for (std::size_t i = 0; i < model->input_count; ++i) {
            if (!writes_into(&model->inputs[i].ranges, r))
                continue;
            // No place is left out here, however many there are, unlike in the table.
            print_to(out, "%s%d", separator, model->inputs[i].position);
            separator = ", ";
        }
        print_text(out, "]}");
    }
    print_text(out, table->count > 0 ? "\n  ]" : "]");
}
