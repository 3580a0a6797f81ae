#include "tests/e2e/fault_launchers.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

bool succeeds(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A native program started under `words`, a command that runs "$@" and
// passes "$0" on as the program's name, so that messages name it as usual.
e2e_target started_by(const e2e_target& target, std::vector<std::string> words)
{
    e2e_target started = target;
    started.launcher = std::move(words);
    started.names_program = true;
    return started;
}

// The words that start "$@" under the name "$0" (the "%P" word), after the
// shell assignments in `environment`.
std::vector<std::string> named_exec(const std::string& environment)
{
    return {"bash", "-c", environment + " exec -a \"$0\" \"$@\"", "%P"};
}

} // namespace

std::string close_failure_skip_reason(const e2e_target& target)
{
    if (target.windows)
        return "under Wine the close(2) of a file is the wine server's, whose failure the program never sees";
    if (!succeeds("strace -qq -o /dev/null true"))
        return "strace cannot trace here (not installed, or ptrace refused)";
    return "";
}

e2e_target with_close_failing(const e2e_target& target, const std::string& file)
{
    // strace follows the shell into the program, or into the target's own
    // launcher; -P keeps the failure to the closes of that one file. The
    // sanitizers' leak check cannot run under ptrace; the rest of them can.
    std::vector<std::string> words = {
        "sh", "-c",
        "file=$1; shift; ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
        "exec strace -f -qq -o /dev/null -P \"$PWD/$file\" -e trace=close -e inject=close:error=EIO \"$@\"",
        "sh", file};
    const std::vector<std::string> next = target.launcher.empty() ? named_exec("") : target.launcher;
    words.insert(words.end(), next.begin(), next.end());
    e2e_target started = started_by(target, words);
    started.names_program = target.names_program;
    return started;
}

e2e_target with_rename_failing(const e2e_target& target)
{
    std::vector<std::string> words = {
        "sh", "-c",
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" exec strace -f -qq -o /dev/null "
        "-e trace=rename,renameat,renameat2 -e inject=rename,renameat,renameat2:error=EXDEV \"$@\"",
        "sh"};
    const std::vector<std::string> next = target.launcher.empty() ? named_exec("") : target.launcher;
    words.insert(words.end(), next.begin(), next.end());
    e2e_target started = started_by(target, words);
    started.names_program = target.names_program;
    return started;
}

std::string failed_write_skip_reason(const e2e_target& target)
{
    // Wine's requests to its server are writes of the same process: they
    // would be counted among the program's. qemu-user makes the program's
    // writes and none of its own.
    if (target.windows)
        return "Wine's requests to its server are writes of the program's process too";
    if (under_valgrind(target))
        return "valgrind's own writes are writes of the program's process too";
    if (!succeeds("strace -o /dev/null -e inject=write:error=ENOSPC:when=1 true"))
        return "strace cannot trace a program here (not installed, or ptrace not permitted)";
    return "";
}

e2e_target with_failed_write(const e2e_target& target, int write_number)
{
    // The shell (bash, under exec -a) writes nothing. LeakSanitizer cannot
    // run under ptrace: a sanitized build checks for leaks in the other cases.
    std::vector<std::string> words = {
        "strace", "-o", "/dev/null", "-e", "inject=write:error=ENOSPC:when=" + std::to_string(write_number),
        "--"};
    const std::vector<std::string> next =
        target.launcher.empty() ? named_exec("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"")
                                : target.launcher;
    words.insert(words.end(), next.begin(), next.end());
    e2e_target started = started_by(target, words);
    started.names_program = target.launcher.empty() || target.names_program;
    return started;
}

std::string malloc_failure_skip_reason(const e2e_target& target)
{
    if (target.windows)
        return "a Windows program loads no LD_PRELOAD library";
    if (!target.launcher.empty())
        return "the shim is a library of the build machine; the launcher's program would load it";
    const char* shim = std::getenv("FWIMAGE_MALLOC_SHIM");
    if (shim == nullptr || *shim == '\0')
        return "FWIMAGE_MALLOC_SHIM names no shim library";
    return "";
}

e2e_target with_malloc_failing(const e2e_target& target, std::size_t size, std::size_t growth_from)
{
    // Under AddressSanitizer the shim comes before its runtime, which then
    // must not insist on coming first; its malloc is the shim's next.
    const char* shim = std::getenv("FWIMAGE_MALLOC_SHIM");
    return started_by(
        target, named_exec("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                           "FWIMAGE_FAIL_MALLOC_SIZE=" +
                           std::to_string(size) + " FWIMAGE_FAIL_GROWTH_FROM=" + std::to_string(growth_from) +
                           " LD_PRELOAD='" + std::string(shim != nullptr ? shim : "") + "'"));
}

std::string without_ssse3_skip_reason(const e2e_target& target)
{
#if !defined(__x86_64__)
    (void)target;
    return "the processor check is that of an x86-64 program";
#else
    if (target.windows || !target.launcher.empty())
        return "the processor check is that of a native x86-64 program";
    if (built_with_address_sanitizer())
        return "AddressSanitizer's shadow memory does not fit under qemu-user (the run is killed)";
    if (!succeeds("qemu-x86_64 -cpu qemu64 /bin/true"))
        return "qemu-x86_64 is not installed";
    return "";
#endif
}

e2e_target without_ssse3(const e2e_target& target)
{
    return started_by(target, {"qemu-x86_64", "-cpu", "qemu64", "-0", "%P"});
}
