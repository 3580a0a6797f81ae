#pragma once
// Kept data records that wait to be added to the address map, so that
// records out of order go in together in address order: mostly one after
// the other, and mostly beside each other.

#include <cstddef>
#include <cstdint>

struct pending_record {
    std::uint64_t first;
    std::uint64_t line;
    std::uint64_t length;
};

struct record_batch {
    pending_record* records; // in line order until sorted
    std::size_t count;
    std::size_t room;
    pending_record* sorted; // room for a copy, for the sort
    std::size_t sorted_room;
    std::size_t* buckets; // a count for each value of a digit
};

void init_record_batch(record_batch* batch);
void free_record_batch(record_batch* batch);

// Returns 0, or ENOMEM when no memory could be had for the record.
int batch_add(record_batch* batch, const pending_record& record);

// Sorts the records by address, stably.
void sort_by_address(record_batch* batch);

// Puts the records back in line order (each stands on a line of its own).
void sort_by_line(record_batch* batch);
