#pragma once
// Writing an ASCII-hex image in its one fixed layout: the STX line, the
// address line "$A000000", the bytes 24 to a line, a line end and the ETX.

#include <cstdint>
#include <cstdio>

#include "vector_paths.h"

// Writes the image and closes the stream unless it is stdout, which is
// flushed instead. STATUS_OK; ERR_INITIAL_ALLOC, with nothing written, when
// there is no memory for the write block; ERR_WRITE_OUTPUT when a write, the
// flush or the close failed.
int write_hex_image(std::FILE* out, const unsigned char* image, std::uint32_t byte_count);

// The same, with at most the given one of VECTOR_PATH_* (as the processor
// has it), for tests that take every way on one machine.
int write_hex_image_using(std::FILE* out, const unsigned char* image, std::uint32_t byte_count,
                          int vector_path);
