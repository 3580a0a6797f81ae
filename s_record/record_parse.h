#pragma once
// One line of an S-record file read as a flash programmer reads it:
// "S", a type digit, then pairs of hex digits (either case): the byte
// count, an address of 2, 3 or 4 bytes, data, and a checksum, the ones'
// complement of the low byte of the sum of the count, address and data.

#include <cstddef>
#include <cstdint>

enum record_fault {
    RECORD_OK,
    RECORD_NO_TYPE,        // no "S" and type digit at the start
    RECORD_NO_SUCH_TYPE,   // "S4", which names no record
    RECORD_NOT_HEX,        // a character that is not a hex digit
    RECORD_ODD_DIGITS,     // an odd number of hex digits
    RECORD_TOO_SHORT,      // fewer bytes than the address and a checksum
    RECORD_COUNT_MISMATCH, // the byte count is not the number of bytes after it
};

struct srecord {
    record_fault fault;
    int type;              // 0-9, or -1 without a type digit
    std::uint32_t address; // the address field, 2, 3 or 4 bytes
    int address_bytes;
    std::size_t data_bytes;  // bytes between the address and the checksum
    std::size_t data_offset; // where the data's hex digits start in the line
    unsigned stored_checksum;
    unsigned computed_checksum;
    // For the faults: the 1-based column of the first character that is not
    // a hex digit; the byte count the record states and the bytes after it.
    std::size_t column;
    unsigned stated_count;
    std::size_t following_bytes;
};

// The address width of a record type in bytes, 0 for S4.
int address_bytes_of(int type);

// 1 for S1, S2 and S3.
inline int is_data_type(int type)
{
    return type >= 1 && type <= 3;
}

// Reads `length` characters of one line, its line end removed. `length`
// may be larger than the characters held (`held`): a line too long to be
// a record is judged by its first characters and its length.
void parse_record(const char* text, std::size_t held, std::size_t length, srecord* record);

// Decodes `count` bytes from pairs of hex digits that parse_record checked.
void decode_hex(const char* text, std::size_t count, unsigned char* bytes);
