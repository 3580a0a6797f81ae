#pragma once
// What tailswap writes for an image, modelled apart from its writer so that
// the tests hold the writer against it: the STX line, the address line
// "$A000000", each byte as two upper-case digits and a separator (a line end
// after every 24th byte, else a space), then a line end and the ETX.

#include <string>

// The text, with LF line ends, of these bytes.
std::string hex_layout(const std::string& bytes);
