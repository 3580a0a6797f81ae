#pragma once
// Kept data records that wait to be added to the address map, so that
// records out of order go in together in address order: mostly one after
// the other, and mostly beside each other. A waiting record takes 12 bytes,
// far less than a stretch of the map, so records that do not yet touch
// each other wait until they do.

#include <cstddef>
#include <cstdint>

struct pending_record {
    std::uint64_t first;
    std::uint64_t line;
    std::uint64_t length;
};

// A waiting record as the batch keeps it: its line after the batch's first
// line, in 56 bits, and its length (1 to 255) in the 8 above them.
struct pending_slot {
    std::uint32_t first;
    std::uint32_t line_low;
    std::uint32_t line_high_length;
};

struct record_batch {
    pending_slot* records; // in line order until sorted
    std::size_t count;
    std::size_t room;
    std::size_t judged_at;   // the count at which the batch is judged next
    std::uint64_t base_line; // the first record's line
    std::uint64_t last_line; // the last record's, the highest
    pending_slot* sorted;    // room for a copy of a part, for the sort
    std::size_t sorted_room;
    std::size_t* buckets; // places and counts of digit values, for the sort
};

void init_record_batch(record_batch* batch);
void free_record_batch(record_batch* batch);

// The i-th waiting record.
inline pending_record batch_record(const record_batch* batch, std::size_t i)
{
    const pending_slot& s = batch->records[i];
    return {s.first, batch->base_line + (std::uint64_t{s.line_high_length & 0xFFFFFF} << 32 | s.line_low),
            s.line_high_length >> 24};
}

// Returns 0; ENOMEM when no memory could be had for the record; EOVERFLOW
// when its line lies too far after the batch's first for the batch to
// take it: the batch must be added first. `first` is below 2^32 and
// `length` 1 to 255, as of any S-record.
int batch_add(record_batch* batch, const pending_record& record);

// Whether the batch is to be added now: at each doubling of its count
// (from 4096) it is sorted by address, and it is added when its records
// touch each other in runs of 8 or more on the average, so that the
// stretches they make take less memory than they take waiting; else it
// waits for more. Records that come in order are one run.
bool judge_batch(record_batch* batch);

// judge_batch at the counts it judges at: the count is compared after
// every record, and a call each cost the scan of a line a tenth more.
inline bool batch_ready(record_batch* batch)
{
    return batch->count >= batch->judged_at && judge_batch(batch);
}

// Sorts the records by address; those at one address (which overlap) in no
// set order.
void sort_by_address(record_batch* batch);

// Puts the records back in line order (each stands on a line of its own).
void sort_by_line(record_batch* batch);

// Empties the batch.
void batch_clear(record_batch* batch);
