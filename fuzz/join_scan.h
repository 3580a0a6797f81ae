#pragma once
// spliceinfo's model of a join, built in-process from the input files as
// splicer's command line names them, and what its writers write.

#include <cstdio>
#include <string>
#include <vector>

#include "common/block_size.h"
#include "fuzz/fuzz_check.h"
#include "s_record/join_rules.h"
#include "spliceinfo/input_scan.h"
#include "spliceinfo/join_model.h"
#include "tests/kit/files.h"

// Scans each input, read to its end, into the model (initialised, its
// regions set) and finishes it. The model keeps the names, not copies.
inline void scan_join(const std::vector<std::string>& names, join_model* model)
{
    static char block[IO_BLOCK_SIZE];
    join_line_end state = JOIN_START;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::FILE* in = std::fopen(names[i].c_str(), "r");
        fuzz_check(in != nullptr, "the input opens");
        const int input = add_input(model, names[i].c_str(), static_cast<int>(i) + 1);
        fuzz_check(input >= 0, "the input is added");
        fuzz_check(scan_input(in, model, input, drops_first_line(static_cast<int>(i)), block, &state) == 0,
                   "the input is read");
        model->inputs[input].opened = model->inputs[input].read = true;
        std::fclose(in);
    }
    finish_join_model(model);
}

// What a writer of the model writes, through a file of the scratch directory.
inline std::string written(void (*write)(std::FILE*, const join_model*), const join_model* model)
{
    const std::string name = scratch_dir() + "/report";
    std::FILE* f = std::fopen(name.c_str(), "w");
    fuzz_check(f != nullptr, "the report file opens");
    write(f, model);
    fuzz_check(std::fclose(f) == 0, "the report is written");
    bool exists = false;
    std::string text = read_file(name, &exists);
    std::remove(name.c_str());
    return text;
}
