#pragma once
// A second, deliberately plain account of the section table, for the
// harnesses to hold the walk against: positions in 64 bits, the run of whole
// payload words passed in one step instead of a word at a time.

#include <cstdint>
#include <vector>

struct table_model_result {
    int status;                         // STATUS_OK, ERR_END_OF_DATA_32 or ERR_PAST_END
    std::vector<std::uint64_t> swapped; // offsets of the tail words -le reverses
};

table_model_result model_section_table(const unsigned char* image, std::uint32_t byte_count);

// The bytes the walk must leave in the mode given.
std::vector<unsigned char> model_walk_result(const unsigned char* image, std::uint32_t byte_count, int mode);
