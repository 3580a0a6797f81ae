#pragma once
// The command line the two listers share, parsed in one place:
//   PROGRAM [-q | --json] [--] [input...]
//   PROGRAM --help | --version
// Options come before the names and "--" ends them; a name "-" is standard
// input, and no name at all reads standard input, unless it is a terminal
// (nobody types a file). Any other word that begins with '-' before the
// names is refused, but for a lister's own options (lister_program).

#include <cstdio>

// Exit statuses of the listers: what a batch file's "if errorlevel 1" sees.
enum {
    LISTER_EXIT_GOOD = 0,    // nothing is wrong (notes allowed)
    LISTER_EXIT_PROBLEM = 1, // an input holds a problem
    LISTER_EXIT_TROUBLE = 2, // the work could not be done
};

// What a lister's --help and --version say of it.
struct lister_program {
    const char* tool;    // the installed name, for --version: "tableinfo"
    const char* summary; // the lines --help prints after the usage line
    // A lister's options of its own: the usage line's format (null for
    // LISTER_USAGE), and the function that takes argv[*i] when it is one
    // of them, as the words after it that it moves *i past. It returns 1
    // when it took it, 0 when it is no option of the program's, -1 after
    // its message on standard error when it is wrong (exit status 2).
    const char* usage = nullptr;
    int (*own_option)(int argc, char** argv, int* i, void* context) = nullptr;
};

struct lister_command {
    int json;        // 1 with --json
    int quiet;       // 1 with -q or --quiet: the lines that make the exit status 1 alone
    int first_input; // index in argv of the first name; argc when there is none
    void* context;   // handed to own_option; set by the caller
};

// Parses argv into *command. Returns -1 when the run goes on; otherwise the
// exit status to end with at once: LISTER_EXIT_GOOD after --help or
// --version were written to standard output, LISTER_EXIT_TROUBLE after an
// unknown option or --quiet with --json (the message and the usage on
// standard error), with no name when standard input is a terminal (the
// usage on standard error), or when the help or version could not be
// written (told as finish_lister_output tells it). `program` is the name
// as invoked, for messages.
int parse_lister_command_line(int argc, char** argv, const char* program, const lister_program* about,
                              lister_command* command);

// --help (the usage line, as print_lister_usage writes it, then the
// summary) or --version ("TOOL (fwimage-tools) VERSION") on standard
// output, checked as finish_lister_output checks it; the tools that are no
// listers say theirs so too. Returns 0 or -1.
int print_help_or_version(const char* program, const lister_program* about, int help);

// The listers' own messages, as formats of std::fprintf; each lister's page
// holds them word for word.
constexpr const char LISTER_USAGE[] = "Usage: %s [-q | --json] [--] [input...]\n";
constexpr const char LISTER_INPUT_FAILURE[] = "%s: %s: %s\n"; // program, input, the system's reason
constexpr const char LISTER_UNKNOWN_OPTION[] = "%s: unknown option '%s'\n";
constexpr const char LISTER_QUIET_JSON[] = "%s: --quiet and --json cannot be used together\n";
constexpr const char LISTER_NOT_READ[] = "%s: not read\n"; // in the listing, for an input
constexpr const char* LISTER_MESSAGES[] = {LISTER_USAGE, LISTER_INPUT_FAILURE, LISTER_UNKNOWN_OPTION,
                                           LISTER_QUIET_JSON, LISTER_NOT_READ};

// The usage line, LISTER_USAGE or the program's own, on `out`.
void print_lister_usage(std::FILE* out, const char* program, const lister_program* about);

// What every program's --version prints: "TOOL (fwimage-tools) VERSION".
int print_version(std::FILE* out, const char* tool);

// "PROGRAM: NAME: REASON\n" on standard error, with the system's reason for
// `error_number` (an errno value).
void report_input_failure(const char* program, const char* name, int error_number);

// Flushes standard output, which the lister wrote with stream_print's
// functions after setting errno to 0, and gives it back checked. Returns 0,
// or -1 after "PROGRAM: standard output: REASON" on standard error, with
// the reason of the write that failed first where errno still holds it (a
// runtime may set none: the reason is then the flush's or the close's, or
// the general EIO).
int finish_lister_output(const char* program);
