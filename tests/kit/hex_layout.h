#pragma once
// The ASCII-hex image format both ways, modelled apart from tailswap's reader
// and writer, plainly, one character at a time, so that the unit tests and
// the fuzz harnesses hold the programs against one account of it.

#include <cstddef>
#include <string>
#include <vector>

// What tailswap writes for an image: the STX line, the address line
// "$A000000", each byte as two upper-case digits and a separator (a line end
// after every 24th byte, else a space), then a line end and the ETX. The
// text, with LF line ends, of these bytes.
std::string hex_layout(const std::string& bytes);

// What a reader takes from any text: two lines of at most 130 characters
// skipped, then pairs of upper-case digits; any other character breaks a
// pair, whose lone digit is lost.
std::vector<unsigned char> model_decode(const unsigned char* text, std::size_t size);
