#pragma once
// Limits of the address space for end-to-end runs: the lowest limit under
// which a run does what it should, found by bisection, and the names in a
// working directory, to show that a run under a limit touched no other file.

#include <functional>
#include <string>
#include <vector>

#include "e2e_runner.h"

// Why this target cannot be run under a limit, or "" when it can: a launcher
// would bind the limit itself, and AddressSanitizer needs more address space
// than any limit a case sets.
std::string limit_skip_reason(const e2e_target& target);

// The lowest limit, to within `step` bytes, under which works(limit) holds,
// searched up to 1 GiB; 0 when it does not hold even there. Assumes that
// what works under a limit works under every higher one.
unsigned long long lowest_working_limit(const std::function<bool(unsigned long long)>& works,
                                        unsigned long long step);

// The names in a directory, sorted, without "." and "..".
std::vector<std::string> names_in(const std::string& dir);
