#pragma once
// Writing an ASCII-hex image in its one fixed layout: the STX line, the
// address line "$A000000", the bytes 24 to a line, a line end and the ETX.

#include <cstdint>
#include <cstdio>

#include "ascii_hex/vector_paths.h"

// The address line the writer writes, without its line end, whatever line
// the reader skipped in its place.
constexpr char HEX_ADDRESS_LINE[] = "$A000000";

// Writes the image, with at most the given one of VECTOR_PATH_* (as the
// processor has it: VECTOR_PATH_FASTEST, or each in turn in tests), and
// closes the stream unless it is stdout, which is flushed instead. STATUS_OK; ERR_INITIAL_ALLOC, with nothing
// written, when there is no memory for the write block; ERR_WRITE_OUTPUT when a write, the flush or the close
// failed.
int write_hex_image(std::FILE* out, const unsigned char* image, std::uint32_t byte_count, int vector_path);
