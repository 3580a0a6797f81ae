#pragma once
// The fuzz input of the harnesses that run splicer, as its input files and
// its command line. The input is split at the byte pair FE FF into up to six
// files; bit 7 of its first byte puts a filler line of IO_BLOCK_SIZE - k
// bytes (k its low 6 bits) in front of each, so that the fuzzed bytes start
// just before the edge of the read block.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../common/block_size.h"
#include "../tests/kit/files.h"

constexpr std::size_t MAX_JOIN_INPUTS = 6;

inline std::vector<std::string> join_inputs(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> inputs(1);
    if (size == 0)
        return inputs;
    const bool filler = (data[0] & 0x80) != 0;
    const std::size_t edge_offset = data[0] & 0x3F;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size && data[i + 1] == 0xFF && inputs.size() < MAX_JOIN_INPUTS) {
            inputs.emplace_back();
            ++i;
        } else {
            inputs.back() += static_cast<char>(data[i]);
        }
    }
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
