// The listers on a terminal, as a user at a shell meets them. tableinfo with
// its standard output and standard error on one terminal: the listing
// reaches the terminal line by line, so a message comes after the listing
// lines printed before it, not ahead of them all. Either lister with the
// terminal as standard input and no name: the usage at once, not a wait for
// text typed by hand; named "-", the terminal is read. The programs run
// under a pseudo-terminal; the tests are skipped where none can be had.
// Arguments: the paths of tableinfo and spliceinfo.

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

std::string& spliceinfo_path()
{
    static std::string path;
    return path;
}

// Runs the program, named `name`, in `dir` with the arguments on a new
// pseudo-terminal, which is its standard input, output and error; `typed`
// is typed at the terminal. Sets *seen to what the terminal shows (LF for
// its CR LF) and returns the exit status, or -1 (and *seen the reason) when
// no pseudo-terminal can be had.
int run_on_terminal(const std::string& path, const char* name, const std::vector<std::string>& args,
                    const std::string& dir, const std::string& typed, std::string* seen)
{
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child < 0) {
        *seen = std::string("forkpty: ") + std::strerror(errno);
        return -1;
    }
    if (child == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(name));
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        if (chdir(dir.c_str()) == 0)
            execv(path.c_str(), argv.data());
        _exit(127);
    }
    // The terminal holds what is typed until the program reads it.
    if (!typed.empty() && write(terminal, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size()))
        ADD_FAILURE() << "typing at the terminal: " << std::strerror(errno);
    // Read until the program's end closes the terminal (EIO on Linux).
    seen->clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0)
            seen->append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    close(terminal);
    *seen = replace_all(*seen, "\r\n", "\n");
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "status " << status;
        return 1000;
    }
    return WEXITSTATUS(status);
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
    std::string seen;
    const int status = run_on_terminal(tableinfo_path(), "tableinfo", c.args, dir, "", &seen);
    remove_tree(dir);
    if (status < 0)
        GTEST_SKIP() << "no pseudo-terminal here: " << seen;
    EXPECT_EQ(status, 2);
    EXPECT_EQ(show_bytes(seen), show_bytes(c.seen));
}

INSTANTIATE_TABLE_TESTS(terminal_output, terminal_cases());

// A terminal on standard input: without a name the usage on standard error
// (the same terminal here) and exit status 2, whatever is typed; "-" reads
// what is typed, up to the end of input (Ctrl-D). Each case types a Ctrl-D,
// so that a lister that reads the terminal after all ends, and fails the
// case, instead of waiting.
struct terminal_input_case {
    std::string name;
    const char* program;
    std::vector<std::string> args;
    std::string typed;
    int status;
    std::string seen; // exact, or with `starts` its first line
    bool starts;
};

const std::vector<terminal_input_case>& terminal_input_cases()
{
    static const std::vector<terminal_input_case> cases = {
        {"spliceinfo_without_a_name",
         "spliceinfo",
         {},
         "\x04",
         2,
         "Usage: spliceinfo [-q | --json] [--map] [--region NAME=START:SIZE]... [--] [input...]\n",
         false},
        {"tableinfo_without_a_name",
         "tableinfo",
         {},
         "\x04",
         2,
         "Usage: tableinfo [-q | --json] [--] [input...]\n",
         false},
        {"quiet_without_a_name",
         "spliceinfo",
         {"-q"},
         "\x04",
         2,
         "Usage: spliceinfo [-q | --json] [--map] [--region NAME=START:SIZE]... [--] [input...]\n",
         false},
        {"options_ended_without_a_name",
         "tableinfo",
         {"--"},
         "\x04",
         2,
         "Usage: tableinfo [-q | --json] [--] [input...]\n",
         false},
        {"spliceinfo_reads_a_hyphen", "spliceinfo", {"-"}, "\x04", 0, "input 1: standard input\n", true},
        {"tableinfo_reads_a_hyphen", "tableinfo", {"-"}, "\x04", 1, "image: 0 bytes\n", true},
    };
    return cases;
}

void PrintTo(const terminal_input_case& c, std::ostream* os)
{
    *os << c.name;
}

class terminal_input : public ::testing::TestWithParam<terminal_input_case> {};

TEST_P(terminal_input, usage_or_read)
{
    const terminal_input_case& c = GetParam();
    const std::string& path = std::string(c.program) == "tableinfo" ? tableinfo_path() : spliceinfo_path();
    std::string dir = make_temp_dir();
    std::string seen;
    const int status = run_on_terminal(path, c.program, c.args, dir, c.typed, &seen);
    remove_tree(dir);
    if (status < 0)
        GTEST_SKIP() << "no pseudo-terminal here: " << seen;
    EXPECT_EQ(status, c.status) << seen;
    if (c.starts)
        EXPECT_EQ(show_bytes(seen.substr(0, seen.find('\n') + 1)), show_bytes(c.seen)) << seen;
    else
        EXPECT_EQ(show_bytes(seen), show_bytes(c.seen));
}

INSTANTIATE_TABLE_TESTS(terminal_input, terminal_input_cases());

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s tableinfo spliceinfo\n", argv[0]);
        return 2;
    }
    tableinfo_path() = argv[1];
    spliceinfo_path() = argv[2];
    return RUN_ALL_TESTS();
}
