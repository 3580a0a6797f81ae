#pragma once
// Writing an ASCII-hex image in its one fixed layout: the STX line, the
// address line "$A000000", the bytes 24 to a line, a line end and the ETX.

#include <cstdint>
#include <cstdio>

// Writes the image and closes the stream unless it is stdout, which is
// flushed instead. STATUS_OK, or ERR_WRITE_OUTPUT when a write, the flush
// or the close failed.
int write_hex_image(std::FILE* out, const unsigned char* image, std::uint32_t byte_count);
