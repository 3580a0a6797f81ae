#pragma once
// The command line the two listers share, parsed in one place:
//   PROGRAM [--json] [--] [input...]
//   PROGRAM --help | --version
// Options come before the names and "--" ends them; a name "-" is standard
// input, and no name at all reads standard input. Any other word that begins
// with '-' before the names is refused.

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
};

struct lister_command {
    int json;        // 1 with --json
    int first_input; // index in argv of the first name; argc when there is none
};

// Parses argv into *command. Returns -1 when the run goes on; otherwise the
// exit status to end with at once: LISTER_EXIT_GOOD after --help or
// --version were written to standard output, LISTER_EXIT_TROUBLE after an
// unknown option (the message and the usage on standard error) or when the
// help or version could not be written (told as finish_lister_output tells
// it). `program` is the name as invoked, for messages.
int parse_lister_command_line(int argc, char** argv, const char* program, const lister_program* about,
                              lister_command* command);

// --help (`usage`, a format with the program name, then the summary) or
// --version ("TOOL (fwimage-tools) VERSION") on standard output, checked
// as finish_lister_output checks it; the tools that are no listers say
// theirs so too. Returns 0 or -1.
int print_help_or_version(const char* program, const char* usage, const lister_program* about, int help);

// The listers' own messages, as formats of std::fprintf; each lister's page
// holds them word for word.
constexpr const char LISTER_USAGE[] = "Usage: %s [--json] [--] [input...]\n";
constexpr const char LISTER_INPUT_FAILURE[] = "%s: %s: %s\n"; // program, input, the system's reason
constexpr const char LISTER_UNKNOWN_OPTION[] = "%s: unknown option '%s'\n";
constexpr const char LISTER_NOT_READ[] = "%s: not read\n"; // in the listing, for an input
constexpr const char* LISTER_MESSAGES[] = {LISTER_USAGE, LISTER_INPUT_FAILURE, LISTER_UNKNOWN_OPTION,
                                           LISTER_NOT_READ};

// The usage line, LISTER_USAGE, on `out`.
void print_lister_usage(std::FILE* out, const char* program);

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
