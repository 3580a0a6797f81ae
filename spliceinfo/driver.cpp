#include "spliceinfo/driver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "common/block_size.h"
#include "common/file_size_limit.h"
#include "common/input_open.h"
#include "common/lister_command_line.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/listing.h"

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
// Returns 0, 1 when it could not be opened or read, or ENOMEM when memory
// ran out: the picture of the join is then not whole, and the run stops.
int read_input(const char* program, const char* name, int position, join_model* model, char* block,
               join_line_end* state)
{
    const char* shown = name != nullptr ? name : "standard input";
    std::FILE* in = stdin;
    errno = 0;
    if (name != nullptr && open_input(name, nullptr, &in) != INPUT_OPENED) {
        const int error_number = errno != 0 ? errno : ENOENT;
        report_input_failure(program, shown, error_number);
        if (error_number == ENOMEM)
            return ENOMEM;
        // Its place in the report says it was not read.
        const int input = add_input(model, shown, position);
        if (input < 0)
            return ENOMEM;
        model->inputs[input].error_number = error_number;
        return 1;
    }
    const int input = add_input(model, shown, position);
    const int failure =
        input < 0 ? ENOMEM : scan_input(in, model, input, drops_first_line(position - 1), block, state);
    if (in != stdin)
        std::fclose(in);
    if (failure != 0) {
        report_input_failure(program, shown, failure);
        if (failure == ENOMEM)
            return ENOMEM;
        model->inputs[input].opened = true;
        model->inputs[input].error_number = failure;
        return 1;
    }
    model->inputs[input].opened = true;
    model->inputs[input].read = true;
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
    join_line_end state = JOIN_START;
    int trouble = 0;
    const char* failed = nullptr; // the input being read when memory ran out
    const int names = argc - command.first_input;
    for (int k = 0; k < (names == 0 ? 1 : names) && failed == nullptr; ++k) {
        // "-" is standard input, as is no name at all.
        const char* word = names == 0 ? "-" : argv[command.first_input + k];
        const char* name = word[0] == '-' && word[1] == '\0' ? nullptr : word;
        const int result = read_input(program, name, k + 1, &model, block, &state);
        if (result == ENOMEM)
            failed = name != nullptr ? name : "standard input";
        trouble |= result != 0;
    }
    // The report needs no memory of its own: it is written from the model.
    errno = 0; // from here errno tells of standard output
    if (failed == nullptr) {
        finish_join_model(&model);
        if (command.json)
            write_json(stdout, &model);
        else
            write_listing(stdout, &model);
    } else {
        write_not_read(stdout, failed, command.json, ENOMEM);
    }
    const std::uint64_t problems = problem_count(&model);
    free_join_model(&model);
    if (finish_lister_output(program) != 0)
        return LISTER_EXIT_TROUBLE;
    if (trouble)
        return LISTER_EXIT_TROUBLE;
    return problems > 0 ? LISTER_EXIT_PROBLEM : LISTER_EXIT_GOOD;
}
