#include "driver.h"

#include <cstdio>
#include <string>

#include "../common/file_size_limit.h"
#include "../common/input_open.h"
#include "../common/output_close.h"
#include "../tailswap/driver.h"
#include "../tailswap/image_types.h"
#include "listing.h"

namespace {

// The program name exactly as invoked, for every message line.
const char* program_name = "tableinfo";

// Inputs that cannot be opened or read, and standard output that cannot be
// written, are told on standard error with tailswap's message.
void report_failure(const char* name, int status)
{
    std::fprintf(stderr, "%s: %s: %s\n", program_name, name, status_message(status));
}

// Lists one input; `name` is null for standard input. With `heading` the
// listing stands under a line naming the file, after an empty line when
// another listing came before it. Returns STATUS_OK or tailswap's status.
int list_input(const char* name, int heading, int* listed)
{
    // A directory is refused as tailswap refuses it; there is no output.
    std::FILE* in = stdin;
    const char* shown = name != nullptr ? name : "standard input";
    if (name != nullptr && open_input(name, nullptr, &in) != INPUT_OPENED) {
        report_failure(shown, ERR_OPEN_INPUT);
        return ERR_OPEN_INPUT;
    }
    std::string line = std::string(*listed ? "\n" : "") + shown + ":";
    int status = list_stream(in, stdout, heading ? line.c_str() : nullptr);
    if (is_reader_failure(status))
        report_failure(shown, status);
    else
        *listed = 1;
    return status;
}

} // namespace

int tableinfo_main(int argc, char** argv)
{
    ignore_file_size_signal();
    if (argc > 0 && argv[0] != nullptr)
        program_name = argv[0];
    int failed = 0;
    int listed = 0;
    if (argc < 2)
        failed = list_input(nullptr, 0, &listed) != STATUS_OK;
    // Standard output that failed lists no more inputs.
    for (int i = 1; i < argc && !std::ferror(stdout); ++i)
        failed |= list_input(argv[i], argc > 2, &listed) != STATUS_OK;
    if (close_output(stdout) != 0) {
        report_failure("standard output", ERR_WRITE_OUTPUT);
        failed = 1;
    }
    return failed ? -1 : 0;
}
