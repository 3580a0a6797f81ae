#pragma once
// The listing of one image's section table, as tableinfo prints it: the
// image line, one row per section that the walk passed, and the line that
// says where the table ends or where and why it breaks.

#include <cstdint>
#include <cstdio>

// Walks the table as "tailswap -be" does, printing to `out` as it goes.
// Returns the walk's status: STATUS_OK, ERR_END_OF_DATA_32 or ERR_PAST_END.
int print_listing(std::FILE* out, unsigned char* image, std::uint32_t byte_count);

// Reads an image from `in` with tailswap's reader (which closes `in` unless
// it is stdin) and prints its listing, under the line `heading` when that is
// not null. Returns the status tailswap would report for the image: the
// reader's failure, when it fails, with nothing printed; else the walk's.
int list_stream(std::FILE* in, std::FILE* out, const char* heading);

// 1 for a status of list_stream that comes from the reader: nothing was
// listed.
int is_reader_failure(int status);
