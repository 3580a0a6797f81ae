/*
 * Carries one case from an empty directory through files, setup, program and checks to removal.
 * The argv0 handed to run_program also replaces %P in the expected standard error, so both must be
 * the same string. Outputs are compared in show_bytes form, which keeps line ends and control
 * bytes visible in a failure.
 */
#include "e2e_case.h"

#include <gtest/gtest.h>

std::string with_program_name(const std::string& text, const std::string& name)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Other % signs stay as they are, also one at the end: "%%P" gives "%" and the name.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == 'P') {
            result += name;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

void PrintTo(const e2e_case& c, std::ostream* os)
{
    *os << c.name;
}

void run_case(const e2e_target& target, const e2e_case& c, const std::string& default_argv0)
{
    // Both skips return before the directory is made, so none is left behind.
    if (c.linux_only && !target.launcher.empty())
        GTEST_SKIP() << "needs the program to run on Linux itself";
    if (c.address_space_limit != 0 && built_with_address_sanitizer())
        GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";

    std::string dir = make_temp_dir();
    for (const e2e_file& f : c.given)
        write_file(dir + "/" + f.name, f.content);
    // Runs after the given files are written, so that it can change them.
    if (c.setup != nullptr)
        c.setup(dir);

    std::string argv0 = c.argv0.empty() ? default_argv0 : c.argv0;
    run_options options{argv0, c.stdin_pipe, c.stdout_to, c.address_space_limit};
    run_result r = run_program(target, dir, c.args, c.input, options);

    // EXPECT, not ASSERT: a failed check still goes on to the others and to remove_tree.
    EXPECT_EQ(r.exit_status, c.status) << "exit status";
    EXPECT_EQ(show_bytes(r.out), show_bytes(c.out)) << "standard output";
    EXPECT_EQ(show_bytes(r.err), show_bytes(with_program_name(c.err, argv0))) << "standard error";
    for (const e2e_file& f : c.expect) {
        bool exists = false;
        std::string content = read_file(dir + "/" + f.name, &exists);
        EXPECT_TRUE(exists) << f.name << " should exist";
        EXPECT_EQ(show_bytes(content), show_bytes(f.content)) << "content of " << f.name;
    }
    for (const std::string& name : c.absent) {
        bool exists = false;
        read_file(dir + "/" + name, &exists);
        EXPECT_FALSE(exists) << name << " should not exist";
    }
    remove_tree(dir);
}
