#pragma once
// Reading an ASCII-hex image: two header lines skipped unread, then every
// pair of upper-case hex digits decoded to a byte, up to the end of input.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "ascii_hex/image_block.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/vector_paths.h"
#include "common/hex_digits.h"

// Header lines are skipped with at most this many characters each, line end
// included; a longer line spills into the next skip and then into the data.
constexpr std::size_t SKIP_LINE_MAX = 130;

// What an observed read tells of the text, so that a checker can say where
// it differs from what the writer writes. Offsets count the characters from
// the first one, as the stream delivers them (on Windows after its CR LF
// translation). Blanks (spaces) and the bytes taken are never told one by
// one: runs of pairs come as one report. Reports come in the order of the
// text: each tells of characters after those of the reports before it (a
// dropped digit when the character after it breaks its pair), so a run of
// pairs never holds a line feed, and an observer that counts the lines as
// it goes knows the line and column of every character it is told of.
enum hex_text_event {
    HEX_TEXT_HEADER,   // one skip of a header line, twice in all
    HEX_TEXT_LINE_END, // a line feed after the header
    HEX_TEXT_PAIRS,    // bytes taken from pairs of digits
    HEX_TEXT_SKIPPED,  // a character skipped that is neither a digit, a space nor a line feed
    HEX_TEXT_DROPPED,  // a held digit dropped: the character after it is no digit
    HEX_TEXT_END,      // the end of the text
};

struct hex_text_report {
    int event;
    std::uint64_t offset; // the first character concerned; for END, the text's length
    // SKIPPED and DROPPED: the character; DROPPED: `next` the character that
    // broke the pair, -1 at the end of the text.
    int character;
    int next;
    // PAIRS: the first byte's index, the bytes taken and the characters from
    // one high digit to the next (0 for one byte). Other events: `byte` is
    // the count of bytes taken so far.
    std::uint32_t byte;
    std::uint32_t count;
    std::uint32_t stride;
    // HEADER: the characters the skip consumed, and 1 when it ended at a
    // line feed, 0 when the skip's limit or the end of the text ended it.
    const unsigned char* text;
    std::size_t length;
    int line_end;
    // PAIRS: the image's bytes so far, these included, from byte 0; valid
    // only during the call, as the block may move when it grows.
    const unsigned char* image;
};

struct hex_text_observer {
    void (*report)(void* context, const hex_text_report* report);
    void* context;
};

// How a read is done; a null options pointer reads as HEX_READ_DEFAULT. Tests set
// a lower ceiling, so that the limit of the 32-bit byte count is reached
// with a small input, and each vector path and block layout, to take every
// way on one machine. With an observer, the reader tells it of the text as
// it goes; without one the plain decoder runs, as fast as ever.
struct hex_read_options {
    std::uint64_t max_capacity; // the ceiling on the block's capacity
    int vector_path;            // at most this one of VECTOR_PATH_*, as the processor has it
    int block_layout;           // IMAGE_BLOCK_BEST or IMAGE_BLOCK_HEAP
    const hex_text_observer* observer;
};

constexpr hex_read_options HEX_READ_DEFAULT = {IMAGE_CAPACITY_MAX, VECTOR_PATH_FASTEST, IMAGE_BLOCK_BEST,
                                               nullptr};

// Decodes the stream into a new block owned by the caller, who releases it
// with release_image_block, and sets the byte count and STATUS_OK; on
// failure returns nullptr with ERR_INITIAL_ALLOC, ERR_GROW_ALLOC or
// ERR_READ_INPUT. Closes the stream on every path unless it is stdin.
unsigned char* read_hex_image(std::FILE* in, std::uint32_t* byte_count, int* status,
                              const hex_read_options* options);
