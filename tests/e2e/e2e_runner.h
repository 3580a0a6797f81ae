#pragma once
// Runs a built program the way a user does: in a working directory of its
// own, with argument words, standard input from a file or a pipe, standard
// output and standard error captured, and the exit status as the shell sees
// it. An optional launcher (an emulator, say) goes in front of the program.

#include <string>
#include <vector>

struct e2e_target {
    std::string program;               // absolute path of the program
    std::vector<std::string> launcher; // words put in front, may be empty
    // A launcher word "%P" becomes the name the program is started under
    // (qemu-user's "-0 %P", say). Without such a word a launcher passes a
    // name of its own, except Wine, which names a Windows program by its path.
    bool names_program;
    // A Windows console program (".exe"), started through Wine: its streams
    // are text streams, and its runtime names it by its Windows path.
    bool windows;
    std::string windows_name; // the program's path on Wine's drive Z:
};

struct run_result {
    int exit_status; // 0-255, or 1000 + signal number when killed
    std::string out;
    std::string err;
};

// Parses "program [launcher words...]" from the test binary's arguments.
// A program whose name ends in ".exe" is taken for a Windows program.
// names_program is set when there is no launcher, a launcher word is "%P"
// or the program is a Windows one.
// Returns 0 and prints a usage line when they are missing.
int parse_target(int argc, char** argv, e2e_target* target);

struct run_options {
    std::string argv0;     // the first word the program receives, through a launcher's "%P"
    bool stdin_pipe;       // feed standard input through a pipe instead of a file
    std::string stdout_to; // a path standard output goes to instead of the capture
    // When not 0, the program runs under this limit of its address space in
    // bytes (setrlimit RLIMIT_AS), so that its allocations can fail for real.
    unsigned long long address_space_limit = 0;
    // When not 0, the program's stack is limited to this many bytes
    // (setrlimit RLIMIT_STACK).
    unsigned long long stack_limit = 0;
    // When not 0, no file the program writes may grow past this many bytes
    // (setrlimit RLIMIT_FSIZE); standard output's capture file counts too.
    unsigned long long file_size_limit = 0;
    std::string closed{}; // standard descriptors closed before the start, as digits: "02"
    // When not 0, the program may hold at most this many descriptors open
    // at once (setrlimit RLIMIT_NOFILE), its standard streams included.
    unsigned long long open_files_limit = 0;
};

run_result run_program(const e2e_target& target, const std::string& dir, const std::vector<std::string>& args,
                       const std::string& input, const run_options& options);

// 1 when the launcher is valgrind (the memcheck tests), which opens files
// and writes of its own in the program's process.
int under_valgrind(const e2e_target& target);

// 1 when this build runs under AddressSanitizer, whose shadow memory needs
// far more address space than any limit a case could set.
int built_with_address_sanitizer();

// 1 when `tool` is a command the shell finds.
int installed(const std::string& tool);

// Runs `command` with the shell in `dir`; its status as std::system gives it.
int shell_in(const std::string& dir, const std::string& command);
