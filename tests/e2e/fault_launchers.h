#pragma once
// Launchers that make a fault real for one run of a native Linux program:
// its closes of one file fail, its allocations of one size or its arrays'
// growth past a size fail, one of its writes fails, or it runs on a
// processor without SSSE3. Each comes with the reason it cannot be used for
// a target, "" when it can.

#include <cstddef>
#include <string>

#include "tests/e2e/e2e_runner.h"

// Every close(2) of `file` (relative to the run's working directory) fails
// with EIO, as a close on NFS or FUSE reports a write the server refused;
// strace injects the error.
std::string close_failure_skip_reason(const e2e_target& target);
e2e_target with_close_failing(const e2e_target& target, const std::string& file);

// Every rename of the program fails with EXDEV, as between two file
// systems; strace injects the error. Skipped as the close failure is.
e2e_target with_rename_failing(const e2e_target& target);

// malloc fails for each request of exactly `size` bytes, and realloc for
// each growth of a block to `growth_from` bytes or more (0: none), through
// the shim library whose path the test gets in FWIMAGE_MALLOC_SHIM.
std::string malloc_failure_skip_reason(const e2e_target& target);
e2e_target with_malloc_failing(const e2e_target& target, std::size_t size, std::size_t growth_from);

// The program runs on qemu-user's emulated "qemu64" processor, an x86-64
// without SSSE3.
std::string without_ssse3_skip_reason(const e2e_target& target);
e2e_target without_ssse3(const e2e_target& target);

// The n-th write(2) of the program fails with ENOSPC, every later one would
// succeed, as on a disk that fills up and is then given room again; strace
// injects the failure. Not EIO: the reason a program gives
// when it has lost the failure's own is EIO. The program keeps the name it is
// started under.
std::string failed_write_skip_reason(const e2e_target& target);
e2e_target with_failed_write(const e2e_target& target, int write_number);
