#pragma once
// tailswap's end-to-end fixtures, shared by its own table (tailswap_e2e.cpp)
// and its rows in the tables by kind (memory_table.cpp and the others).

#include <cstddef>
#include <string>

namespace tailswap_files {

// The worked example: lead word, a section of 6 bytes (one whole word and a
// tail word 05 06 00 00), the terminating count word.
const std::string IMAGE = "\x02\n$A000000\n"
                          "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 05 06 00 00 00 00 00 00\n"
                          "\n\x03";
const std::string SWAPPED = "\x02\n$A000000\n"
                            "00 00 00 00 00 00 00 06 AA BB CC DD 01 02 03 04 00 00 06 05 00 00 00 00\n"
                            "\n\x03";

// An image of 1.2 million bytes by default, more than two chunks of the
// image block, so that reading it grows the block twice: the worked
// example's table, then filler after the terminating count word.
inline std::string big_image_bytes(bool swapped, std::size_t size = 1200000)
{
    std::string bytes("\0\0\0\0\0\0\0\x06\xAA\xBB\xCC\xDD\x01\x02\x03\x04", 16);
    bytes += swapped ? std::string("\0\0\x06\x05", 4) : std::string("\x05\x06\0\0", 4);
    bytes += std::string(4, '\0');
    for (std::size_t i = bytes.size(); i < size; ++i)
        bytes += static_cast<char>(i * 7 % 251);
    return bytes;
}

const std::string NO_MODE = "%P: Parse error: no endian mode specified\n";
const std::string TOO_MANY = "%P: Parse error: too many args specified\n";
const std::string OPEN_IN = "%P: File error: failed to open specified input file\n";
const std::string OPEN_OUT = "%P: File error: Failed to open specified output file\n";
const std::string END_32 = "%P: Data format error: End of data on 32 bit value read\n";
const std::string UNSPECIFIED = "%P: Unspecified error\n";
const std::string READ_IN = "%P: File error: failed to read input\n";
const std::string WRITE_OUT = "%P: File error: failed to write output\n";
const std::string INITIAL_ALLOC = "%P: Memory error: Initial malloc call failed\n";
const std::string GROW_ALLOC = "%P: Memory error: Subsequent realloc call failed\n";

} // namespace tailswap_files
