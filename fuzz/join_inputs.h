#pragma once
// The fuzz input of the harnesses that run splicer, as its input files and
// its command line. The input is split at the byte pair FE FF into up to six
// files; bit 7 of its first byte puts a filler line of IO_BLOCK_SIZE - k
// bytes (k its low 6 bits) in front of each, so that the fuzzed bytes start
// just before the edge of the read block.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/block_size.h"
#include "tests/kit/files.h"

constexpr std::size_t MAX_JOIN_INPUTS = 6;

inline std::vector<std::string> join_inputs(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::vector<std::string>(1);
    const bool filler = (data[0] & 0x80) != 0;
    const std::size_t edge_offset = data[0] & 0x3F;
    // The marks are found with memchr and each file copied whole: a byte at
    // a time, the split cost more than the run on long inputs.
    std::vector<std::string> inputs;
    const char* rest = reinterpret_cast<const char*>(data) + 1;
    std::size_t left = size - 1;
    while (inputs.size() + 1 < MAX_JOIN_INPUTS) {
        const char* mark = static_cast<const char*>(std::memchr(rest, 0xFE, left));
        while (mark != nullptr && !(mark + 1 < rest + left && mark[1] == '\xFF')) {
            const char* next = mark + 1;
            mark = static_cast<const char*>(
                std::memchr(next, 0xFE, static_cast<std::size_t>(rest + left - next)));
        }
        if (mark == nullptr)
            break;
        inputs.emplace_back(rest, mark);
        left -= static_cast<std::size_t>(mark + 2 - rest);
        rest = mark + 2;
    }
    inputs.emplace_back(rest, left);
    if (filler) {
        std::string line = "S3" + std::string(IO_BLOCK_SIZE - edge_offset - 3, 'F') + "\n";
        for (std::string& input : inputs)
            input = line + input;
    }
    return inputs;
}

// Writes the inputs into the process's scratch directory (the same for
// every run; it goes when the fuzzer exits) and returns splicer's command
// line: "splicer", the input names, the output name.
inline std::vector<std::string> join_command(const std::vector<std::string>& inputs)
{
    const std::string& dir = scratch_dir();
    std::vector<std::string> words = {"splicer"};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        std::string name = dir + "/in" + std::to_string(i);
        write_file(name, inputs[i]);
        words.push_back(name);
    }
    words.push_back(dir + "/out");
    return words;
}
