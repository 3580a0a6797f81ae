#include "driver.h"

#include <cerrno>
#include <cstdio>

#include "../common/block_size.h"
#include "../common/file_identity.h"
#include "../common/file_size_limit.h"
#include "../common/lister_command_line.h"
#include "../common/output_close.h"
#include "input_scan.h"
#include "listing.h"

namespace {

const lister_program ABOUT = {
    "spliceinfo",
    "Shows what splicer's join of the S-record inputs holds, keeps and drops,\n"
    "and what is wrong with it, without writing anything. Give the inputs as\n"
    "they would be given to splicer, without the output name.\n"
    "  --json     one JSON document instead of the listing\n"
    "  --help     this text\n"
    "  --version  the version\n"
    "Exit status: 0 nothing wrong, 1 a problem in the join, 2 the work could\n"
    "not be done.\n",
};

// Scans one input, the `position`th name, into the model; `name` is null
// for standard input. An input that cannot be opened keeps its place: the
// one after it is still a later input, as it is for splicer.
// Returns 0, or 1 when it could not be opened or read.
int read_input(const char* program, const char* name, int position, join_model* model, char* block,
               scan_state* state)
{
    const char* shown = name != nullptr ? name : "standard input";
    std::FILE* in = stdin;
    if (name != nullptr) {
        errno = 0;
        in = std::fopen(name, "r");
        if (in == nullptr) {
            report_input_failure(program, shown, errno != 0 ? errno : ENOENT);
            return 1;
        }
        // Some systems open a directory, which then cannot be read.
        if (is_directory(name)) {
            std::fclose(in);
            report_input_failure(program, shown, EISDIR);
            return 1;
        }
    }
    const int input = add_input(model, shown, position);
    const int failure = scan_input(in, model, input, position > 1, block, state);
    if (in != stdin)
        std::fclose(in);
    if (failure != 0) {
        report_input_failure(program, shown, failure);
        return 1;
    }
    model->inputs[static_cast<std::size_t>(input)].read = true;
    return 0;
}

} // namespace

int spliceinfo_main(int argc, char** argv)
{
    ignore_file_size_signal();
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "spliceinfo";
    lister_command command;
    const int done = parse_lister_command_line(argc, argv, program, &ABOUT, &command);
    if (done >= 0)
        return done;

    // Static, not on the stack: a small stack is enough.
    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    scan_state state{false};
    int trouble = 0;
    if (command.first_input == argc)
        trouble |= read_input(program, nullptr, 1, &model, block, &state);
    for (int i = command.first_input; i < argc; ++i) {
        // "-" is standard input.
        const char* name = argv[i][0] == '-' && argv[i][1] == '\0' ? nullptr : argv[i];
        trouble |= read_input(program, name, i - command.first_input + 1, &model, block, &state);
    }
    finish_join_model(&model);

    if (command.json)
        write_json(stdout, &model);
    else
        write_listing(stdout, &model);
    errno = 0;
    if (close_output(stdout) != 0) {
        report_input_failure(program, "standard output", errno != 0 ? errno : EIO);
        return LISTER_EXIT_TROUBLE;
    }
    if (trouble)
        return LISTER_EXIT_TROUBLE;
    return problem_count(&model) > 0 ? LISTER_EXIT_PROBLEM : LISTER_EXIT_GOOD;
}
