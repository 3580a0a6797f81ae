#pragma once
// The device's memory regions that --region names: the join's bytes must
// lie in them. Disjoint, in address order once checked, and few, so that a
// record is checked against them at the speed of the scan.

#include <cstddef>
#include <cstdint>

#include "spliceinfo/address_map.h"

// A region's name is at most this long, so that the region table and the
// picture of the join fit 80 columns.
constexpr std::size_t REGION_NAME_MAX = 16;

struct memory_region {
    const char* name; // not NUL-terminated: `name_length` characters of the option's word
    std::size_t name_length;
    std::uint64_t first;
    std::uint64_t size; // at least 1; first + size is at most 2^32
    std::uint64_t used; // bytes of the join in it, set by measure_regions
};

// The address just past the region's last byte: at most 2^32.
inline std::uint64_t region_end(const memory_region& r)
{
    return r.first + r.size;
}

// A device has a handful of regions: a table of fixed size needs no memory
// of its own.
constexpr std::size_t REGIONS_MAX = 64;

struct region_table {
    memory_region regions[REGIONS_MAX];
    std::size_t count;
    std::size_t last_hit; // the region the last record lay in, for the next
};

// spliceinfo's usage line, with its own options.
constexpr const char SPLICEINFO_USAGE[] =
    "Usage: %s [-q | --json] [--map] [--region NAME=START:SIZE]... [--] [input...]\n";

// The messages of --region, as formats of std::fprintf.
constexpr const char REGION_BAD[] = "%s: --region '%s': %s\n"; // program, word, what is wrong
constexpr const char REGION_MISSING[] = "%s: --region needs NAME=START:SIZE\n";
constexpr const char REGION_TWICE[] = "%s: region '%s' is named twice\n";
constexpr const char REGION_OVERLAP[] = "%s: regions '%s' and '%s' overlap at %s\n";
constexpr const char REGION_TOO_MANY[] = "%s: more than 64 regions\n";
// What REGION_BAD says is wrong.
constexpr const char REGION_BAD_NAME[] = "NAME is 1 to 16 letters, digits, '_', '.' or '-', then '='";
constexpr const char REGION_BAD_START[] = "START is 1 to 8 hex digits, with or without 0x, then ':'";
constexpr const char REGION_BAD_SIZE[] = "SIZE is a number of bytes, or of K or M, above 0";
constexpr const char REGION_PAST_TOP[] = "the region runs past FFFFFFFF";
constexpr const char* REGION_MESSAGES[] = {
    SPLICEINFO_USAGE, REGION_BAD,      REGION_MISSING,   REGION_TWICE,    REGION_OVERLAP,
    REGION_TOO_MANY,  REGION_BAD_NAME, REGION_BAD_START, REGION_BAD_SIZE, REGION_PAST_TOP};

// Reads one NAME=START:SIZE into *region. Returns null, or what is wrong
// (one of REGION_BAD_NAME .. REGION_PAST_TOP). `word` must outlive the
// region: the name is not copied.
const char* parse_region(const char* word, memory_region* region);

// Adds a region at the end. Returns 0, or -1 when the table is full.
int add_region(region_table* table, const memory_region& region);

// Puts the regions in address order and checks that no two share a name
// or an address. Returns 0, or -1 after the message on standard error.
int settle_regions(region_table* table, const char* program);

// A stretch of a record's bytes that lies outside every region.
struct outside_part {
    std::uint64_t first;
    std::uint64_t last;
    std::uint64_t bytes; // outside, from first to last
    std::size_t nearest; // the region nearest to `first`
};

// Whether any of the `length` bytes at `first` lie outside every region;
// if so, *part says where the first and last of them are and how many
// there are. Needs at least one region.
bool find_outside(region_table* table, std::uint64_t first, std::uint64_t length, outside_part* part);

// "256 KB", "1 MB", "100 B": as GNU ld shows a region's size, in the
// largest unit that divides it.
struct size_text {
    char text[32];
};
size_text region_size_text(std::uint64_t bytes);

// Sets each region's `used` from the join's ranges.
void measure_regions(region_table* table, const address_ranges* join);

// Whether the input's ranges write into the region.
bool writes_into(const range_set* input, const memory_region& region);

// The region's name as a string: "flash".
struct name_text {
    char text[REGION_NAME_MAX + 1];
};
name_text region_name(const memory_region& region);
