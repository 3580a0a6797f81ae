#include "common/lister_command_line.h"

#include <cerrno>
#include <cstring>

#include "common/output_close.h"
#include "common/standard_streams.h"
#include "common/stream_print.h"

#ifndef FWIMAGE_VERSION
#error "FWIMAGE_VERSION is set by the build from the project's version"
#endif

void print_lister_usage(std::FILE* out, const char* program, const lister_program* about)
{
    print_to(out, about->usage != nullptr ? about->usage : LISTER_USAGE, program);
}

int print_version(std::FILE* out, const char* tool)
{
    return print_to(out, "%s (fwimage-tools) %s\n", tool, FWIMAGE_VERSION);
}

void report_input_failure(const char* program, const char* name, int error_number)
{
    std::fprintf(stderr, LISTER_INPUT_FAILURE, program, name, std::strerror(error_number));
}

int finish_lister_output(const char* program)
{
    // Nothing is written after a failed write, so errno still tells why it
    // failed; a flush or a close that fails later tells its own reason.
    const int write_error = std::ferror(stdout) ? errno : 0;
    errno = 0;
    if (close_output(stdout) == 0)
        return 0;
    report_input_failure(program, "standard output",
                         write_error != 0 ? write_error
                         : errno != 0     ? errno
                                          : EIO);
    return -1;
}

int print_help_or_version(const char* program, const lister_program* about, int help)
{
    // Through the listings' own checked path, so that a failed write is
    // told as theirs is.
    errno = 0;
    if (help) {
        print_lister_usage(stdout, program, about);
        print_text(stdout, about->summary);
    } else {
        print_version(stdout, about->tool);
    }
    return finish_lister_output(program);
}

int parse_lister_command_line(int argc, char** argv, const char* program, const lister_program* about,
                              lister_command* command)
{
    command->json = 0;
    command->quiet = 0;
    command->first_input = argc;
    int i = 1;
    for (; i < argc; ++i) {
        const char* word = argv[i];
        if (std::strcmp(word, "--") == 0) {
            ++i;
            break;
        }
        // "-" alone names standard input, so it is the first name.
        if (word[0] != '-' || word[1] == '\0')
            break;
        if (std::strcmp(word, "--json") == 0) {
            command->json = 1;
        } else if (std::strcmp(word, "-q") == 0 || std::strcmp(word, "--quiet") == 0) {
            command->quiet = 1;
        } else if (const int help = std::strcmp(word, "--help") == 0;
                   help || std::strcmp(word, "--version") == 0) {
            return print_help_or_version(program, about, help) == 0 ? LISTER_EXIT_GOOD : LISTER_EXIT_TROUBLE;
        } else if (const int own =
                       about->own_option != nullptr ? about->own_option(argc, argv, &i, command->context) : 0;
                   own != 0) {
            if (own < 0)
                return LISTER_EXIT_TROUBLE;
        } else {
            std::fprintf(stderr, LISTER_UNKNOWN_OPTION, program, word);
            print_lister_usage(stderr, program, about);
            return LISTER_EXIT_TROUBLE;
        }
    }
    // A document of problems alone would be another document: the whole
    // one is what a script reads, and it asks for it.
    if (command->json && command->quiet) {
        std::fprintf(stderr, LISTER_QUIET_JSON, program);
        print_lister_usage(stderr, program, about);
        return LISTER_EXIT_TROUBLE;
    }
    command->first_input = i;
    // A lister started without a name at a terminal would wait in silence
    // for S-records or hex pairs typed by hand; "-" still reads it.
    if (i == argc && is_console(0)) {
        print_lister_usage(stderr, program, about);
        return LISTER_EXIT_TROUBLE;
    }
    return -1;
}
