#pragma once
// Limits of the address space for end-to-end runs: the lowest limit under
// which a run does what it should, found by bisection, and a scan of every
// limit from the lowest at which a program starts to the lowest at which a
// command succeeds.

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_case.h"
#include "tests/e2e/e2e_runner.h"

// Why this target cannot be run under a limit, or "" when it can: a launcher
// would bind the limit itself, and AddressSanitizer needs more address space
// than any limit a case sets.
std::string limit_skip_reason(const e2e_target& target);

// The lowest limit, to within `step` bytes, under which works(limit) holds,
// searched up to 1 GiB; 0 when it does not hold even there. Assumes that
// what works under a limit works under every higher one.
unsigned long long lowest_working_limit(const std::function<bool(unsigned long long)>& works,
                                        unsigned long long step);

// A case run under a limit set relative to a base: the lowest limit, to
// 64 KiB, under which `works` (a small successful run) holds, since what a
// run needs depends on the build.
struct memory_case {
    std::string name;
    long long above_base; // the limit, relative to the base
    e2e_case run;
};

// Skipped for limit_skip_reason; else runs the case under its limit. The
// base is found once: one program per test binary.
void run_memory_case(const e2e_target& target, const memory_case& c, bool (*works)(unsigned long long limit),
                     const std::string& default_argv0);

struct limit_scan {
    std::string argv0;
    std::vector<std::string> args;     // the command, run in the directory
    std::string output;                // the named output, "old" before each run
    std::string converted;             // the output of a successful run
    std::string usage;                 // what the program prints when run without arguments
    std::vector<std::string> messages; // what a failed run may print instead
    bool messages_on_stderr;           // else on stdout
    bool partial_output;               // a failed run may leave the start of `converted`
    unsigned long long step;
    // A program that writes its result on standard output has no `output`
    // name; `converted` is then what standard output holds after success,
    // and after a failure it holds one of `failed_outputs`.
    std::vector<std::string> failed_outputs = {};
    std::vector<std::string> start_args = {}; // the command line that prints `usage`
    int failure_status = 255;                 // the exit status of a failed run and of `usage`
    // The command must also succeed at every limit this far above the
    // lowest at which it succeeds: more address space never fails it.
    unsigned long long converts_above = 0;
};

// Runs the command in `dir` under every limit of the scan and reports
// through GoogleTest each run that ends by a signal or otherwise than in
// success or one of the messages (above the lowest success, otherwise than
// in success), or changes a file but the output. Returns
// the outcomes with their counts, one line each.
std::string scan_limits(const e2e_target& target, const std::string& dir, const limit_scan& scan);
