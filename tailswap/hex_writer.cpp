/*
 * Turns an image into hex text between a fixed header and trailer, gathering it in one block that
 * goes to the stream when full and once more at the end. Header, digits and trailer are all
 * appended at the block's current length. A failed write only sets a flag, which stops the digit
 * loop and becomes the returned status after the stream has been flushed or closed.
 */
#include "hex_writer.h"

#include <array>
#include <cstring>

#include "image_types.h"

namespace {

constexpr int HEX_BYTES_PER_LINE = 24;
constexpr char STX = 2;
constexpr char ETX = 3;

// Text is gathered into blocks this large and handed to the stream whole.
constexpr std::size_t WRITE_BLOCK = 64 * 1024;

// Two upper-case digits for every byte value.
constexpr std::array<char, 512> make_hex_pairs()
{
    std::array<char, 512> pairs{};
    const char digits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b) {
        // Byte 0x3A, which is 58, puts '3' at index 116 and 'A' at 117.
        pairs[2 * b] = digits[b >> 4];
        pairs[2 * b + 1] = digits[b & 15];
    }
    return pairs;
}
constexpr std::array<char, 512> HEX_PAIRS = make_hex_pairs();

struct block_output {
    std::FILE* stream;
    char data[WRITE_BLOCK];
    std::size_t length;
    int failed;
};

void flush_block(block_output* out)
{
    if (out->length != 0 && std::fwrite(out->data, 1, out->length, out->stream) != out->length)
        out->failed = 1;
    // Emptied even after a failed write, so that the next append still has room.
    out->length = 0;
}

// The length must not exceed WRITE_BLOCK, since one flush is all the room this can make.
void put_text(block_output* out, const char* text, std::size_t length)
{
    if (WRITE_BLOCK - out->length < length)
        flush_block(out);
    std::memcpy(out->data + out->length, text, length);
    out->length += length;
}

} // namespace

int write_hex_image(std::FILE* out, const unsigned char* image, std::uint32_t byte_count)
{
    block_output output;
    output.stream = out;
    output.length = 0;
    output.failed = 0;

    const char header[] = {STX, '\n', '$', 'A', '0', '0', '0', '0', '0', '0', '\n'};
    put_text(&output, header, sizeof header);

    // Each byte is two digits and a separator: a line end after every 24th
    // byte, a space after every other, so a last partial line ends in a space.
    constexpr std::size_t BYTES_PER_BLOCK = WRITE_BLOCK / 3;
    std::uint32_t done = 0;
    int column = 0;
    while (done < byte_count && !output.failed) {
        // Keeps room for at least one byte's three characters; a batch of 0 would loop forever.
        if (output.length + 3 > WRITE_BLOCK)
            flush_block(&output);
        // After the 11 header characters the first batch is 65525 / 3 = 21841 bytes, or 910 lines
        // and one byte, so column has to carry over between batches.
        std::size_t room = (WRITE_BLOCK - output.length) / 3;
        std::uint32_t left = byte_count - done;
        std::size_t batch = left < room ? left : room;
        if (batch > BYTES_PER_BLOCK)
            batch = BYTES_PER_BLOCK;
        char* text = output.data + output.length;
        for (std::size_t i = 0; i < batch; ++i) {
            const char* pair = &HEX_PAIRS[2 * std::size_t{image[done + i]}];
            text[0] = pair[0];
            text[1] = pair[1];
            if (++column == HEX_BYTES_PER_LINE) {
                text[2] = '\n';
                column = 0;
            } else {
                text[2] = ' ';
            }
            text += 3;
        }
        output.length += 3 * batch;
        done += static_cast<std::uint32_t>(batch);
    }

    // The line end is written even after a full last line, so an image of 24 bytes has an empty
    // line before the ETX.
    const char trailer[] = {'\n', ETX};
    put_text(&output, trailer, sizeof trailer);
    flush_block(&output);

    int failed = output.failed;
    if (out == stdout) {
        if (std::fflush(out) != 0 || std::ferror(out))
            failed = 1;
    } else {
        // Read before fclose, after which the stream may not be used; fclose can itself fail while
        // writing out buffered text.
        if (std::ferror(out))
            failed = 1;
        if (std::fclose(out) != 0)
            failed = 1;
    }
    return failed ? ERR_WRITE_OUTPUT : STATUS_OK;
}
