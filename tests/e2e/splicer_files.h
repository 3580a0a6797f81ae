#pragma once
// splicer's end-to-end fixtures, shared by its own table (splicer_e2e.cpp)
// and its rows in the tables by kind (memory_table.cpp and the others).

#include <cstddef>
#include <string>

namespace splicer_files {

// Two small S-record files: header, data, termination with a start address.
const std::string A_HEAD = "S00700006170702E9F\n";
const std::string A_DATA = "S30900000000010203"
                           "04EC\n";
const std::string A_END = "S70500000100F9\n";
const std::string A = A_HEAD + A_DATA + A_END;
const std::string B_HEAD = "S0070000626F6F74A2\n";
const std::string B_DATA = "S30900001000050607"
                           "08C0\n";
const std::string B_END = "S70500001000EA\n";
const std::string B = B_HEAD + B_DATA + B_END;
const std::string CLOSE = "S70500000000FA\n";
const std::string CLOSE_CRLF = "S70500000000FA\r\n";

const std::string USAGE = "Merge multiple S Record files into one\n"
                          "usage: %P inpfile[1] ... infile[n] outfile\n";

// A line of exactly `length` characters before its LF, starting "S3".
inline std::string long_line(std::size_t length, char fill = 'A')
{
    return "S3" + std::string(length - 2, fill) + "\n";
}

// About 1.3 MB of data records between a header and a termination record.
inline std::string big_file()
{
    std::string text = A_HEAD;
    for (int i = 0; i < 20000; ++i)
        text += "S3250000000000112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF00\n";
    return text + A_END;
}

} // namespace splicer_files
