#include "ascii_hex/hex_reader.h"

#include <cstdint>
#include <cstdlib>

#include "ascii_hex/image_block.h"
#include "ascii_hex/image_types.h"
#include "ascii_hex/x86_vectors.h"
#include "common/block_size.h"
#include "common/hex_digits.h"

namespace {

// The input is read in blocks this large; small blocks cost far more than
// the decoding.
constexpr std::size_t READ_BLOCK = IO_BLOCK_SIZE;

// The read block starts on a cache line: the kernel copies a file's pages
// into it several times slower when it lies off one (measured: system time
// of a 64 MiB image 0.30 s against 0.21 s with malloc's 16-byte alignment).
constexpr std::size_t READ_BLOCK_ALIGN = 64;

struct block_input {
    std::FILE* stream;
    unsigned char* allocation; // on the heap; `data` lies inside it
    unsigned char* data;       // READ_BLOCK bytes, on a cache line
    std::size_t length;
    std::size_t pos;
    std::uint64_t origin; // the offset in the text of data[0]
    int ended;
    int failed;
    ~block_input()
    {
        std::free(allocation);
    }
};

// Returns 0 at end of input or on a read error, which sets `failed`.
int refill(block_input* in)
{
    if (in->ended)
        return 0;
    in->origin += in->length;
    in->length = std::fread(in->data, 1, READ_BLOCK, in->stream);
    in->pos = 0;
    // fread stops short only at end of input or on an error.
    if (in->length < READ_BLOCK) {
        in->ended = 1;
        if (std::ferror(in->stream))
            in->failed = 1;
    }
    return in->length > 0 && !in->failed;
}

// Drops characters up to and including the first line end, at most
// SKIP_LINE_MAX of them, stopping early at end of input; tells an observer
// what it dropped.
void skip_line(block_input* in, const hex_text_observer* observer)
{
    unsigned char kept[SKIP_LINE_MAX];
    hex_text_report report{};
    report.event = HEX_TEXT_HEADER;
    report.offset = in->origin + in->pos;
    report.text = kept;
    std::size_t consumed = 0;
    while (consumed < SKIP_LINE_MAX) {
        if (in->pos == in->length && !refill(in))
            break;
        unsigned char c = in->data[in->pos++];
        kept[consumed++] = c;
        if (c == '\n') {
            report.line_end = 1;
            break;
        }
    }
    if (observer != nullptr) {
        report.length = consumed;
        observer->report(observer->context, &report);
    }
}

void close_input(std::FILE* in)
{
    if (in != stdin)
        std::fclose(in);
}

// The block is released with its owner unless the reader hands it over.
struct image_block {
    unsigned char* data;
    std::uint64_t capacity;
    std::uint32_t count;
    std::uint64_t max_capacity;
    int vector_path;
    ~image_block()
    {
        release_image_block(data);
    }
};

int resize(image_block* image, std::uint64_t capacity)
{
    if (!grow_image_block(&image->data, capacity))
        return 0;
    image->capacity = capacity;
    return 1;
}

// The block grows as soon as it is full, before more input is read. Its
// capacity doubles, up to the ceiling, where the last growth takes what is
// left: where realloc moves the block (Windows' does), the copies come to
// less than twice the image in all, not one whole copy per chunk. When the
// doubled block cannot be had it grows by one IMAGE_CHUNK, so any image
// that fits in memory is still read. A block that could not grow, or is
// full at its ceiling, holds the largest image there is room for: only a
// further byte fails (store_room), so an image that ends where it fills
// the block is read.
void grow(image_block* image)
{
    const image_growth next = next_image_capacity(image->capacity, image->max_capacity);
    if (next.one_chunk == image->capacity)
        return;
    if (next.doubled > next.one_chunk && resize(image, next.doubled))
        return;
    resize(image, next.one_chunk);
}

// 0 when a byte comes for a full block, one that could not grow or is at
// its ceiling (the byte count's limit): both told as a growth that failed.
int store_room(const image_block* image)
{
    return image->count < image->capacity;
}

// Triples decoded at a time with one test for the group.
constexpr std::size_t TRIPLE_GROUP = 8;

// A pair and a character that is not a digit: what the writer gives for
// each byte, and what the state machine turns into one byte.
int is_triple(const unsigned char* t)
{
    return (hex_digit_value(t[0]) | hex_digit_value(t[1]) | ~hex_digit_value(t[2])) >= 0;
}

#ifdef ASCII_HEX_X86_VECTORS
// For vector j: the lanes that hold the high digits of triples 0 to 15, the
// lanes of their low digits (-1: none in this vector), and which lanes must
// be separators (0) and which digits (-1).
constexpr triple_lanes make_decode_lanes()
{
    triple_lanes lanes{};
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 16; ++k)
            lanes.high[j][k] = lanes.low[j][k] = -1;
    for_each_triple_lane([&lanes](int vector, int lane, int triple, int part) {
        if (part == 0)
            lanes.high[vector][triple] = static_cast<signed char>(lane);
        if (part == 1)
            lanes.low[vector][triple] = static_cast<signed char>(lane);
        lanes.separators[vector][lane] = static_cast<signed char>(part == 2 ? 0 : -1);
    });
    return lanes;
}
constexpr triple_lanes DECODE_LANES = make_decode_lanes();

// Sixteen triples at a time while all sixteen are whole: the test and the
// bytes of the groups below, on processors with SSSE3. Returns the count
// stored, a multiple of 16.
__attribute__((target("ssse3"))) std::size_t decode_triples_ssse3(const unsigned char* text, std::size_t most,
                                                                  unsigned char* out)
{
    std::size_t n = 0;
    for (; most - n >= 16; n += 16, text += 48) {
        __m128i high = _mm_setzero_si128();
        __m128i low = _mm_setzero_si128();
        __m128i wrong = _mm_setzero_si128();
        for (int j = 0; j < 3; ++j) {
            __m128i c = load_16(text + 16 * j);
            // c - '0' is 0..9 for a decimal digit, c - 'A' 0..5 for a letter.
            __m128i d = _mm_sub_epi8(c, _mm_set1_epi8('0'));
            __m128i l = _mm_sub_epi8(c, _mm_set1_epi8('A'));
            __m128i decimal = _mm_cmpeq_epi8(_mm_min_epu8(d, _mm_set1_epi8(9)), d);
            __m128i letter = _mm_cmpeq_epi8(_mm_min_epu8(l, _mm_set1_epi8(5)), l);
            __m128i digit = _mm_or_si128(decimal, letter);
            wrong = _mm_or_si128(wrong, _mm_xor_si128(digit, load_16(DECODE_LANES.separators[j])));
            __m128i value = _mm_or_si128(_mm_and_si128(decimal, d),
                                         _mm_and_si128(letter, _mm_add_epi8(l, _mm_set1_epi8(10))));
            high = _mm_or_si128(high, _mm_shuffle_epi8(value, load_16(DECODE_LANES.high[j])));
            low = _mm_or_si128(low, _mm_shuffle_epi8(value, load_16(DECODE_LANES.low[j])));
        }
        if (_mm_movemask_epi8(wrong) != 0)
            break;
        // Digits are at most 15, so no bit crosses into the next lane.
        __m128i bytes = _mm_or_si128(_mm_slli_epi16(high, 4), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), bytes);
    }
    return n;
}

// Thirty-two triples at a time, as two groups of sixteen, one in each half
// of the vectors, with the SSSE3 code's tables: on processors with AVX2.
// Measured on a 16 MiB image: 35 million instructions where the SSSE3 code
// takes 83 million (callgrind), in a run of `tailswap -le` that spends
// nine tenths of its time in the kernel. Returns the count stored, a
// multiple of 32.
__attribute__((target("avx2"))) std::size_t decode_triples_avx2(const unsigned char* text, std::size_t most,
                                                                unsigned char* out)
{
    __m256i high_lanes[3], low_lanes[3], separators[3];
    load_lanes_twice(DECODE_LANES, high_lanes, low_lanes, separators);
    std::size_t n = 0;
    for (; most - n >= 32; n += 32, text += 96) {
        // The 96 characters are the 48 of group a, then the 48 of group b:
        // [a0 a1] [a2 b0] [b1 b2] in sixteens; the halves are paired up
        // into [a0 b0] [a1 b1] [a2 b2].
        __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
        __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32));
        __m256i t2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 64));
        const __m256i chars[3] = {_mm256_permute2x128_si256(t0, t1, 0x30),
                                  _mm256_permute2x128_si256(t0, t2, 0x21),
                                  _mm256_permute2x128_si256(t1, t2, 0x30)};
        __m256i high = _mm256_setzero_si256();
        __m256i low = _mm256_setzero_si256();
        __m256i wrong = _mm256_setzero_si256();
        for (int j = 0; j < 3; ++j) {
            __m256i c = chars[j];
            __m256i d = _mm256_sub_epi8(c, _mm256_set1_epi8('0'));
            __m256i l = _mm256_sub_epi8(c, _mm256_set1_epi8('A'));
            __m256i decimal = _mm256_cmpeq_epi8(_mm256_min_epu8(d, _mm256_set1_epi8(9)), d);
            __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(l, _mm256_set1_epi8(5)), l);
            __m256i digit = _mm256_or_si256(decimal, letter);
            wrong = _mm256_or_si256(wrong, _mm256_xor_si256(digit, separators[j]));
            __m256i value =
                _mm256_or_si256(_mm256_and_si256(decimal, d),
                                _mm256_and_si256(letter, _mm256_add_epi8(l, _mm256_set1_epi8(10))));
            high = _mm256_or_si256(high, _mm256_shuffle_epi8(value, high_lanes[j]));
            low = _mm256_or_si256(low, _mm256_shuffle_epi8(value, low_lanes[j]));
        }
        if (_mm256_movemask_epi8(wrong) != 0)
            break;
        __m256i bytes = _mm256_or_si256(_mm256_slli_epi16(high, 4), low);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n), bytes);
    }
    return n;
}
#endif

// Stores the bytes of the whole triples at the start of `text`, at most
// `most` of them; stops at the first piece of other shape. Returns the
// count stored.
std::size_t decode_triples(const unsigned char* text, std::size_t most, unsigned char* out, int vector_path)
{
    // Text of another shape (digits without separators, say) goes to the
    // state machine at once, without the cost of a failed group.
    if (most == 0 || !is_triple(text))
        return 0;
    std::size_t n = 0;
#ifdef ASCII_HEX_X86_VECTORS
    if (vector_path >= VECTOR_PATH_AVX2) {
        n = decode_triples_avx2(text, most, out);
        text += 3 * n;
    }
    if (vector_path >= VECTOR_PATH_SSSE3) {
        std::size_t more = decode_triples_ssse3(text, most - n, out + n);
        n += more;
        text += 3 * more;
    }
#else
    (void)vector_path;
#endif
    // A group with a piece of other shape is stored too but not counted;
    // the loop after this one decodes it again and stops at that piece.
    for (; most - n >= TRIPLE_GROUP; n += TRIPLE_GROUP, text += 3 * TRIPLE_GROUP) {
        int bad = 0;
        for (std::size_t k = 0; k < TRIPLE_GROUP; ++k) {
            const unsigned char* t = text + 3 * k;
            int high = hex_digit_value(t[0]);
            int low = hex_digit_value(t[1]);
            bad |= high | low | ~hex_digit_value(t[2]);
            out[n + k] = static_cast<unsigned char>(high << 4 | low);
        }
        if (bad < 0)
            break;
    }
    for (; n < most && is_triple(text); ++n, text += 3)
        out[n] = static_cast<unsigned char>(hex_digit_value(text[0]) << 4 | hex_digit_value(text[1]));
    return n;
}

// Decodes one block of text. `high` is the held high digit, or -1 while a
// high digit is sought; it carries over from one block to the next.
// Returns 0 when a byte found no room in the image block.
int decode(const unsigned char* text, std::size_t length, int* high, image_block* image)
{
    std::size_t i = 0;
    int held = *high;
    while (i < length) {
        // Runs of triples in one step, never past the block's end, so that
        // the block grows exactly when it is full; the same result as the
        // state machine below.
        if (held < 0) {
            std::size_t room = image->capacity - image->count;
            std::size_t triples = (length - i) / 3;
            std::size_t done = decode_triples(text + i, triples < room ? triples : room,
                                              image->data + image->count, image->vector_path);
            if (done != 0) {
                image->count += static_cast<std::uint32_t>(done);
                i += 3 * done;
                if (image->count == image->capacity)
                    grow(image);
                continue;
            }
        }
        int v = hex_digit_value(text[i++]);
        if (v < 0) {
            held = -1; // a broken pair is dropped whole
        } else if (held < 0) {
            held = v;
        } else {
            if (!store_room(image))
                return 0;
            image->data[image->count++] = static_cast<unsigned char>(held << 4 | v);
            held = -1;
            if (image->count == image->capacity)
                grow(image);
        }
    }
    *high = held;
    return 1;
}

// The state of an observed decode that carries over from one block to the
// next: the held high digit (-1 while one is sought) and where it stands.
struct observed_pair {
    int held;
    std::uint64_t held_at;
};

// One report; `count`, `stride` and `image` belong to a run of pairs.
void tell(const hex_text_observer* observer, int event, std::uint64_t offset, int character, int next,
          std::uint32_t byte, std::uint32_t count = 0, std::uint32_t stride = 0,
          const unsigned char* image = nullptr)
{
    hex_text_report report{};
    report.event = event;
    report.offset = offset;
    report.character = character;
    report.next = next;
    report.byte = byte;
    report.count = count;
    report.stride = stride;
    report.image = image;
    observer->report(observer->context, &report);
}

char digit_character(int value)
{
    return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

// decode() with everything but spaces and taken pairs told to the observer,
// in the order of the text. Runs of triples are still decoded many at a
// time, and each triple is taken once: a stretch whose separators are
// spaces as one report, up to and including a triple whose separator is
// another character, which is told right after it (a line feed as the end
// of a line). Decoding the rest of the block again after each such
// separator made text with commas between the pairs cost the square of its
// stretch (5 s for 3 MiB). The same bytes as decode().
int decode_observed(const unsigned char* text, std::size_t length, std::uint64_t origin, observed_pair* pair,
                    image_block* image, const hex_text_observer* observer)
{
    std::size_t i = 0;
    while (i < length) {
        if (pair->held < 0) {
            std::size_t room = image->capacity - image->count;
            std::size_t triples = (length - i) / 3;
            std::size_t done = decode_triples(text + i, triples < room ? triples : room,
                                              image->data + image->count, image->vector_path);
            for (std::size_t k = 0; k < done;) {
                const std::size_t run = k;
                unsigned char separator = ' ';
                while (k < done && separator == ' ')
                    separator = text[i + 3 * k++ + 2];
                const std::uint32_t taken = static_cast<std::uint32_t>(k - run);
                tell(observer, HEX_TEXT_PAIRS, origin + i + 3 * run, 0, 0, image->count, taken,
                     taken > 1 ? 3 : 0, image->data);
                image->count += taken;
                const std::uint64_t at = origin + i + 3 * (k - 1) + 2;
                if (separator == '\n')
                    tell(observer, HEX_TEXT_LINE_END, at, '\n', 0, image->count);
                else if (separator != ' ')
                    tell(observer, HEX_TEXT_SKIPPED, at, separator, 0, image->count);
            }
            if (done != 0) {
                i += 3 * done;
                if (image->count == image->capacity)
                    grow(image);
                continue;
            }
        }
        const std::uint64_t at = origin + i;
        unsigned char c = text[i++];
        int v = hex_digit_value(c);
        if (v < 0) {
            if (pair->held >= 0)
                tell(observer, HEX_TEXT_DROPPED, pair->held_at, digit_character(pair->held), c, image->count);
            pair->held = -1; // a broken pair is dropped whole
            if (c == '\n')
                tell(observer, HEX_TEXT_LINE_END, at, c, 0, image->count);
            else if (c != ' ')
                tell(observer, HEX_TEXT_SKIPPED, at, c, 0, image->count);
        } else if (pair->held < 0) {
            pair->held = v;
            pair->held_at = at;
        } else {
            if (!store_room(image))
                return 0;
            image->data[image->count] = static_cast<unsigned char>(pair->held << 4 | v);
            tell(observer, HEX_TEXT_PAIRS, pair->held_at, 0, 0, image->count, 1, 0, image->data);
            ++image->count;
            pair->held = -1;
            if (image->count == image->capacity)
                grow(image);
        }
    }
    return 1;
}

} // namespace

// With a null observer decode() alone runs, as fast as ever.
unsigned char* read_hex_image(std::FILE* in, std::uint32_t* byte_count, int* status,
                              const hex_read_options* options)
{
    const hex_read_options* setup = options != nullptr ? options : &HEX_READ_DEFAULT;
    const hex_text_observer* observer = setup->observer;
    const std::uint64_t max_capacity = setup->max_capacity;
    image_block image{};
    image.max_capacity = max_capacity;
    image.vector_path = setup->vector_path < BEST_VECTOR_PATH ? setup->vector_path : BEST_VECTOR_PATH;
    if (IMAGE_CHUNK <= max_capacity)
        image.data = allocate_image_block(IMAGE_CHUNK, max_capacity, setup->block_layout);
    image.capacity = IMAGE_CHUNK;

    // The read block is the reader's other first allocation: on the heap,
    // so that a small stack is enough and its lack is reported.
    block_input input;
    input.stream = in;
    input.allocation = static_cast<unsigned char*>(std::malloc(READ_BLOCK + READ_BLOCK_ALIGN));
    input.data = input.allocation;
    if (input.allocation != nullptr) {
        std::size_t off = reinterpret_cast<std::uintptr_t>(input.allocation) % READ_BLOCK_ALIGN;
        input.data += READ_BLOCK_ALIGN - off;
    }
    input.length = 0;
    input.pos = 0;
    input.origin = 0;
    input.ended = 0;
    input.failed = 0;
    if (image.data == nullptr || input.allocation == nullptr) {
        *status = ERR_INITIAL_ALLOC;
        close_input(in);
        return nullptr;
    }

    skip_line(&input, observer); // STX line
    skip_line(&input, observer); // address line

    int high = -1;
    observed_pair pair{-1, 0};
    int grown = 1;
    if (!input.failed && observer == nullptr) {
        do {
            grown = decode(input.data + input.pos, input.length - input.pos, &high, &image);
        } while (grown && refill(&input));
    } else if (!input.failed) {
        do {
            grown = decode_observed(input.data + input.pos, input.length - input.pos,
                                    input.origin + input.pos, &pair, &image, observer);
        } while (grown && refill(&input));
        if (grown && !input.failed) {
            const std::uint64_t end = input.origin + input.length;
            if (pair.held >= 0)
                tell(observer, HEX_TEXT_DROPPED, pair.held_at, digit_character(pair.held), -1, image.count);
            tell(observer, HEX_TEXT_END, end, 0, 0, image.count);
        }
    }
    close_input(in);

    if (!grown || input.failed) {
        *status = grown ? ERR_READ_INPUT : ERR_GROW_ALLOC;
        return nullptr;
    }
    *byte_count = image.count;
    *status = STATUS_OK;
    unsigned char* taken = image.data;
    image.data = nullptr;
    return taken;
}
