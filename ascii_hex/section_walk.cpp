#include "ascii_hex/section_walk.h"

#include "ascii_hex/image_types.h"

// The cursor may pass the byte count after a cut-short tail word, so the
// bound sums are taken in 64 bits, where they cannot wrap.

std::uint32_t read_word32(const unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor,
                          int* status)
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

void swap_tail_word(unsigned char* image, std::uint32_t byte_count, std::uint32_t* cursor, int mode,
                    std::uint32_t tail_length, int* status)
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

namespace {

// Ends an observed walk: tells the observer where and why, returns the status.
int walk_stop(const walk_observer* observer, std::uint32_t section, int status, int item, std::uint32_t at,
              std::uint32_t size)
{
    if (observer != nullptr) {
        walk_end end{status, item, section, at, size};
        observer->end(observer->context, &end);
    }
    return status;
}

} // namespace

int walk_section_table(int mode, unsigned char* image, std::uint32_t byte_count)
{
    return walk_section_table_observed(mode, image, byte_count, nullptr);
}

int walk_section_table_observed(int mode, unsigned char* image, std::uint32_t byte_count,
                                const walk_observer* observer)
{
    std::uint32_t cursor = 0;
    int status = STATUS_OK;

    read_word32(image, byte_count, &cursor, &status); // lead word, unused
    if (status != STATUS_OK)
        return walk_stop(observer, 0, status, WALK_LEAD_WORD, 0, 4);
    for (std::uint32_t number = 1;; ++number) {
        walk_section section{};
        section.number = number;
        section.offset = cursor;
        std::uint32_t count = read_word32(image, byte_count, &cursor, &status);
        if (status != STATUS_OK)
            return walk_stop(observer, number, status, WALK_COUNT_WORD, section.offset, 4);
        section.count = count;
        if (count == 0)
            return walk_stop(observer, number, STATUS_OK, WALK_COUNT_WORD, section.offset, 4);
        section.companion = read_word32(image, byte_count, &cursor, &status); // unused by the walk
        if (status != STATUS_OK)
            return walk_stop(observer, number, status, WALK_COMPANION_WORD, cursor, 4);
        std::uint32_t whole_span = count & ~std::uint32_t{3};
        std::uint32_t tail_length = count & 3;
        section.whole_words = whole_span / 4;
        section.tail_length = tail_length;
        if (std::uint64_t{cursor} + whole_span < byte_count) {
            // Every word would pass, data lying after the last: one step.
            cursor += whole_span;
        } else {
            // Word by word up to the one that fails. The data ends long
            // before a huge count is passed, so this loop runs at most
            // byte_count / 4 times.
            const std::uint32_t payload_at = cursor;
            for (std::uint32_t passed = 0; passed < whole_span; passed += 4) {
                skip_payload(image, byte_count, &cursor, count - passed, &status);
                if (status != STATUS_OK)
                    return walk_stop(observer, number, status, WALK_PAYLOAD, payload_at, whole_span);
            }
        }
        if (tail_length != 0) {
            section.tail_offset = cursor;
            swap_tail_word(image, byte_count, &cursor, mode, tail_length, &status);
            if (status != STATUS_OK)
                return walk_stop(observer, number, status, WALK_TAIL_WORD, section.tail_offset, 4);
            std::uint32_t left = byte_count - section.tail_offset;
            section.tail_in_data = left < 4 ? left : 4;
        }
        if (observer != nullptr)
            observer->section(observer->context, &section);
    }
}
