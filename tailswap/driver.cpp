#include "tailswap/driver.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ascii_hex/hex_reader.h"
#include "ascii_hex/hex_writer.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/section_walk.h"
#include "common/file_size_limit.h"
#include "common/input_open.h"
#include "common/lister_command_line.h"
#include "common/output_close.h"
#include "common/stream_print.h"
#include "tailswap/command_line_status.h"

namespace {
// The program name exactly as invoked, for every message line.
const char* program_name = "tailswap";

const char HELP[] = "Walk the section table of an ASCII-hex boot image and write the image back,\n"
                    "with -le each section's tail word reversed. Without an input, standard input\n"
                    "is read; without an output, standard output is written.\n"
                    "  -be        the table checked, the same bytes written\n"
                    "  -le        each section's tail word reversed\n"
                    "  --help     this text, when it is the only word\n"
                    "  --version  the version, when it is the only word\n"
                    "Exit status: 0 done, 255 (-1) the work could not be done.\n";

// 1 for "--help", 2 for "--version" as the command line's only word, else
// 0: with one word and that no option, no run converts anything, so every
// other command line keeps its meaning ("-le --help" reads a file so named).
int asks_about(int argc, char** argv)
{
    if (argc != 2)
        return 0;
    if (std::strcmp(argv[1], "--help") == 0)
        return 1;
    return std::strcmp(argv[1], "--version") == 0 ? 2 : 0;
}

// The help or the version on standard output; a write that fails is told as
// a failed write of the image is.
int print_about(int which)
{
    if (which == 1) {
        print_to(stdout, TAILSWAP_USAGE, program_name);
        print_text(stdout, HELP);
    } else {
        print_version(stdout, "tailswap");
    }
    if (close_output(stdout) == 0)
        return 0;
    report_status(ERR_WRITE_OUTPUT);
    return -1;
}
} // namespace

int parse_command_line(int argc, char** argv, std::FILE** input, std::FILE** output, int* mode)
{
    *mode = MODE_UNSET;
    if (argc > 0 && argv[0] != nullptr)
        program_name = argv[0];

    // The option may stand anywhere among the names: "a -le b" reads a and writes b, while in "-be
    // -le" the second word becomes the input name.
    int option_seen = 0;
    const char* input_name = nullptr;
    const char* output_name = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        // Only the first option word is an option; later ones are names.
        if (!option_seen && std::strcmp(word, "-be") == 0) {
            *mode = MODE_BIG;
            option_seen = 1;
        } else if (!option_seen && std::strcmp(word, "-le") == 0) {
            *mode = MODE_LITTLE;
            option_seen = 1;
        } else if (input_name == nullptr) {
            input_name = word;
        } else if (output_name == nullptr) {
            output_name = word;
        } else {
            return ERR_TOO_MANY_ARGS;
        }
    }
    // Tested before anything is opened, so a command line without a mode does not empty an
    // existing output file.
    if (!option_seen)
        return ERR_NO_ENDIAN_MODE;

    if (input_name != nullptr) {
        // Opening the input as output would empty it before it is read.
        input_open_result opened = open_input(input_name, output_name, input);
        if (opened == INPUT_NOT_OPENED) {
            *input = nullptr;
            return ERR_OPEN_INPUT;
        }
        if (opened == INPUT_IS_OUTPUT) {
            *input = nullptr;
            *output = nullptr;
            return ERR_OPEN_OUTPUT;
        }
    }
    // Mode "w" empties an existing file, so a failed input open returns before reaching this.
    if (output_name != nullptr) {
        *output = std::fopen(output_name, "w");
        if (*output == nullptr)
            return ERR_OPEN_OUTPUT;
    }
    return STATUS_OK;
}

void report_status(int status)
{
    std::fprintf(stderr, "%s: %s\n", program_name, tailswap_status_message(status));
}

int tailswap_main(int argc, char** argv)
{
    ignore_file_size_signal();
    std::FILE* input = stdin;
    std::FILE* output = stdout;
    int mode = MODE_UNSET;

    if (const int about = asks_about(argc, argv)) {
        if (argc > 0 && argv[0] != nullptr)
            program_name = argv[0];
        return print_about(about);
    }
    int status = parse_command_line(argc, argv, &input, &output, &mode);
    if (status != STATUS_OK) {
        report_status(status);
        return -1;
    }

    std::uint32_t byte_count = 0;
    unsigned char* image = read_hex_image(input, &byte_count, &status, nullptr);
    if (image == nullptr) {
        report_status(status);
        return -1;
    }

    status = walk_section_table(mode, image, byte_count);
    if (status == STATUS_OK)
        status = write_hex_image(output, image, byte_count, VECTOR_PATH_FASTEST);
    release_image_block(image);
    if (status != STATUS_OK) {
        report_status(status);
        return -1;
    }
    return 0;
}
