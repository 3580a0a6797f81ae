#pragma once
// A run in which one write(2), the n-th, fails with ENOSPC and every later
// one would succeed, as a disk that fills up and is then given room again
// may do: strace injects the failure in front of the program.

#include <ostream>
#include <string>

#include "e2e_case.h"
#include "e2e_runner.h"
#include "fault_launchers.h"

// Why this target cannot be run so, or "" when it can.
std::string failed_write_skip_reason(const e2e_target& target);

// A case run with one failed write.
struct failed_write_case {
    std::string name;
    int write_number;
    e2e_case run;
};

// GoogleTest shows a case by its name.
void PrintTo(const failed_write_case& c, std::ostream* os);

// Skipped for failed_write_skip_reason; else runs the case so.
void run_failed_write_case(const e2e_target& target, const failed_write_case& c,
                           const std::string& default_argv0);
