#include "failed_write.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string failed_write_skip_reason(const e2e_target& target)
{
    // Wine's requests to its server are writes of the same process: they
    // would be counted among the program's. qemu-user makes the program's
    // writes and none of its own.
    if (target.windows)
        return "Wine's requests to its server are writes of the program's process too";
    if (under_valgrind(target))
        return "valgrind's own writes are writes of the program's process too";
    if (std::system("strace -o /dev/null -e inject=write:error=EIO:when=1 true >/dev/null 2>&1") != 0)
        return "strace cannot trace a program here (not installed, or ptrace not permitted)";
    return "";
}

void PrintTo(const failed_write_case& c, std::ostream* os)
{
    *os << c.name;
}

void run_failed_write_case(const e2e_target& target, const failed_write_case& c,
                           const std::string& default_argv0)
{
    std::string reason = failed_write_skip_reason(target);
    if (!reason.empty())
        GTEST_SKIP() << reason;
    run_case(with_failed_write(target, c.write_number), c.run, default_argv0);
}
