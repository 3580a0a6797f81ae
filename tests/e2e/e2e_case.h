#pragma once
// One end-to-end case as a row of a table: the files that exist before the
// run, the command line, standard input, and everything the run must leave:
// exit status, standard output, standard error and the files' exact bytes.

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/e2e_runner.h"

struct e2e_file {
    std::string name;    // relative to the case's working directory
    std::string content; // exact bytes
};

struct e2e_case {
    std::string name{};
    std::vector<std::string> args{};
    std::string input{};               // standard input
    std::vector<e2e_file> given{};     // files written before the run
    int status = 0;                    // exit status as the shell sees it
    std::string out{};                 // standard output, exact
    std::string err{};                 // standard error; "%P" is the program name, in out too
    std::vector<e2e_file> expect{};    // files and their bytes after the run
    std::vector<std::string> absent{}; // files that must not exist after the run
    // After the run the directory holds no other file than those of `given`
    // and `expect`: no file the program made for a while is left.
    bool no_other_files = false;
    // Files that after the run hold the start of these bytes, and less than
    // all of them: what a run that failed in mid-output leaves. "-" is
    // standard output, which is then compared so instead of with `out`.
    std::vector<e2e_file> prefix{};
    // Extra preparation in the working directory: a directory, a hard link,
    // a file without access. May be null.
    void (*setup)(const std::string& dir) = nullptr;
    std::string argv0{};     // the program name it is started with
    bool stdin_pipe = false; // standard input is a pipe, not a file
    // Standard output goes to this file instead of the capture: /dev/full,
    // say, or a name in the working directory that the case gives.
    std::string stdout_to{};
    std::string closed{}; // standard descriptors the program starts without: "1", "02"

    // The Windows console build. Its standard streams and files are text
    // streams: each LF written becomes CR LF, CR LF reads as LF, and a
    // Ctrl-Z byte ends the input. Standard output and standard error are
    // compared with every LF made CR LF, unless out_win or err_win give
    // other bytes; files with expect_win when it is given, else with expect.
    std::optional<int> status_win{};
    std::optional<std::string> out_win{};
    std::optional<std::string> err_win{};
    std::optional<std::vector<e2e_file>> expect_win{};
    // The name typed at the Windows command prompt, started through "cmd /c"
    // with the program's directory on the search path; "%D" stands for
    // that directory. Empty: started by Wine, which names it by its path.
    std::string argv0_win{};
    // Why the case has no Windows form; it is skipped there.
    std::string native_only{};
    unsigned long long address_space_limit = 0; // RLIMIT_AS of the run in bytes, 0 for none
    unsigned long long stack_limit = 0;         // RLIMIT_STACK of the run in bytes, 0 for none
    unsigned long long file_size_limit = 0;     // RLIMIT_FSIZE of the run in bytes, 0 for none
    unsigned long long open_files_limit = 0;    // RLIMIT_NOFILE of the run, 0 for none
    // Faults made real for the run (fault_launchers.h): every close of this
    // file fails; malloc fails for each request of this many bytes; realloc
    // fails for each growth of a block to failing_growth bytes or more; the
    // processor lacks SSSE3; every rename fails; the program's n-th write(2) fails with ENOSPC
    // and every later one would succeed. Each case is skipped, with the
    // reason, where its fault cannot be made.
    std::string failing_close{};
    bool failing_rename = false; // every rename(2) fails with EXDEV
    std::size_t failing_malloc = 0;
    std::size_t failing_growth = 0;
    bool without_ssse3 = false;
    int failing_write = 0;
};

// Why a case run under a resource limit is skipped under a launcher.
constexpr const char* LIMIT_BINDS_LAUNCHER = "the limit would bind the launcher, not the program";

// Why the file-size limit cases have no Windows form: Windows gives a
// process no such limit, and its C runtime no SIGXFSZ to ignore.
constexpr const char* NO_FILE_SIZE_LIMIT = "Windows has no file-size limit (RLIMIT_FSIZE, SIGXFSZ)";

// GoogleTest shows a case by its name.
void PrintTo(const e2e_case& c, std::ostream* os);

// Runs the case in a fresh directory and reports every difference through
// GoogleTest's expectations.
void run_case(const e2e_target& target, const e2e_case& c, const std::string& default_argv0);

// Whether a run of the case in a fresh directory ends as the case says (exit
// status, standard output, the files it expects), reported nowhere: a probe
// for the limit under which a small run still works. Native runs only.
bool case_holds(const e2e_target& target, const e2e_case& c, const std::string& argv0);

// The table with each case's Windows files derived where the case gives
// none: the file named `output` as a Windows text stream writes lines read
// through text streams (see as_windows_text), the others unchanged.
std::vector<e2e_case> with_windows_output(std::vector<e2e_case> table, const std::string& output);

// Replaces every "%P" in standard output or standard error by the program name.
std::string with_program_name(const std::string& text, const std::string& name);

// A setup for cases that name a directory: "adir" in the case's directory.
void make_dir(const std::string& dir);
