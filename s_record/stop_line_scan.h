#pragma once
// Finding, in a block of text, the line ends after which a line may begin
// with "S7": where an input may stop (join_rules.h), many lines at a time.

#include <cstddef>

// The first i in [from, n) where block[i] is a line end and the bytes after
// it that lie inside the block are a prefix of "S7" (none, "S" or "S7");
// n when there is none. Lines that begin otherwise are passed over many
// bytes at a time where the processor can.
std::size_t next_s7_candidate(const char* block, std::size_t from, std::size_t n);

// The same one line at a time, on any processor; tests hold the fast way
// against it.
std::size_t next_s7_candidate_by_lines(const char* block, std::size_t from, std::size_t n);
