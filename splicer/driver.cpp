// splicer [--check] [-o outfile] [--] inpfile[1] ... infile[n] [outfile]
// Joins Motorola S-record files into one by the join rules of
// s_record/join_rules.h: every input's lines in order, the first line (S0
// header) of each input after the first dropped, each input cut at its
// first line that begins "S7", and one S7 record of its own at the end.
// With --check every block read goes to spliceinfo's scan as well, and the
// join reaches the output only when that finds no problem.
//
// Lines are found in large blocks read straight into one buffer, and runs of
// copied lines are written from it in one call, so the cost is close to that
// of copying the files; memory stays the same whatever their size.

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "common/block_size.h"
#include "common/file_identity.h"
#include "common/file_size_limit.h"
#include "common/input_open.h"
#include "common/lister_command_line.h"
#include "common/output_close.h"
#include "common/temporary_output.h"
#include "s_record/join_rules.h"
#include "s_record/stop_line_scan.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/join_model.h"
#include "spliceinfo/listing.h"
#include "splicer/driver.h"

namespace {

enum copy_result { COPY_OK, COPY_READ_FAILED, COPY_WRITE_FAILED, COPY_NO_MEMORY };

// Writes bytes that belong to the output and notes them for the line ends
// the program adds.
bool write_run(std::FILE* out, const char* bytes, std::size_t count, join_line_end* state)
{
    if (count == 0)
        return true;
    if (std::fwrite(bytes, 1, count, out) != count)
        return false;
    note_written(state, bytes, count);
    return true;
}

// Copies one input up to its first line that begins "S7". The first line of
// a later input is dropped whole, whatever its length. A lone "S" that ends
// a block at a line start waits for the next block to tell whether the line
// is an S7 line. With a scan, every block read goes to it as well.
copy_result copy_input(std::FILE* in, std::FILE* out, bool drop_first_line, char* block, join_line_end* state,
                       input_scan* scan)
{
    bool dropping = drop_first_line;
    bool at_line_start = !drop_first_line;
    bool pending_s = false;

    for (;;) {
        std::size_t n = std::fread(block, 1, IO_BLOCK_SIZE, in);
        if (std::ferror(in))
            return COPY_READ_FAILED;
        if (scan != nullptr && scan_text(scan, block, n) != 0)
            return COPY_NO_MEMORY;
        // A short block need not be the last one; only the end flag says so
        // (on a text stream it is also set by a Ctrl-Z).
        const bool last_block = std::feof(in) != 0;
        std::size_t pos = 0;

        if (pending_s && n > 0) {
            pending_s = false;
            const char line_start[2] = {STOP_LINE_START[0], block[0]};
            if (stop_at_line(line_start, 2, true) == LINE_STOPS)
                return COPY_OK;
            if (!write_run(out, STOP_LINE_START, 1, state))
                return COPY_WRITE_FAILED;
            at_line_start = false;
        }
        if (dropping) {
            pos = dropped_line_end(block, n);
            if (pos < n || (n > 0 && block[n - 1] == '\n')) {
                dropping = false;
                at_line_start = true;
            }
        }

        std::size_t run_start = pos;
        while (pos < n) {
            if (at_line_start) {
                const line_stop stop = stop_at_line(block + pos, n - pos, !last_block);
                if (stop == LINE_STOP_UNKNOWN && pos + 1 == n) {
                    // The next block says whether this is an S7 line.
                    if (!write_run(out, block + run_start, pos - run_start, state))
                        return COPY_WRITE_FAILED;
                    run_start = n;
                    pending_s = true;
                    break;
                }
                if (stop == LINE_STOPS) {
                    if (!write_run(out, block + run_start, pos - run_start, state))
                        return COPY_WRITE_FAILED;
                    return COPY_OK;
                }
                at_line_start = false;
            }
            // Lines that cannot begin with "S7" are passed over whole; a
            // block that ends in a line end, or in one and "S", leaves
            // that line start for the next block to tell.
            std::size_t lf = next_s7_candidate(block, pos, n);
            if (lf == n) {
                pos = n;
            } else {
                pos = lf + 1;
                at_line_start = true;
            }
        }
        if (!write_run(out, block + run_start, n - run_start, state))
            return COPY_WRITE_FAILED;

        if (last_block) {
            // An input that ends in a lone "S" ends in a line "S".
            if (pending_s && !write_run(out, STOP_LINE_START, 1, state))
                return COPY_WRITE_FAILED;
            return COPY_OK;
        }
    }
}

// The next input's lines, or the closing record, must start a line of their
// own.
bool finish_line(std::FILE* out, join_line_end* state)
{
    const char* end = line_end_to_finish(state);
    return end == nullptr || write_run(out, end, std::strlen(end), state);
}

// The rest of an input after its S7 line, which the scan reads too, to
// tell what the join leaves out.
copy_result scan_rest(std::FILE* in, char* block, input_scan* scan)
{
    while (!std::feof(in)) {
        std::size_t n = std::fread(block, 1, IO_BLOCK_SIZE, in);
        if (std::ferror(in))
            return COPY_READ_FAILED;
        if (scan_text(scan, block, n) != 0)
            return COPY_NO_MEMORY;
    }
    return COPY_OK;
}

int refuse_output_as_input(const char* output_name)
{
    std::printf(SPLICER_OUTPUT_IS_INPUT, output_name);
    return -1;
}

int print_usage(const char* program)
{
    std::fputs(SPLICER_TITLE, stdout);
    std::printf(SPLICER_USAGE, program);
    return -1;
}

const lister_program ABOUT = {
    "splicer",
    "Joins Motorola S-record files into one: every input's lines in order, the\n"
    "first line (S0 header) of each input after the first dropped, each input\n"
    "cut at its first line that begins \"S7\", and one S7 record of its own at\n"
    "the end. The output is the last name, or the name after -o.\n"
    "  -o OUTFILE  the output; every other name is then an input\n"
    "  --check     write the join only when spliceinfo finds no problem in it;\n"
    "              the problems on standard error, exit status 1\n"
    "  --          the words after it are names, also those that begin with -\n"
    "  --help      this text\n"
    "  --version   the version\n"
    "Exit status: 0 joined, 1 not written for a problem (--check), 255 (-1)\n"
    "the work could not be done.\n",
    SPLICER_HELP_USAGE,
};

// The command line: the names in argv order, the output among them or
// apart.
struct splicer_command {
    const char* output;  // null until known
    const char** inputs; // into argv's own array of words
    int input_count;
    bool check;
};

// Returns true when the run goes on, else false with the exit status to end
// with in *status. Every word that begins with '-' before "--" is an
// option; one that is none is refused before anything is opened.
bool parse_command_line(int argc, char** argv, const char* program, splicer_command* command, int* status)
{
    command->output = nullptr;
    command->check = false;
    // The names are gathered at the front of argv, past the program name.
    const char** names = const_cast<const char**>(argv + 1);
    int count = 0;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (!options || word[0] != '-') {
            names[count++] = word;
        } else if (std::strcmp(word, "--") == 0) {
            options = false;
        } else if (std::strcmp(word, "-o") == 0 && i + 1 < argc && command->output == nullptr) {
            command->output = argv[++i];
        } else if (std::strcmp(word, "--check") == 0) {
            command->check = true;
        } else if (const int help = std::strcmp(word, "--help") == 0;
                   help || std::strcmp(word, "--version") == 0) {
            *status = print_help_or_version(program, &ABOUT, help) == 0 ? 0 : -1;
            return false;
        } else {
            if (std::strcmp(word, "-o") == 0)
                std::printf(command->output == nullptr ? SPLICER_NO_OUTPUT_NAME : SPLICER_TWO_OUTPUTS, word);
            else
                std::printf(SPLICER_UNKNOWN_OPTION, word);
            *status = print_usage(program);
            return false;
        }
    }
    if (count < (command->output == nullptr ? 2 : 1)) {
        *status = print_usage(program);
        return false;
    }
    if (command->output == nullptr)
        command->output = names[--count];
    command->inputs = names;
    command->input_count = count;
    return true;
}

// Every input opens before the output is made: a name that does not,
// refused here, costs the output nothing. An input that is the output,
// by any name, is refused before anything is opened. A pipe or a device is
// left to its turn: opened and closed unread, a pipe's writer would lose
// its reader.
int check_inputs(const splicer_command* command)
{
    for (int i = 0; i < command->input_count; ++i) {
        if (same_stored_file(command->inputs[i], command->output))
            return refuse_output_as_input(command->output);
    }
    for (int i = 0; i < command->input_count; ++i) {
        if (is_special_file(command->inputs[i]))
            continue;
        std::FILE* in = nullptr;
        // The output was told from every input above.
        if (open_input(command->inputs[i], nullptr, &in) != INPUT_OPENED) {
            std::printf(SPLICER_CANNOT_OPEN, command->inputs[i]);
            return -1;
        }
        std::fclose(in);
    }
    return 0;
}

// The check's picture of the join, freed with the run.
struct checked_join {
    join_model model;
    ~checked_join()
    {
        free_join_model(&model);
    }
};

// Copies every input into `out` and ends it with the closing record; with
// `check`, scans each input into that model as it goes. Returns 0, or -1
// after the message. `out` is closed and checked here unless the join is
// checked: replace_target closes that one when the check has passed.
int join_inputs(const splicer_command* command, std::FILE* out, char* block, join_model* check)
{
    const char* output_name = command->output;
    join_line_end state = JOIN_START;
    join_line_end checked_state = JOIN_START;
    for (int i = 0; i < command->input_count; ++i) {
        const char* name = command->inputs[i];
        std::FILE* in = nullptr;
        // The output may have been created just now; an input that names it
        // would copy the growing output into itself.
        input_open_result opened = open_input(name, output_name, &in);
        if (opened == INPUT_IS_OUTPUT)
            return refuse_output_as_input(output_name);
        if (opened != INPUT_OPENED) {
            std::printf(SPLICER_CANNOT_OPEN, name);
            return -1;
        }
        input_scan scan{};
        input_scan* scanning = nullptr;
        if (check != nullptr) {
            const int input = add_input(check, name, i + 1);
            if (input < 0) {
                std::fclose(in);
                std::printf(SPLICER_CANNOT_CHECK, name);
                return -1;
            }
            start_scan(&scan, check, input, drops_first_line(i), &checked_state);
            scanning = &scan;
        }
        copy_result result = copy_input(in, out, drops_first_line(i), block, &state, scanning);
        if (result == COPY_OK && scanning != nullptr)
            result = scan_rest(in, block, scanning);
        std::fclose(in);
        if (result == COPY_OK && scanning != nullptr) {
            if (finish_scan(scanning, 0) != 0)
                result = COPY_NO_MEMORY;
            check->inputs[scanning->input].opened = true;
            check->inputs[scanning->input].read = true;
        }
        if (result == COPY_READ_FAILED) {
            std::printf(SPLICER_CANNOT_READ, name);
            return -1;
        }
        if (result == COPY_NO_MEMORY) {
            std::printf(SPLICER_CANNOT_CHECK, name);
            return -1;
        }
        if (result == COPY_WRITE_FAILED || !finish_line(out, &state)) {
            std::printf(SPLICER_CANNOT_WRITE, output_name);
            return -1;
        }
    }

    const char* end = added_line_end(&state);
    // What is still buffered reaches the file only now; a full disk may
    // show only here.
    bool written = write_run(out, CLOSING_RECORD, std::strlen(CLOSING_RECORD), &state) &&
                   write_run(out, end, std::strlen(end), &state);
    if (check == nullptr && close_output(out) != 0)
        written = false;
    if (!written) {
        std::printf(SPLICER_CANNOT_WRITE, output_name);
        return -1;
    }
    return 0;
}

// --check: the join goes to a file beside the output, and over the output
// only when the model of the same lines holds no problem.
int join_checked(const splicer_command* command, char* block)
{
    const char* output_name = command->output;
    // A device or a pipe would be replaced by the file, not written.
    if (is_special_file(output_name)) {
        std::printf(SPLICER_CHECK_NOT_REGULAR, output_name);
        return -1;
    }
    temporary_output temporary{};
    if (is_directory(output_name) || create_beside(output_name, &temporary) != 0) {
        std::printf(SPLICER_CANNOT_CREATE, output_name);
        return -1;
    }
    checked_join join;
    init_join_model(&join.model);
    if (join_inputs(command, temporary.stream, block, &join.model) != 0)
        return -1;
    finish_join_model(&join.model);
    if (problem_count(&join.model) > 0) {
        write_problem_lines(stderr, &join.model);
        return 1;
    }
    if (replace_target(&temporary, output_name) != 0) {
        std::printf(SPLICER_CANNOT_WRITE, output_name);
        return -1;
    }
    return 0;
}

int splice(const splicer_command* command, char* block)
{
    if (const int refused = check_inputs(command); refused != 0)
        return refused;
    if (command->check)
        return join_checked(command, block);
    std::FILE* out = std::fopen(command->output, "w");
    if (out == nullptr) {
        std::printf(SPLICER_CANNOT_CREATE, command->output);
        return -1;
    }
    return join_inputs(command, out, block, nullptr);
}

} // namespace

int splicer_main(int argc, char** argv)
{
    ignore_file_size_signal();
    const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "splicer";
    splicer_command command;
    int status = 0;
    if (!parse_command_line(argc, argv, program, &command, &status))
        return status;
    // Static, not on the stack: the program runs in a small stack too, and
    // has no message for memory it cannot have.
    static char block[IO_BLOCK_SIZE];
    return splice(&command, block);
}
