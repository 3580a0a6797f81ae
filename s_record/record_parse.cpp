#include "s_record/record_parse.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/hex_digits.h"

namespace {

// 0-15 for a hex digit of either case, 0xFF for any other byte, from the
// tree's one table of digits.
struct hex_table {
    unsigned char value[256];
};

constexpr hex_table make_hex_table()
{
    hex_table t{};
    for (int i = 0; i < 256; ++i)
        t.value[i] = static_cast<unsigned char>(any_case_hex_digit_value(i));
    return t;
}

constexpr hex_table HEX = make_hex_table();

// The byte of each pair of characters, first | second << 8, or 0x100 when
// either is no hex digit: one lookup a pair.
struct pair_table {
    std::uint16_t value[65536];
};

constexpr pair_table make_pair_table()
{
    pair_table t{};
    for (int i = 0; i < 65536; ++i) {
        const unsigned hi = HEX.value[i & 0xFF];
        const unsigned lo = HEX.value[i >> 8];
        t.value[i] = static_cast<std::uint16_t>(hi > 15 || lo > 15 ? 0x100 : hi << 4 | lo);
    }
    return t;
}

constexpr pair_table PAIRS = make_pair_table();

// Eight characters at once, each in a byte of a word, the first in the
// lowest byte whatever the machine's byte order.
constexpr std::uint64_t ONES = 0x0101010101010101u;
constexpr std::uint64_t HIGH = 0x80 * ONES;
constexpr std::uint64_t EVEN = 0x00FF00FF00FF00FFu;

inline std::uint64_t load_chars(const unsigned char* p)
{
    std::uint64_t v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&v, p, sizeof v);
    } else {
        for (int i = 7; i >= 0; --i)
            v = v << 8 | p[i];
    }
    return v;
}

// 0x80 in each byte from lo to hi, of bytes below 0x80: no byte carries.
inline std::uint64_t in_range(std::uint64_t x, unsigned lo, unsigned hi)
{
    return (x + (0x80 - lo) * ONES) & ~(x + (0x7F - hi) * ONES) & HIGH;
}

// The four bytes of eight hex digits, each in a 16-bit lane; a character
// that is no hex digit sets its byte's high bit in `bad`.
inline std::uint64_t decode_eight(std::uint64_t v, std::uint64_t* bad)
{
    const std::uint64_t x = v & ~HIGH;
    const std::uint64_t letter = in_range(x | 0x20 * ONES, 'a', 'f');
    *bad |= (v | ~(in_range(x, '0', '9') | letter)) & HIGH;
    const std::uint64_t nibbles = (x & 0x0F * ONES) + (letter >> 7) * 9;
    return (nibbles & EVEN) << 4 | (nibbles >> 8 & EVEN);
}

// The low byte of the sum of the four lanes, each below 0x8000.
inline unsigned fold_lanes(std::uint64_t lanes)
{
    lanes += lanes >> 32;
    lanes += lanes >> 16;
    return static_cast<unsigned>(lanes & 0xFF);
}

#if defined(__SSE2__)
// The sum of the bytes of the first `chunks` times eight pairs at `p`,
// sixteen characters at a time, where the words take eight; a character
// that is no hex digit sets `bad`.
unsigned sum_chunks(const unsigned char* p, std::size_t chunks, std::uint64_t* bad)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i below_0 = _mm_set1_epi8('0' - 1);
    const __m128i past_9 = _mm_set1_epi8('9' + 1);
    const __m128i below_a = _mm_set1_epi8('a' - 1);
    const __m128i past_f = _mm_set1_epi8('f' + 1);
    const __m128i lower = _mm_set1_epi8(0x20);
    const __m128i low_bits = _mm_set1_epi8(0x0F);
    const __m128i nine = _mm_set1_epi8(9);
    const __m128i first = _mm_set1_epi16(0x00FF);
    __m128i digits_ok = _mm_cmpeq_epi8(zero, zero);
    __m128i sums = zero;
    for (std::size_t c = 0; c < chunks; ++c) {
        // Bytes of 0x80 and up compare as negative: neither digit nor letter.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * c));
        const __m128i x = _mm_or_si128(v, lower);
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, below_0), _mm_cmpgt_epi8(past_9, v));
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(x, below_a), _mm_cmpgt_epi8(past_f, x));
        digits_ok = _mm_and_si128(digits_ok, _mm_or_si128(digit, letter));
        const __m128i nibbles = _mm_add_epi8(_mm_and_si128(v, low_bits), _mm_and_si128(letter, nine));
        // The first character of a pair is the lower byte of its lane.
        const __m128i bytes =
            _mm_or_si128(_mm_slli_epi16(_mm_and_si128(nibbles, first), 4), _mm_srli_epi16(nibbles, 8));
        sums = _mm_add_epi64(sums, _mm_sad_epu8(bytes, zero));
    }
    if (_mm_movemask_epi8(digits_ok) != 0xFFFF)
        *bad |= HIGH;
    return static_cast<unsigned>(_mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
}
#endif

} // namespace

int address_bytes_of(int type)
{
    switch (type) {
    case 0:
    case 1:
    case 5:
    case 9: return 2;
    case 2:
    case 6:
    case 8: return 3;
    case 3:
    case 7: return 4;
    default: return 0;
    }
}

void decode_hex(const char* text, std::size_t count, unsigned char* bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(HEX.value[p[2 * i]] << 4 | HEX.value[p[2 * i + 1]]);
}

void parse_record(const char* text, std::size_t held, std::size_t length, srecord* record)
{
    *record = srecord{};
    record->type = -1;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    if (length < 2 || p[0] != 'S' || p[1] < '0' || p[1] > '9') {
        record->fault = RECORD_NO_TYPE;
        return;
    }
    record->type = p[1] - '0';
    // address_bytes_of's widths, without a call a line.
    static constexpr int ADDRESS_BYTES[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
    record->address_bytes = ADDRESS_BYTES[record->type];
    if (record->address_bytes == 0) {
        record->fault = RECORD_NO_SUCH_TYPE;
        return;
    }
    // Every pair is decoded and summed in one pass without a branch, four
    // at a time, then the rest one by one; a character that is not a
    // digit shows in `bad`, and only then is the line looked at again to
    // say where.
    const std::size_t digits = length - 2;
    const std::size_t pairs_held = (held < length ? held - 2 : digits) / 2;
    const std::size_t words = pairs_held / 4;
    unsigned sum = 0;
    std::uint64_t bad_words = 0;
#if defined(__SSE2__)
    // At most one word is left after the chunks, read on its own: the
    // compiler makes the loop of words below a vector loop whose setup
    // costs more than that word.
    sum = sum_chunks(p + 2, pairs_held / 8, &bad_words);
    if (pairs_held / 8 * 2 < words)
        sum += fold_lanes(decode_eight(load_chars(p + 2 + 16 * (pairs_held / 8)), &bad_words));
#else
    // At most this many words are summed in the lanes before they are folded.
    constexpr std::size_t WORDS_PER_FOLD = 128;
    for (std::size_t w = 0; w < words;) {
        const std::size_t stop = words - w > WORDS_PER_FOLD ? w + WORDS_PER_FOLD : words;
        std::uint64_t lanes = 0;
        for (; w < stop; ++w)
            lanes += decode_eight(load_chars(p + 2 + 8 * w), &bad_words);
        sum += fold_lanes(lanes);
    }
#endif
    unsigned bad = bad_words != 0 ? 0x100 : 0;
    for (std::size_t i = 4 * words; i < pairs_held; ++i) {
        const unsigned pair = PAIRS.value[p[2 + 2 * i] | p[3 + 2 * i] << 8];
        bad |= pair;
        sum += pair;
    }
    const unsigned last =
        pairs_held > 0 ? PAIRS.value[p[2 * pairs_held] | p[1 + 2 * pairs_held] << 8] & 0xFF : 0;
    if (bad > 0xFF) {
        std::size_t column = 3;
        while (HEX.value[p[column - 1]] <= 15)
            ++column;
        record->fault = RECORD_NOT_HEX;
        record->column = column;
        return;
    }
    const std::size_t address_end = 1 + static_cast<std::size_t>(record->address_bytes);
    std::uint32_t address = 0;
    if (pairs_held >= 5) {
        // The four pairs after the count in one word, the first the highest.
        std::uint64_t unused = 0;
        const std::uint64_t lanes = decode_eight(load_chars(p + 4), &unused);
        address = static_cast<std::uint32_t>((lanes & 0xFF) << 24 | (lanes >> 16 & 0xFF) << 16 |
                                             (lanes >> 32 & 0xFF) << 8 | (lanes >> 48 & 0xFF)) >>
                  (8 * (4 - record->address_bytes));
    } else {
        for (std::size_t i = 1; i < address_end && i < pairs_held; ++i)
            address = address << 8 | (HEX.value[p[2 + 2 * i]] << 4 | HEX.value[p[3 + 2 * i]]);
    }
    if (held < length || digits % 2 != 0) {
        // The character after the last pair, when held, or a line too long
        // for any record's byte count.
        if (held >= length && HEX.value[p[length - 1]] > 15) {
            record->fault = RECORD_NOT_HEX;
            record->column = length;
            return;
        }
        if (digits % 2 != 0) {
            record->fault = RECORD_ODD_DIGITS;
            return;
        }
    }
    const std::size_t bytes = digits / 2;
    if (bytes > 0)
        record->stated_count = HEX.value[p[2]] << 4 | HEX.value[p[3]];
    if (bytes < address_end + 1) {
        record->fault = RECORD_TOO_SHORT;
        record->following_bytes = bytes > 0 ? bytes - 1 : 0;
        return;
    }
    record->following_bytes = bytes - 1;
    if (record->stated_count != bytes - 1) {
        record->fault = RECORD_COUNT_MISMATCH;
        return;
    }
    record->address = address;
    record->data_offset = 2 + 2 * address_end;
    record->data_bytes = bytes - address_end - 1;
    record->stored_checksum = last;
    record->computed_checksum = ~(sum - last) & 0xFFu;
    record->fault = RECORD_OK;
}
