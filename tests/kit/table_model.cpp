/*
 * Steps from section to section by their count words and collects the offsets of the tail words;
 * model_walk_result then reverses those words in a copy of the image. Offsets found before an
 * error stay in the result and are applied too, as the status is not looked at there.
 */
#include "tests/kit/table_model.h"

#include "ascii_hex/image_types.h"

namespace {

std::uint32_t word_at(const unsigned char* image, std::uint64_t at)
{
    // Big-endian: 00 00 00 06 is 6. The caller must have checked that four bytes are there.
    return std::uint32_t{image[at]} << 24 | std::uint32_t{image[at + 1]} << 16 |
           std::uint32_t{image[at + 2]} << 8 | std::uint32_t{image[at + 3]};
}

} // namespace

table_model_result model_section_table(const unsigned char* image, std::uint32_t byte_count)
{
    table_model_result result{ERR_END_OF_DATA_32, {}};
    const std::uint64_t n = byte_count;
    std::uint64_t at = 4; // past the lead word
    if (n < 4)
        return result;
    for (;;) {
        // Count word and companion word must both lie inside the data.
        if (at + 4 > n)
            return result;
        std::uint32_t count = word_at(image, at);
        at += 4;
        if (count == 0) {
            result.status = STATUS_OK;
            return result;
        }
        if (at + 4 > n)
            return result;
        at += 4;
        // Every whole payload word must be followed by at least one byte.
        std::uint64_t whole = count / 4;
        // With count 6 at offset 4 the payload starts at 12: its whole word needs n > 16, its two
        // tail bytes n > 18.
        if (whole != 0 && at + 4 * whole >= n) {
            result.status = ERR_PAST_END;
            return result;
        }
        at += 4 * whole;
        std::uint64_t tail = count % 4;
        if (tail != 0) {
            if (at + tail >= n) {
                result.status = ERR_PAST_END;
                return result;
            }
            // With n = 19 in that example the tail passes, but its word would end at 20, so it is
            // not recorded.
            if (at + 4 <= n)
                result.swapped.push_back(at);
            at += 4;
        }
    }
}

std::vector<unsigned char> model_walk_result(const unsigned char* image, std::uint32_t byte_count, int mode)
{
    std::vector<unsigned char> bytes(image, image + byte_count);
    if (mode != MODE_LITTLE)
        return bytes;
    for (std::uint64_t at : model_section_table(image, byte_count).swapped) {
        // Reads from image, so bytes already overwritten do not matter.
        for (int k = 0; k < 4; ++k)
            bytes[at + k] = image[at + 3 - k];
    }
    return bytes;
}
