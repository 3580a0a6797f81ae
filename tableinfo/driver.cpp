/*
 * Runs the whole tool: parses the command line, lists the inputs one after another on standard
 * output and folds their results into one exit status. Each input goes through list_input, which
 * opens it and passes the stream to list_stream, or prints and reports the failure itself. The
 * shown flag is carried from input to input, so that a quiet listing knows whether an earlier one
 * wrote a line. With JSON, the brackets and commas are written here and the objects by the
 * writers.
 */
#include "tableinfo/driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/file_size_limit.h"
#include "common/input_open.h"
#include "common/lister_command_line.h"
#include "common/stream_print.h"
#include "tableinfo/listing.h"

namespace {

const lister_program ABOUT = {
    "tableinfo",
    "List the section table of each ASCII-hex boot image, say where a table breaks\n"
    "and where the text differs from what tailswap writes (with line and column).\n"
    "Without an input, or for \"-\", standard input is read.\n"
    "  -q, --quiet  only the lines of a broken table and of the findings\n"
    "  --json       one JSON array, an object per input\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "Exit status: 0 all good, 1 a table is broken or the text has a finding,\n"
    "2 the work could not be done.\n",
};

// The worse of two exit statuses.
int worse(int a, int b)
{
    // The statuses grow with severity, so a 2 from one input outlasts a later 0 or 1.
    return a > b ? a : b;
}

// Lists one input; `name` is null for standard input. Sets *shown when a
// line of it was written.
int list_input(const char* program, const char* name, const list_form* form, int* shown)
{
    std::FILE* in = stdin;
    if (name != nullptr && open_input(name, nullptr, &in) != INPUT_OPENED) {
        // The caller cleared errno, so a nonzero value comes from this input; ENOENT stands in
        // when the failed open left none.
        const int error_number = errno != 0 ? errno : ENOENT;
        errno = 0; // from here errno tells of standard output
        print_not_read(stdout, name, form, error_number);
        report_input_failure(program, name, error_number);
        *shown |= !form->quiet;
        return LISTER_EXIT_TROUBLE;
    }
    list_result result;
    int status = list_stream(in, stdout, name, form, &result);
    if (status == LISTER_EXIT_TROUBLE)
        report_input_failure(program, shown_name(name), result.error_number);
    *shown |= result.shown;
    return status;
}

} // namespace

int tableinfo_main(int argc, char** argv)
{
    ignore_file_size_signal();
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "tableinfo";
    lister_command command;
    // A result of 0 or more is already the exit status; a negative one means there are inputs to
    // list.
    int done = parse_lister_command_line(argc, argv, program, &ABOUT, &command);
    if (done >= 0)
        return done;

    const int inputs = argc - command.first_input;
    int status = LISTER_EXIT_GOOD;
    int shown = 0; // a quiet listing has written a line
    if (command.json)
        print_char(stdout, '[');
    // Standard output that failed lists no more inputs.
    for (int k = 0; k < (inputs == 0 ? 1 : inputs) && !std::ferror(stdout); ++k) {
        // Without inputs the loop still runs once, on "-".
        const char* word = inputs == 0 ? "-" : argv[command.first_input + k];
        const char* name = std::strcmp(word, "-") == 0 ? nullptr : word;
        if (command.json)
            print_text(stdout, k == 0 ? "\n" : ",\n");
        else if (k != 0 && !command.quiet)
            print_char(stdout, '\n');
        errno = 0;
        // Here shown still tells of the earlier inputs alone, since list_input updates it only
        // afterwards.
        const list_form form{inputs > 1, command.json, command.quiet, shown};
        status = worse(status, list_input(program, name, &form, &shown));
    }
    if (command.json)
        print_text(stdout, "\n]\n");
    // Output that could not be finished overrides even a good status.
    if (finish_lister_output(program) != 0)
        status = LISTER_EXIT_TROUBLE;
    return status;
}
