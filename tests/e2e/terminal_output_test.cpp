// tableinfo with its standard output and standard error on one terminal, as
// a user at a shell sees them: the listing reaches the terminal line by
// line, so a message comes after the listing lines printed before it, not
// ahead of them all. The program runs under a pseudo-terminal; the test is
// skipped where none can be had.
// Argument: the path of tableinfo.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/kit/files.h"
#include "tests/kit/table_tests.h"
#include "tests/kit/text.h"

namespace {

std::string& tableinfo_path()
{
    static std::string path;
    return path;
}

struct terminal_case {
    std::string name;
    std::vector<std::string> args;
    std::string seen; // what the terminal shows, LF for its CR LF
};

const std::string ZEROS = "\x02\n$A000000\n00 00 00 00 00 00 00 00 \n\x03";
const std::string ZEROS_LISTING = "image: 8 bytes, lead word 00000000 \"\\x00\\x00\\x00\\x00\"\n"
                                  "end: count word 0 at byte 4, 0 bytes after it; 0 sections, 0 tail words\n";
const std::string MISSING = "tableinfo: missing.hex: No such file or directory\n";
const std::string ZEROS_JSON =
    "{\n  \"schema_version\": 1,\n  \"name\": \"z.hex\",\n  \"bytes\": 8,\n  \"lead_word\": \"00000000\",\n"
    "  \"sections\": [],\n  \"end\": {\"offset\": 4, \"bytes_after\": 0},\n"
    "  \"broken\": null,\n  \"findings\": [],\n  \"findings_not_listed\": 0,\n"
    "  \"error\": null\n}";

const std::vector<terminal_case>& terminal_cases()
{
    static const std::vector<terminal_case> cases = {
        {"listing_then_message",
         {"z.hex", "missing.hex", "z.hex"},
         "z.hex:\n" + ZEROS_LISTING + "\nmissing.hex: not read\n" + MISSING + "\nz.hex:\n" + ZEROS_LISTING},
        {"json_then_message",
         {"--json", "z.hex", "missing.hex"},
         "[\n" + ZEROS_JSON +
             ",\n{\n  \"schema_version\": 1,\n  \"name\": \"missing.hex\",\n  \"bytes\": null,\n  "
             "\"lead_word\": null,\n"
             "  \"sections\": [],\n  \"end\": null,\n  \"broken\": null,\n  \"findings\": [],\n"
             "  \"findings_not_listed\": 0,\n  \"error\": \"No such file or directory\"\n" +
             MISSING + "}\n]\n"},
    };
    return cases;
}

class terminal_output : public ::testing::TestWithParam<terminal_case> {};

TEST_P(terminal_output, in_order)
{
    const terminal_case& c = GetParam();
    std::string dir = make_temp_dir();
    write_file(dir + "/z.hex", ZEROS);
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        remove_tree(dir);
        GTEST_SKIP() << "no pseudo-terminal here: forkpty: " << std::strerror(errno);
    }
    if (child == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("tableinfo"));
        for (const std::string& arg : c.args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (chdir(dir.c_str()) == 0)
            execv(tableinfo_path().c_str(), argv.data());
        _exit(127);
    }
    // Read until the program's end closes the terminal (EIO on Linux).
    std::string seen;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0)
            seen.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    close(terminal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    remove_tree(dir);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(show_bytes(replace_all(seen, "\r\n", "\n")), show_bytes(c.seen));
}

INSTANTIATE_TABLE_TESTS(terminal_output, terminal_cases());

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s tableinfo\n", argv[0]);
        return 2;
    }
    tableinfo_path() = argv[1];
    return RUN_ALL_TESTS();
}
