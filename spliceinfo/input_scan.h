#pragma once
// Reads one input as splicer reads it, line by line with its rules, and
// fills the join model: the first input from its first line, a later one
// from its second, each up to its first line that begins "S7"; the rest is
// read too, to tell what splicer leaves out.

#include <cstdio>

#include "spliceinfo/join_model.h"

// What carries from one input to the next: how splicer would end a last
// line that has no line end.
struct scan_state {
    bool crlf; // the last complete line splicer copied ended in CR LF
};

// Scans the stream into input `input` of the model; `later` for every input
// but the first. `block` holds IO_BLOCK_SIZE bytes. Returns 0, the errno
// value of a failed read, or ENOMEM when the model could not hold what the
// input holds: the scan then stops, and the model is not whole.
int scan_input(std::FILE* in, join_model* model, int input, bool later, char* block, scan_state* state);
