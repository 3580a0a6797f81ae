#include "failed_write.h"

#include <gtest/gtest.h>

#include <cstdlib>

std::string failed_write_skip_reason(const e2e_target& target)
{
    // A launcher's own writes would be counted among the program's.
    if (target.windows || !target.launcher.empty())
        return "strace would count the launcher's writes too";
    if (std::system("strace -o /dev/null -e inject=write:error=EIO:when=1 true >/dev/null 2>&1") != 0)
        return "strace cannot trace a program here (not installed, or ptrace not permitted)";
    return "";
}

e2e_target with_failed_write(const e2e_target& target, int write_number)
{
    e2e_target started = target;
    // bash's exec -a passes the name on; bash itself writes nothing.
    // LeakSanitizer cannot run under ptrace: a sanitized build checks for
    // leaks in the other cases.
    started.launcher = {"strace", "-o", "/dev/null", "-e",
                        "inject=write:error=EIO:when=" + std::to_string(write_number), "--", "bash", "-c",
                        "export ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"; "
                        "exec -a \"$0\" \"$@\"",
                        "%P"};
    started.names_program = true;
    return started;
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
