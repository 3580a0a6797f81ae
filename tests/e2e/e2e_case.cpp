/*
 * Turns one table row into a real run of a program and checks what the run leaves behind. run_case
 * first decides whether the row can run on this target, then adds the row's fault to the target,
 * fills a fresh directory, starts the program there and compares its status, streams and files
 * with the row. case_holds makes a plainer run of the same kind and answers with a bool, without
 * recording test failures. The remaining functions prepare rows or expected text before a
 * comparison.
 */
#include "tests/e2e/e2e_case.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sys/stat.h>

#include "tests/e2e/fault_launchers.h"
#include "tests/e2e/json_schema_check.h"
#include "tests/kit/files.h"
#include "tests/kit/text.h"

// run_case applies this to the expected text, not to what the program wrote: with the name
// "tableinfo", "%P: standard output" becomes "tableinfo: standard output".
std::string with_program_name(const std::string& text, const std::string& name)
{
    return replace_all(text, "%P", name);
}

std::vector<e2e_case> with_windows_output(std::vector<e2e_case> table, const std::string& output)
{
    for (e2e_case& c : table) {
        // A row that states its own Windows files keeps them untouched.
        if (c.expect_win)
            continue;
        // The whole list is copied because run_case compares expect_win in place of expect; a file
        // left out here would go unchecked on Windows.
        c.expect_win = c.expect;
        for (e2e_file& f : *c.expect_win)
            if (f.name == output)
                f.content = as_windows_text(f.content);
    }
    return table;
}

void PrintTo(const e2e_case& c, std::ostream* os)
{
    *os << c.name;
}

namespace {

// The target with the case's fault made real, or the reason it cannot be.
e2e_target with_fault(const e2e_target& target, const e2e_case& c, std::string* reason)
{
    // The first fault found wins, since each branch returns: a row that sets both failing_close
    // and failing_write runs with the close failure alone. The two malloc faults share one launch
    // and can be combined.
    if (!c.failing_close.empty()) {
        *reason = close_failure_skip_reason(target);
        return with_close_failing(target, c.failing_close);
    }
    if (c.failing_rename) {
        *reason = close_failure_skip_reason(target);
        return with_rename_failing(target);
    }
    if (c.failing_malloc != 0 || c.failing_growth != 0) {
        *reason = malloc_failure_skip_reason(target);
        return with_malloc_failing(target, c.failing_malloc, c.failing_growth);
    }
    if (c.without_ssse3) {
        *reason = without_ssse3_skip_reason(target);
        return without_ssse3(target);
    }
    if (c.failing_write != 0) {
        *reason = failed_write_skip_reason(target);
        return with_failed_write(target, c.failing_write);
    }
    return target;
}

} // namespace

// GTEST_SKIP returns from the function, so every skip stands before the temporary directory is
// made and leaves nothing to remove.
void run_case(const e2e_target& target, const e2e_case& c, const std::string& default_argv0)
{
    const bool win = target.windows;
    if (win && !c.native_only.empty())
        GTEST_SKIP() << c.native_only;
    if (under_valgrind(target) && !c.closed.empty())
        GTEST_SKIP() << "valgrind's own start-up takes the closed descriptors' numbers";
    if (win && !c.closed.empty())
        GTEST_SKIP() << "Wine's own start-up takes a closed Unix descriptor before the program starts; "
                        "the Windows form, a missing standard handle, is the standard_handles test";
    // Under a launcher a stack or descriptor limit binds the launcher;
    // qemu-user writes for the program, so the file-size limit is the
    // program's still.
    if (win && c.file_size_limit != 0)
        GTEST_SKIP() << NO_FILE_SIZE_LIMIT;
    if (!target.launcher.empty() &&
        (c.stack_limit != 0 || c.address_space_limit != 0 || c.open_files_limit != 0))
        GTEST_SKIP() << LIMIT_BINDS_LAUNCHER;
    std::string fault_reason;
    const e2e_target faulty = with_fault(target, c, &fault_reason);
    // with_fault builds a target even when it gives a reason, so the reason must be checked before
    // that target is started.
    if (!fault_reason.empty())
        GTEST_SKIP() << fault_reason;
    const bool name_shown =
        !c.argv0.empty() || c.out.find("%P") != std::string::npos || c.err.find("%P") != std::string::npos;
    // The faulty target is asked, not the original, because a fault's launcher may pass the name
    // on by itself. Without a launcher names_program is set, so launcher[0] exists here.
    if (name_shown && !faulty.names_program)
        GTEST_SKIP() << "the program name is in the output, and the launcher " << faulty.launcher[0]
                     << " has no word %P to pass it on";

    std::string dir = make_temp_dir();
    for (const e2e_file& f : c.given)
        write_file(dir + "/" + f.name, f.content);
    // Setup runs after the given files are written, so it can link to them or change their access.
    if (c.setup != nullptr)
        c.setup(dir);

    e2e_target started = faulty;
    std::string argv0 = c.argv0.empty() ? default_argv0 : c.argv0;
    if (win && !c.argv0_win.empty()) {
        // A windows_name of "Z:\b\tool.exe" gives "Z:\b", which replaces "%D" and becomes the
        // search path.
        std::string program_dir = target.windows_name.substr(0, target.windows_name.rfind('\\'));
        argv0 = replace_all(c.argv0_win, "%D", program_dir);
        started.launcher.push_back("cmd");
        started.launcher.push_back("/c");
        started.program = argv0;
        // This changes the runner's own environment, which the child inherits; it is unset after
        // the run so that later cases do not see it.
        setenv("WINEPATH", program_dir.c_str(), 1);
    } else if (win) {
        argv0 = target.windows_name;
    }
    // The values follow the field order of run_options. Neighbouring limits share a type, so a
    // swapped pair would still compile.
    run_options options{argv0,         c.stdin_pipe,      c.stdout_to, c.address_space_limit,
                        c.stack_limit, c.file_size_limit, c.closed,    c.open_files_limit};
    // A relative name is placed in the case's directory, while an absolute one such as /dev/full
    // stays as it is.
    if (!c.stdout_to.empty() && c.stdout_to[0] != '/')
        options.stdout_to = dir + "/" + c.stdout_to;
    run_result r = run_program(started, dir, c.args, c.input, options);
    unsetenv("WINEPATH");

    int status = win && c.status_win ? *c.status_win : c.status;
    // out_win and err_win are compared as given, so they must spell out their own CR LF; the
    // conversion applies to the shared text alone.
    std::string out = !win ? c.out : c.out_win ? *c.out_win : with_crlf(c.out);
    std::string err = !win ? c.err : c.err_win ? *c.err_win : with_crlf(c.err);
    const std::vector<e2e_file>& expect = win && c.expect_win ? *c.expect_win : c.expect;

    EXPECT_EQ(r.exit_status, status) << "exit status";
    bool out_is_prefix = false;
    for (const e2e_file& f : c.prefix) {
        bool exists = f.name == "-";
        out_is_prefix |= exists;
        std::string content = exists ? r.out : read_file(dir + "/" + f.name, &exists);
        EXPECT_TRUE(exists) << f.name << " should exist";
        // The size must be strictly smaller, so complete output fails and empty output passes. For
        // expected "abcdef", an actual "abc" is compared with the first three bytes.
        EXPECT_LT(content.size(), f.content.size()) << f.name << " should be cut short";
        EXPECT_EQ(show_bytes(content), show_bytes(f.content.substr(0, content.size())))
            << f.name << " should hold the start of its bytes";
    }
    if (!out_is_prefix) {
        EXPECT_EQ(show_bytes(r.out), show_bytes(with_program_name(out, argv0))) << "standard output";
    }
    EXPECT_EQ(show_bytes(r.err), show_bytes(with_program_name(err, argv0))) << "standard error";
    for (const e2e_file& f : expect) {
        bool exists = false;
        std::string content = read_file(dir + "/" + f.name, &exists);
        EXPECT_TRUE(exists) << f.name << " should exist";
        EXPECT_EQ(show_bytes(content), show_bytes(f.content)) << "content of " << f.name;
    }
    // A whole JSON document is held to the program's schema too.
    if (json_option_given(c.args) && c.prefix.empty() && c.stdout_to.empty() && !r.out.empty())
        expect_valid_json(target, r.out);
    for (const std::string& name : c.absent) {
        bool exists = false;
        read_file(dir + "/" + name, &exists);
        EXPECT_FALSE(exists) << name << " should not exist";
    }
    if (c.no_other_files) {
        // Files named just in prefix are not collected, so such a file would be reported as left
        // over.
        std::set<std::string> named;
        for (const e2e_file& f : c.given)
            named.insert(f.name);
        for (const e2e_file& f : expect)
            named.insert(f.name);
        for (const std::string& name : names_in(dir))
            EXPECT_TRUE(named.count(name) != 0) << name << " should not be left";
    }
    // The expectations above do not return on failure, so the directory is removed after a
    // mismatch too.
    remove_tree(dir);
}

// Standard error is not compared, and "%P" in the expected output is not replaced. Setup, faults
// and the stack, file-size and descriptor limits are not applied either.
bool case_holds(const e2e_target& target, const e2e_case& c, const std::string& argv0)
{
    std::string dir = make_temp_dir();
    for (const e2e_file& f : c.given)
        write_file(dir + "/" + f.name, f.content);
    run_options options{argv0, c.stdin_pipe, c.stdout_to, c.address_space_limit};
    run_result r = run_program(target, dir, c.args, c.input, options);
    bool holds = r.exit_status == c.status && r.out == c.out;
    for (const e2e_file& f : c.expect) {
        bool exists = false;
        // The operands run left to right, so read_file sets exists before it is tested. That test
        // keeps a missing file from passing as an expected empty one.
        holds = holds && read_file(dir + "/" + f.name, &exists) == f.content && exists;
    }
    remove_tree(dir);
    return holds;
}

void make_dir(const std::string& dir)
{
    // mkdir fails if "adir" is already there, for example as a given file; the failure is recorded
    // and the case still runs.
    EXPECT_EQ(mkdir((dir + "/adir").c_str(), 0755), 0) << "mkdir adir";
}
