// splicer inpfile[1] ... infile[n] outfile
// Joins Motorola S-record files into one: every input's lines in order, the
// first line (S0 header) of each input after the first dropped, each input
// cut at its first line that begins "S7", and one S7 record of its own at
// the end.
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
#include "common/output_close.h"
#include "s_record/join_rules.h"
#include "s_record/stop_line_scan.h"
#include "splicer/driver.h"

namespace {

enum copy_result { COPY_OK, COPY_READ_FAILED, COPY_WRITE_FAILED };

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
// is an S7 line.
copy_result copy_input(std::FILE* in, std::FILE* out, bool drop_first_line, char* block, join_line_end* state)
{
    bool dropping = drop_first_line;
    bool at_line_start = !drop_first_line;
    bool pending_s = false;

    for (;;) {
        std::size_t n = std::fread(block, 1, IO_BLOCK_SIZE, in);
        if (std::ferror(in))
            return COPY_READ_FAILED;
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

// Refused twice: before the output is opened, and at an input's turn.
int refuse_output_as_input(const char* output_name)
{
    std::printf(SPLICER_OUTPUT_IS_INPUT, output_name);
    return -1;
}

int splice(int argc, char** argv, char* block)
{
    const char* output_name = argv[argc - 1];
    const int input_count = argc - 2;
    char** input_names = argv + 1;

    // Opening the output empties it: refuse before that when an input is
    // the same stored file under any name.
    for (int i = 0; i < input_count; ++i) {
        if (same_stored_file(input_names[i], output_name))
            return refuse_output_as_input(output_name);
    }

    std::FILE* out = std::fopen(output_name, "w");
    if (out == nullptr) {
        std::printf(SPLICER_CANNOT_CREATE, output_name);
        return -1;
    }

    join_line_end state = JOIN_START;
    for (int i = 0; i < input_count; ++i) {
        const char* name = input_names[i];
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
        copy_result result = copy_input(in, out, drops_first_line(i), block, &state);
        std::fclose(in);
        if (result == COPY_READ_FAILED) {
            std::printf(SPLICER_CANNOT_READ, name);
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
    if (close_output(out) != 0 || !written) {
        std::printf(SPLICER_CANNOT_WRITE, output_name);
        return -1;
    }
    return 0;
}

} // namespace

int splicer_main(int argc, char** argv)
{
    ignore_file_size_signal();
    if (argc < 3) {
        std::fputs(SPLICER_TITLE, stdout);
        std::printf(SPLICER_USAGE, argc > 0 ? argv[0] : "splicer");
        return -1;
    }
    // Static, not on the stack: the program runs in a small stack too, and
    // has no message for memory it cannot have.
    static char block[IO_BLOCK_SIZE];
    return splice(argc, argv, block);
}
