// splicer --check on arbitrary input files, cut from the fuzz input as the
// splicer harness cuts them (fuzz/join_inputs.h), run in-process over an
// output that holds an old join.
// Properties: the run ends 0 exactly when spliceinfo's scan of the same
// inputs, in-process, finds no problem, and then the output holds exactly
// the bytes of splicer's join without --check; else it ends 1, the output
// holds the old join, and standard error holds the listing's problem lines
// of that scan. No file is left beside the output either way.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/join_inputs.h"
#include "fuzz/join_scan.h"
#include "spliceinfo/join_model.h"
#include "spliceinfo/listing.h"
#include "splicer/driver.h"
#include "tests/kit/argv.h"
#include "tests/kit/files.h"

namespace {

const std::string OLD_JOIN = "S00600006F6C64D3\nS70500000000FA\n";

// splicer_main with its standard error in a file, returned in *err.
int run_splicer(std::vector<std::string> words, std::string* err)
{
    const std::string name = scratch_dir() + "/stderr";
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* capture = std::fopen(name.c_str(), "w");
    fuzz_check(saved >= 0 && capture != nullptr, "standard error is captured");
    dup2(fileno(capture), 2);
    std::vector<char*> argv = argv_of(words);
    const int status = splicer_main(static_cast<int>(words.size()), argv.data());
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(capture);
    bool exists = false;
    *err = read_file(name, &exists);
    std::remove(name.c_str());
    return status;
}

// The problem lines of spliceinfo's scan of the inputs, and their count.
std::uint64_t verdict(const std::vector<std::string>& names, std::string* lines)
{
    join_model model;
    init_join_model(&model);
    scan_join(names, &model);
    *lines = written(write_problem_lines, &model);
    const std::uint64_t problems = problem_count(&model);
    free_join_model(&model);
    return problems;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::vector<std::string> inputs = join_inputs(data, size);
    std::vector<std::string> words = join_command(inputs);
    const std::vector<std::string> names(words.begin() + 1, words.end() - 1);
    const std::string output = words.back();

    // The join as splicer writes it without --check.
    std::vector<std::string> plain = words;
    plain.back() = scratch_dir() + "/plain";
    std::string err;
    fuzz_check(run_splicer(plain, &err) == 0 && err.empty(), "splicer joins");
    bool exists = false;
    const std::string join = read_file(plain.back(), &exists);
    std::remove(plain.back().c_str());

    write_file(output, OLD_JOIN);
    const std::vector<std::string> before = names_in(scratch_dir());
    words.insert(words.begin() + 1, "--check");
    const int status = run_splicer(words, &err);

    std::string problem_lines;
    const std::uint64_t problems = verdict(names, &problem_lines);
    const std::string after = read_file(output, &exists);
    fuzz_check(exists, "the output is there");
    if (problems == 0) {
        fuzz_check(status == 0, "a clean join ends 0");
        fuzz_check(after == join, "a clean join is written whole");
        fuzz_check(err.empty(), "a clean join prints nothing");
    } else {
        fuzz_check(status == 1, "a join with a problem ends 1");
        fuzz_check(after == OLD_JOIN, "a join with a problem leaves the output as it was");
        fuzz_check(err == problem_lines, "the problems are the listing's problem lines");
    }
    fuzz_check(names_in(scratch_dir()) == before, "no file is left beside the output");
    return 0;
}
