#include "ascii_hex/hex_writer.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "ascii_hex/image_types.h"
#include "ascii_hex/x86_vectors.h"
#include "common/block_size.h"
#include "common/output_close.h"

namespace {

constexpr int HEX_BYTES_PER_LINE = 24;
constexpr char STX = 2;
constexpr char ETX = 3;

// Text is gathered into blocks this large and handed to the stream whole.
constexpr std::size_t WRITE_BLOCK = IO_BLOCK_SIZE;

// Two upper-case digits and a space for every byte value, padded to four
// characters so that each is copied as one word; the pad is overwritten by
// the next byte's digits or lies past the text.
constexpr std::array<std::array<char, 4>, 256> make_hex_triples()
{
    std::array<std::array<char, 4>, 256> triples{};
    const char digits[] = "0123456789ABCDEF";
    for (int b = 0; b < 256; ++b)
        triples[b] = {digits[b >> 4], digits[b & 15], ' ', ' '};
    return triples;
}
constexpr std::array<std::array<char, 4>, 256> HEX_TRIPLES = make_hex_triples();

#ifdef ASCII_HEX_X86_VECTORS
// The 48 characters of 16 bytes: for vector j and each of its lanes, which
// byte's high digit and which byte's low digit goes there (-1: neither),
// and the spaces (' ', else 0).
constexpr triple_lanes make_encode_lanes()
{
    triple_lanes lanes{};
    for_each_triple_lane([&lanes](int vector, int lane, int triple, int part) {
        lanes.high[vector][lane] = static_cast<signed char>(part == 0 ? triple : -1);
        lanes.low[vector][lane] = static_cast<signed char>(part == 1 ? triple : -1);
        lanes.separators[vector][lane] = static_cast<signed char>(part == 2 ? ' ' : 0);
    });
    return lanes;
}
constexpr triple_lanes ENCODE_LANES = make_encode_lanes();

// Sixteen bytes at a time, each as two digits and a space, on processors
// with SSSE3. Returns the count written, a multiple of 16.
__attribute__((target("ssse3"))) std::size_t encode_triples_ssse3(const unsigned char* bytes,
                                                                  std::size_t count, char* text)
{
    const __m128i digits = load_16("0123456789ABCDEF");
    const __m128i nibble = _mm_set1_epi8(0x0F);
    std::size_t n = 0;
    for (; count - n >= 16; n += 16) {
        __m128i b = load_16(bytes + n);
        __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(b, 4), nibble));
        __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(b, nibble));
        for (int j = 0; j < 3; ++j) {
            __m128i chars = _mm_or_si128(_mm_shuffle_epi8(high, load_16(ENCODE_LANES.high[j])),
                                         _mm_shuffle_epi8(low, load_16(ENCODE_LANES.low[j])));
            chars = _mm_or_si128(chars, load_16(ENCODE_LANES.separators[j]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(text + 3 * n + 16 * j), chars);
        }
    }
    return n;
}

// Thirty-two bytes at a time, as two groups of sixteen, one in each half of
// the vectors, with the SSSE3 code's tables: on processors with AVX2.
// Measured on a 16 MiB image: 16 million instructions where the SSSE3 code
// takes 37 million (callgrind). Returns the count written, a multiple of 32.
__attribute__((target("avx2"))) std::size_t encode_triples_avx2(const unsigned char* bytes, std::size_t count,
                                                                char* text)
{
    const __m256i digits = load_16_twice("0123456789ABCDEF");
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i high_lanes[3], low_lanes[3], separators[3];
    load_lanes_twice(ENCODE_LANES, high_lanes, low_lanes, separators);
    std::size_t n = 0;
    for (; count - n >= 32; n += 32) {
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + n));
        __m256i high = _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(b, 4), nibble));
        __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(b, nibble));
        __m256i chars[3];
        for (int j = 0; j < 3; ++j) {
            chars[j] = _mm256_or_si256(_mm256_shuffle_epi8(high, high_lanes[j]),
                                       _mm256_shuffle_epi8(low, low_lanes[j]));
            chars[j] = _mm256_or_si256(chars[j], separators[j]);
        }
        // The halves hold [a0 b0] [a1 b1] [a2 b2] in sixteens, group a's
        // 48 characters and group b's; the text is [a0 a1] [a2 b0] [b1 b2].
        char* at = text + 3 * n;
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                            _mm256_permute2x128_si256(chars[0], chars[1], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32),
                            _mm256_permute2x128_si256(chars[2], chars[0], 0x30));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 64),
                            _mm256_permute2x128_si256(chars[1], chars[2], 0x31));
    }
    return n;
}
#endif

struct block_output {
    std::FILE* stream;
    char* data; // WRITE_BLOCK bytes on the heap, freed with the output
    std::size_t length;
    int failed;
    ~block_output()
    {
        std::free(data);
    }
};

// After the first failure nothing more is written, so that a failed run
// leaves a prefix of the image. The error flag is asked too: a runtime's
// fwrite may count a block whose write failed as written.
void flush_block(block_output* out)
{
    if (!out->failed && out->length != 0 &&
        (std::fwrite(out->data, 1, out->length, out->stream) != out->length || std::ferror(out->stream)))
        out->failed = 1;
    out->length = 0;
}

void put_text(block_output* out, const char* text, std::size_t length)
{
    if (out->failed)
        return;
    if (WRITE_BLOCK - out->length < length)
        flush_block(out);
    std::memcpy(out->data + out->length, text, length);
    out->length += length;
}

} // namespace

int write_hex_image(std::FILE* out, const unsigned char* image, std::uint32_t byte_count, int vector_path)
{
    if (vector_path > BEST_VECTOR_PATH)
        vector_path = BEST_VECTOR_PATH;
    // Taken before a byte is written, so that its lack is reported with the
    // output still untouched, like every other failure before the writer.
    block_output output;
    output.stream = out;
    output.data = static_cast<char*>(std::malloc(WRITE_BLOCK));
    output.length = 0;
    output.failed = 0;
    if (output.data == nullptr) {
        close_output(out);
        return ERR_INITIAL_ALLOC;
    }

    const char stx_line[] = {STX, '\n'};
    put_text(&output, stx_line, sizeof stx_line);
    put_text(&output, HEX_ADDRESS_LINE, sizeof HEX_ADDRESS_LINE - 1);
    put_text(&output, "\n", 1);

    // Each byte is two digits and a separator: a line end after every 24th
    // byte, a space after every other, so a last partial line ends in a space.
    // One character more than the text is kept free for the pad.
    std::uint32_t done = 0;
    while (done < byte_count && !output.failed) {
        if (output.length + 4 > WRITE_BLOCK)
            flush_block(&output);
        std::size_t room = (WRITE_BLOCK - 1 - output.length) / 3;
        std::uint32_t left = byte_count - done;
        std::size_t batch = left < room ? left : room;
        char* text = output.data + output.length;
        const unsigned char* bytes = image + done;
        // Thirty-two or sixteen at a time where the processor can, then
        // one at a time.
        std::size_t i = 0;
#ifdef ASCII_HEX_X86_VECTORS
        if (vector_path >= VECTOR_PATH_AVX2)
            i = encode_triples_avx2(bytes, batch, text);
        if (vector_path >= VECTOR_PATH_SSSE3)
            i += encode_triples_ssse3(bytes + i, batch - i, text + 3 * i);
#endif
        for (; i < batch; ++i)
            std::memcpy(text + 3 * i, HEX_TRIPLES[bytes[i]].data(), 4);
        // The first byte of the batch that ends a line, then every 24th.
        std::size_t line_end = HEX_BYTES_PER_LINE - 1 - done % HEX_BYTES_PER_LINE;
        for (std::size_t at = line_end; at < batch; at += HEX_BYTES_PER_LINE)
            text[3 * at + 2] = '\n';
        output.length += 3 * batch;
        done += static_cast<std::uint32_t>(batch);
    }

    const char trailer[] = {'\n', ETX};
    put_text(&output, trailer, sizeof trailer);
    flush_block(&output);

    if (close_output(out) != 0)
        output.failed = 1;
    return output.failed ? ERR_WRITE_OUTPUT : STATUS_OK;
}
