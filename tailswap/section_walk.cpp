#include "section_walk.h"

#include "image_types.h"

// The cursor may pass the byte count after a cut-short tail word, so the
// bound sums are taken in 64 bits, where they cannot wrap.

std::uint32_t read_word32(const unsigned char* image, std::uint32_t byte_count,
                          std::uint32_t* cursor, int* status)
{
    std::uint64_t at = *cursor;
    if (at + 4 > byte_count) {
        *status = ERR_END_OF_DATA_32;
        return 0;
    }
    const unsigned char* b = image + at;
    std::uint32_t word = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) |
                         (std::uint32_t{b[2]} << 8) | std::uint32_t{b[3]};
    *cursor += 4;
    *status = STATUS_OK;
    return word;
}

void skip_payload(const unsigned char*, std::uint32_t byte_count, std::uint32_t* cursor,
                  std::uint32_t remaining, int* status)
{
    std::uint32_t step = remaining < 4 ? remaining : 4;
    // Strict: a payload word that ends exactly at the end of the data fails.
    if (std::uint64_t{*cursor} + step >= byte_count) {
        *status = ERR_PAST_END;
        return;
    }
    *cursor += step;
    *status = STATUS_OK;
}

void swap_tail_word(unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor,
                    int mode, std::uint32_t tail_length, int* status)
{
    std::uint64_t at = *cursor;
    if (at + tail_length >= byte_count) {
        *status = ERR_PAST_END;
        return;
    }
    // A tail word cut short by the end of the data is passed unchanged; the
    // next count word then fails to read.
    if (mode == MODE_LITTLE && at + 4 <= byte_count) {
        unsigned char* b = image + at;
        unsigned char t = b[0];
        b[0] = b[3];
        b[3] = t;
        t = b[1];
        b[1] = b[2];
        b[2] = t;
    }
    *cursor += 4;
    *status = STATUS_OK;
}

int walk_section_table(int mode, unsigned char* image, std::uint32_t byte_count)
{
    std::uint32_t cursor = 0;
    int status = STATUS_OK;

    read_word32(image, byte_count, &cursor, &status);   // lead word, unused
    if (status != STATUS_OK)
        return status;
    for (;;) {
        std::uint32_t count = read_word32(image, byte_count, &cursor, &status);
        if (status != STATUS_OK)
            return status;
        if (count == 0)
            return STATUS_OK;
        read_word32(image, byte_count, &cursor, &status);   // companion word, unused
        if (status != STATUS_OK)
            return status;
        std::uint32_t whole_span = count & ~std::uint32_t{3};
        std::uint32_t tail_length = count & 3;
        if (std::uint64_t{cursor} + whole_span < byte_count) {
            // Every word would pass, data lying after the last: one step.
            cursor += whole_span;
        } else {
            // Word by word up to the one that fails. The data ends long
            // before a huge count is passed, so this loop runs at most
            // byte_count / 4 times.
            for (std::uint32_t passed = 0; passed < whole_span; passed += 4) {
                skip_payload(image, byte_count, &cursor, count - passed, &status);
                if (status != STATUS_OK)
                    return status;
            }
        }
        if (tail_length != 0) {
            swap_tail_word(image, byte_count, &cursor, mode, tail_length, &status);
            if (status != STATUS_OK)
                return status;
        }
    }
}
