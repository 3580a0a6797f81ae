#include "spliceinfo/driver.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/block_size.h"
#include "common/file_size_limit.h"
#include "common/input_open.h"
#include "common/lister_command_line.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/listing.h"
#include "spliceinfo/listing_regions.h"
#include "spliceinfo/map_picture.h"
#include "spliceinfo/region_table.h"

namespace {

// spliceinfo's own options, besides the listers' --json.
struct own_options {
    const char* program;
    region_table* regions;
    bool map;
};

// --map, and --region NAME=START:SIZE or --region=NAME=START:SIZE.
int own_option(int argc, char** argv, int* i, void* context)
{
    own_options* own = static_cast<own_options*>(context);
    const char* word = argv[*i];
    if (std::strcmp(word, "--map") == 0) {
        own->map = true;
        return 1;
    }
    const char* value = nullptr;
    if (std::strcmp(word, "--region") == 0) {
        if (*i + 1 >= argc) {
            std::fprintf(stderr, REGION_MISSING, own->program);
            return -1;
        }
        value = argv[++*i];
    } else if (std::strncmp(word, "--region=", 9) == 0) {
        value = word + 9;
    } else {
        return 0;
    }
    memory_region region;
    if (const char* wrong = parse_region(value, &region); wrong != nullptr) {
        std::fprintf(stderr, REGION_BAD, own->program, value, wrong);
        return -1;
    }
    if (add_region(own->regions, region) != 0) {
        std::fprintf(stderr, REGION_TOO_MANY, own->program);
        return -1;
    }
    return 1;
}

const lister_program ABOUT = {
    "spliceinfo",
    "Shows what splicer's join of the S-record inputs holds, keeps and drops,\n"
    "and what is wrong with it, without writing anything. Give the inputs as\n"
    "they would be given to splicer, without the output name.\n"
    "  -q, --quiet  only the lines of the problems: nothing for a sound join\n"
    "  --json       one JSON document instead of the listing\n"
    "  --map        a picture of the join after the listing\n"
    "  --region NAME=START:SIZE\n"
    "               a memory region of the device (START in hex, SIZE in\n"
    "               bytes, K or M): every byte of the join must lie in one;\n"
    "               repeatable\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "Exit status: 0 nothing wrong, 1 a problem in the join, 2 the work could\n"
    "not be done.\n",
    SPLICEINFO_USAGE,
    own_option,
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
    region_table regions;
    regions.count = 0;
    own_options own{program, &regions, false};
    lister_command command;
    command.context = &own;
    const int done = parse_lister_command_line(argc, argv, program, &ABOUT, &command);
    if (done >= 0)
        return done;
    // Nothing is read before the command line is whole.
    if (regions.count > 0 && settle_regions(&regions, program) != 0)
        return LISTER_EXIT_TROUBLE;
    if (own.map && command.json) {
        std::fprintf(stderr, MAP_WITH_JSON, program);
        return LISTER_EXIT_TROUBLE;
    }
    if (own.map && command.quiet) {
        std::fprintf(stderr, MAP_WITH_QUIET, program);
        return LISTER_EXIT_TROUBLE;
    }

    // Static, not on the stack: a small stack is enough.
    static char block[IO_BLOCK_SIZE];
    join_model model;
    init_join_model(&model);
    model.regions = regions.count > 0 ? &regions : nullptr;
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
        if (model.regions != nullptr)
            measure_regions(model.regions, &model.addresses);
        if (command.json) {
            write_json(stdout, &model);
        } else {
            write_listing(stdout, &model, command.quiet);
            if (model.regions != nullptr && !command.quiet)
                write_region_table(stdout, &model);
            if (own.map)
                write_map(stdout, &model);
        }
    } else {
        write_not_read(stdout, failed, command.json, command.quiet, ENOMEM);
    }
    const std::uint64_t problems = problem_count(&model);
    free_join_model(&model);
    if (finish_lister_output(program) != 0)
        return LISTER_EXIT_TROUBLE;
    if (trouble)
        return LISTER_EXIT_TROUBLE;
    return problems > 0 ? LISTER_EXIT_PROBLEM : LISTER_EXIT_GOOD;
}
